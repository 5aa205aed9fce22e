/*
 * Reads a station's current measuring period. LumioOnlineGM_G5_Abfragen sends the GM;G5 request
 * through QuelmEinzelBefehl and shows the exchange in the protocol grid. On success it traces the
 * reply and parses it; on failure it returns the exchange's code minus 10. LumioOnlineGM_G5_Lesen
 * only folds that result to 0 or -2. Both catch any std::exception through Trapped, which sets
 * LetzterFehler, logs it and yields -99.
 */
#include "orvomaster/portal/online_g5_read.h"

#include <exception>
#include <string>

#include "orvomaster/devices/protocol_grid.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/measuring_period.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// A trapped error as the G5 read reports it: its text, "  err=" and its VB number.
int32_t Trapped(const std::exception& error) {
  // An exception that is not a VbError still reports, with number 0.
  const auto* vb_error = dynamic_cast<const vb::VbError*>(&error);
  LetzterFehler = std::string(error.what()) +
                  "  err=" + std::to_string(vb_error != nullptr ? vb_error->Number() : 0);
  LogSchreibenAdmin("FEHLER endefehlerLumioOnlineGM_G5_Lesen " + LetzterFehler);
  return -99;
}

}  // namespace

int32_t LumioOnlineGM_G5_Abfragen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                  QuelmMPTyp& mp, TolvTyp& station, StatusLabel& label,
                                  platform::ui::FlexGrid& protocol) {
  try {
    const std::string request = QuelmRequestStart(station) + "GM;G5;;x";
    // Set before the exchange so that QuelmEinzelBefehl reads with this time-out. The value stays
    // in the station record afterwards.
    station.TmOutRead = 6.0;
    label.SetCaption("Lese aktuelle MP");
    std::string reply;
    const int32_t rc = QuelmEinzelBefehl(tcp, comm, station, request, reply);
    Quelm_ProtokollAnzeigen(protocol, station, 500, false);
    int32_t result = 0;
    if (rc == 0) {
      // The station name becomes part of a file name, so the trace is written only when
      // PlainFileName accepts the name.
      if (PlainFileName(station.iername, "LumioOnlineGM_G5_Abfragen")) {
        LogSchreiben("GM;G5=;" + reply, station.iername + "OptG5.txt", true, "yymmdd");
      }
      label.SetCaption("Verarbeite aktuelle MP");
      result = Quelm_G5_MessperiodeZerlegen(station.MsgRead, mp);
    } else {
      // Keeps exchange failures apart from the parse's own codes: rc -2 gives -12 and rc -3 gives
      // -13, as the tests expect.
      result = rc - 10;
      protocol.AddItem(vb::CStr(vb::Variant(vb::Now())) +
                           "\t Fehler lesen rc=" + std::to_string(rc) + "  " + LetzterFehler,
                       1);
    }
    label.SetCaption("Fertig Bef G5 lesen");
    return result;
  } catch (const std::exception& error) {
    return Trapped(error);
  }
}

int32_t LumioOnlineGM_G5_Lesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                               QuelmMPTyp& mp, TolvTyp& station, StatusLabel& label,
                               platform::ui::FlexGrid& protocol) {
  try {
    return LumioOnlineGM_G5_Abfragen(tcp, comm, mp, station, label, protocol) == 0 ? 0 : -2;
  } catch (const std::exception& error) {
    return Trapped(error);
  }
}

}  // namespace orvo
