/*
 * Runs the station M-Bus read for one collector. It connects through the StationLink seam, fetches
 * each channel's last telegram and hands the telegrams to the store run. At the end it closes the
 * link only when the link was not open before. A second path walks the configured channels, writes
 * each M-Bus meter's last read time with a parameterised UPDATE on adobasis, stores the telegram
 * in rohdaten and builds a text report.
 */
#include "orvomaster/mbus/station_read_job.h"

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/mbus/station_tables.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The job's two attempts and its pause after a failed connect.
constexpr int kVersuche = 2;
// Milliseconds passed to platform::ui::Sleep after a failed connect, before the next attempt.
constexpr int32_t kPauseNachVerbindungsfehler = 5000;

// Opens the link through the seam; false when it stays closed (or nothing is connected).
bool Connect(TolvTyp& tolv, platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
             StatusLabel& status) {
  if (!StationLink.ADO_Tolv_Connect) return false;
  const vb::Variant rc = StationLink.ADO_Tolv_Connect(tolv, tcp, comm, status);
  // A reply that is not numeric, or any number other than 0, counts as a failed connect.
  return vb::IsNumeric(rc) && vb::CDbl(rc) == 0;
}

// MB_LastRead of the meter on input `eingang` of collector `quelle`; the name and numbers
// are bound. No row is added when none matches.
void SetLastRead(const std::string& quelle, int32_t eingang, int32_t zeit) {
  platform::db::Command command;
  command.SetActiveConnection(adobasis);
  command.SetCommandText("UPDATE zaehler SET MB_LastRead = ? WHERE ZQuelle = ? AND EingNr = ?");
  command.AppendParameter(vb::Variant(zeit));
  command.AppendParameter(vb::Variant(quelle));
  command.AppendParameter(vb::Variant(eingang));
  command.Execute();
}

}  // namespace

int16_t Quelm_MBus_LetzteAuslesungStation(platform::db::Connection& rohdatenDb,
                                          platform::net::Winsock& tcp,
                                          platform::serial::SerialPort& comm, TolvTyp& tolv,
                                          StatusLabel& status) {
  // The result stays -1 only when no attempt connected; each successful connect lowers it to -2
  // before the read.
  int16_t result = -1;
  int versuche = 0;
  // Upper-casing lets "Ok" match "OK". The status before the first connect decides whether the job
  // closes the link at the end.
  tolv.Status = vb::UCase(tolv.Status.str());
  const bool warOffen = vb::InStr(tolv.Status.str(), "OK") > 0;
  Quelm_MBusKonfig konfig;
  std::vector<std::string> texte;
  std::vector<int32_t> zeiten;
  while (versuche < kVersuche) {
    status.SetCaption("Starte MBus Auslesung für " + tolv.iername);
    if (!Connect(tolv, tcp, comm, status)) {
      ++versuche;
      platform::ui::Sleep(kPauseNachVerbindungsfehler);
      continue;
    }
    result = -2;
    const int32_t gelesen =
        Quelm_MBus_LetzteTelegrammeLesen(tcp, comm, tolv, konfig, texte, zeiten, status);
    // A result above 99999 counts as telegrams fetched. Anything lower is an empty read and uses
    // up an attempt.
    if (gelesen > 99999) {
      const int32_t zeilen =
          Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(rohdatenDb, tolv, texte, zeiten, status);
      // A negative store result becomes 0, so 0 means the telegrams were fetched but not stored.
      result = zeilen < 0 ? 0 : static_cast<int16_t>(zeilen);
      break;
    }
    ++versuche;
    // After a second empty read the result is -3. If the second connect fails instead, the loop
    // ends with the -2 set by the first attempt.
    if (versuche >= kVersuche) result = -3;
  }
  if (!warOffen && StationLink.ADO_Tolv_Close) StationLink.ADO_Tolv_Close(tolv, tcp, comm, status);
  return result;
}

void Quelm_MBus_LetzteAuslesungDatumLesen(platform::net::Winsock& tcp,
                                          platform::serial::SerialPort& comm, TolvTyp& tolv,
                                          Quelm_MBusKonfig& konfig, StatusLabel& status,
                                          std::string& bericht) {
  // Covers channels 0 to AnzKanaele-1; an AnzKanaele of 0 or less runs no channel.
  for (int32_t c = 0; c <= konfig.AnzKanaele - 1; ++c) {
    status.SetCaption("Lese Datum der letzten MBusauslesung für Eingang " + std::to_string(c + 1));
    platform::ui::DoEvents();
    // Input number is file 5's offset plus the channel plus one; offset 128 and channel 0 give
    // input 129. The number passes through CheckedIndex with kMaxEingNr.
    const int32_t g = CheckedIndex(tolv.HS_Datei[5].HS_EingOffset + c + 1, kMaxEingNr);
    const TolvEing& eingang = tolv.Eing[g];
    // Inputs that are not on interface 2, or that have no positive meter number, are neither asked
    // nor reported.
    if (eingang.SchnittstellenNr != 2 || eingang.lznr <= 0) continue;
    const std::string nummer = vb::Format(static_cast<double>(c + 1), "00");
    int32_t zeit = 0;
    std::string telegramm;
    // A nonzero result adds a FEHLER line and skips the meter update and the store for that
    // channel.
    if (Quelm_MBus_KanalTelegrammLesen(tcp, comm, tolv, static_cast<uint8_t>(c), zeit, telegramm) !=
        0) {
      bericht += " MBus last Read Eing " + nummer + " FEHLER\r";
      continue;
    }
    SetLastRead(tolv.iername, g, zeit);
    const int32_t jetzt = DateToTm(vb::Variant(vb::Now()), false);
    // Age in seconds between now and the station's read time. Only more than 4000 adds the marker,
    // so exactly 4000 gets none.
    if (jetzt - zeit > 4000) bericht += "******* ";
    int32_t gelesen = zeit;
    bericht += " MBus last Read Eing " + nummer + " am " + vb::CStr(TmToDate(gelesen)) + "\r";
    // The telegram goes into the program-wide rohdaten connection together with the input's meter
    // number.
    Quelm_MBus_LetzteAuslesungEingangSpeichern(rohdaten, tolv, c, telegramm, zeit, eingang.lznr,
                                               status);
  }
}

}  // namespace orvo
