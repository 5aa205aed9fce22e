/*
 * Sets device clocks from the PC's time. The Kesk path refuses on the winter switch morning, then
 * chooses serial or TCP from substrings of the upper-cased connection type and sends command 05
 * with a seconds value followed by command 15, skipping 15 when 05 fails. The Tolv path shifts the
 * date by firmware version and Mandant and sends function 6 with a date text and its Tm. All three
 * read the shared UhrzeitMESZ, and the Tolv path also reads MandantNr.
 */
#include "orvomaster/devices/device_clock.h"

#include <cmath>
#include <string>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/tcp_exchange.h"
#include "orvomaster/devices/tolv_commands.h"
#include "orvomaster/devices/v2_command.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::InStr;
using platform::vb::VbDate;

// The Kesk clock value of `now`: standard time all year with UhrzeitMESZ -1 (the summer hour
// counted from 02:00 of the switch Sundays), else the local time plus one second.
int64_t KeskClockValue(VbDate now) {
  const int64_t tm = DateVarToTm(now);
  // Example from the tests: 15 July 12:00 gives the Tm of 12:00 less 3600.
  if (UhrzeitMESZ == -1) return tm - GetSommerzeitOffset(now, 7200);
  // With mode 0, 15 July 12:00 goes out as the Tm of 12:00 plus 1.
  return tm + 1;
}

// True before 06:00 of the day the clocks go back (the last Sunday of October).
bool OnWinterSwitchMorning(VbDate now) {
  const VbDate sunday = LetzterSonntagOktober(platform::vb::Year(now));
  // Flooring the serial compares only the day part.
  if (std::floor(now.serial) != sunday.serial) return false;
  // Seconds into the day below 21600 (6 × 3600) means before 06:00.
  return DateToTm(now) % 86400 < 21600;
}

std::string KeskAddress(const TolvTyp& tolv) {
  // Numeric text is zero-padded to four digits; for example, "42" gives "0042".
  return platform::vb::Format(platform::vb::Val(tolv.KNOTENADR.str()), "0000");
}

}  // namespace

int32_t Kesk_UhrzeitSetzen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                           TolvTyp& tolv) {
  const VbDate now = platform::vb::Now();
  if (OnWinterSwitchMorning(now)) {
    LetzterFehler = "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit";
    return -4;
  }
  const std::string link = platform::vb::UCase(tolv.VERBINDUNG);
  // InStr above 0 means the text is contained anywhere, so "RS232" matches "232", and "Modem"
  // matches after upper-casing.
  if (InStr(link, "V11") > 0 || InStr(link, "MODEM") > 0 || InStr(link, "LOGEM") > 0 ||
      InStr(link, "232") > 0) {
    const std::string node = tolv.KNOTENADR.str();
    tolv.MsgSend = node + " Settime";
    std::string answer;
    const int32_t set = AllgV2CommBefehl(
        comm, node, "05", std::to_string(KeskClockValue(now)), tolv.TmOutRTSOn, tolv.TmOutSend,
        tolv.TmOutRTSOff, tolv.TmOutRead, tolv.AnzSend, tolv.AnzFehler, answer, false);
    // When 05 fails, 15 is never sent; the test hears three requests, not four.
    if (set != 0) {
      tolv.MsgRead = node + " False";
      return set;
    }
    tolv.MsgRead = node + " Ok";
    return AllgV2CommBefehl(comm, node, "15", "", tolv.TmOutRTSOn, tolv.TmOutSend, tolv.TmOutRTSOff,
                            tolv.TmOutRead, tolv.AnzSend, tolv.AnzFehler, answer, true);
  }
  if (InStr(link, "TCP") > 0) return Kesk_UhrzeitSetzenTCP(tcp, tolv);
  return 0;
}

int32_t Kesk_UhrzeitSetzenTCP(platform::net::Winsock& tcp, TolvTyp& tolv) {
  // One second past the serial value; in mode 0 that makes the Tm plus 2.
  const int64_t value = KeskClockValue(platform::vb::Now()) + 1;
  const std::string address = KeskAddress(tolv);
  std::string answer;
  std::string set = "y" + address + "05" + std::to_string(value) + "x";
  // When setting fails, the take request is not sent.
  const int32_t code = TCPSendeUndEmpfange(tcp, set, "y", "x", tolv.TmOutRead, answer, false, true);
  if (code != 0) return code;
  std::string take = "y" + address + "15x";
  return TCPSendeUndEmpfange(tcp, take, "y", "x", tolv.TmOutRead, answer, false, true);
}

int32_t Tolv_UhrzeitSetzen(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                           TolvTyp& tolv) {
  const VbDate now = platform::vb::Now();
  const int hour = platform::vb::Hour(now);
  if (hour == 23 || hour == 0 || tolv.SlaveVersion.empty()) return -1;
  // Mid drops the first character and the dot becomes a comma: "V1.70" gives "1,70", which is read
  // as 1.70.
  const double v =
      ZahlAusText(platform::vb::Replace(platform::vb::Mid(tolv.SlaveVersion, 2, 4), ".", ","), "");
  VbDate t = now;
  // Offset argument 0 counts the summer hour from 00:00 of the switch Sundays; for example, 15
  // July 12:00 is sent as 11:00.
  if (UhrzeitMESZ == -1 && GetSommerzeitOffset(now, 0) != 0) t = platform::vb::DateAdd("h", -1, t);
  // Example: "V1.70" in 2026 gives 2022, and with Mandant "1100" 28 more years back give 1994.
  if (v > 1.64 && v < 1.73) {
    t = platform::vb::DateAdd("yyyy", -4, t);
    if (MandantNr == "1100") t = platform::vb::DateAdd("yyyy", -28, t);
  }
  // Only exactly 1.75 moves ahead: 2026 becomes 2032.
  if (v == 1.75) t = platform::vb::DateAdd("yyyy", 6, t);
  std::string seconds = std::to_string(DateVarToTm(t));
  // Right-aligns the Tm in ten characters; for example, 774273600 gets one leading space.
  if (seconds.size() < 10) seconds.insert(0, 10 - seconds.size(), ' ');
  const std::string data = platform::vb::Format(t, "yyyymmddhhnnss") + seconds;

  TolvBefehlTyp befehl;
  TolvBefehlTyp antwort;
  const int32_t sent =
      Tolv_SendeBefehl(comm, tcp, tolv, befehl, antwort,
                       platform::vb::CLng(platform::vb::Val(MandantNr)), 0, 6, 1, data, 2);
  // "OK" from the second character on counts as set, whatever `sent` holds.
  if (InStr(2, antwort.Daten, "OK") > 0) return 0;
  return sent;
}

}  // namespace orvo
