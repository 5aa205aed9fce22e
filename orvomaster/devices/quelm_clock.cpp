/*
 * Sets a Quelm station's clock with command 05 to the PC time, converted to standard time and
 * counted from kStationTimeStart. During the early hours of the autumn switch it refuses with -4
 * and sends nothing. Otherwise it clears LetzterFehler, sends one exchange, may log both texts and
 * may follow up with command B2.
 */
#include "orvomaster/devices/quelm_clock.h"

#include <string>

#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/devices/quelm_station_time.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// True on the last Sunday of October before 06:00 local time, while the clocks go back.
bool InWinterSwitch(vb::VbDate now) {
  const std::string today = vb::Format(now, "dd.mm.yyyy");
  if (vb::Format(LetzterSonntagOktober(vb::Year(now)), "dd.mm.yyyy") != today) return false;
  // Dates are compared as formatted text. The remainder of the seconds value by 86400 is taken as
  // the time of day, and it must stay below 21600, i.e. before 06:00.
  return DateVarToTm(vb::Variant(now)) % 86400 < 21600;
}

}  // namespace

int32_t Quelm_Zeitsetzen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                         TolvTyp& collector, bool withB2) {
  const vb::VbDate now = vb::Now();
  if (InWinterSwitch(now)) {
    LetzterFehler = "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit";
    return -4;
  }
  LetzterFehler.clear();
  const int32_t now_tm = DateVarToTm(vb::Variant(now));
  // Subtracting the summer offset turns 01.07.2024 12:00 into 11:00 standard time. Subtracting
  // kStationTimeStart then gives the station seconds, 1404298800 in the tests.
  const int32_t t =
      now_tm - GetSommerzeitOffset(vb::Variant::Long(now_tm), 7200) - kStationTimeStart;
  // Must run before QuelmRequestStart, so that the request is built with "0000" for a node of
  // value 0.
  NodeZeroAsFourZeros(collector);
  std::string answer;
  const int32_t result = QuelmEinzelBefehl(
      tcp, comm, collector, QuelmRequestStart(collector) + "05" + std::to_string(t) + ";x", answer);
  // The log uses MsgSend and MsgRead as the exchange left them.
  if (LogSchalter[0] != 0) {
    LogSchreiben("Quelm Zeitsetzen");
    LogSchreiben(collector.MsgSend);
    LogSchreiben(collector.MsgRead);
  }
  // The type is compared in upper case, so "KeskV3" gets no B2. B2's outcome is ignored and reuses
  // the answer buffer.
  if (withB2 && vb::InStr(vb::UCase(collector.IERTyp), "KESK") == 0) {
    QuelmEinzelBefehl(tcp, comm, collector, QuelmRequestStart(collector) + "B2x", answer);
  }
  return result;
}

}  // namespace orvo
