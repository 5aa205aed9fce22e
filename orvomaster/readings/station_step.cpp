/*
 * Reads a central station's current values once per readings entry and stores them in the portal's
 * online table. The reader is a replaceable std::function held in a function-local static, so
 * SetStationValuesReader must run before the step. Until it does, the step fails with -1. Read,
 * conversion and append all share the global QuelmMP.
 */
#include "orvomaster/readings/station_step.h"

#include <exception>
#include <string>
#include <utility>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/devices/quelm_online_answer.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/online_record.h"
#include "orvomaster/portal/state.h"
#include "orvomaster/readings/screen_log.h"

namespace orvo {
namespace {

StationValuesReader& Reader() {
  static StationValuesReader reader;
  return reader;
}

}  // namespace

void SetStationValuesReader(StationValuesReader reader) { Reader() = std::move(reader); }

int32_t QuelmStationSchritt(TolvTyp& record, platform::ui::FlexGridModel& logGrid) {
  // Collectors without "Quelm" in IERTyp return 0 without any log line.
  if (record.IERTyp.find("Quelm") == std::string::npos) return 0;
  std::string trace;
  int32_t rc = -1;
  if (Reader()) {
    rc = Reader()(record, QuelmMP, trace);
  } else {
    // rc stays -1 here, so the failure line below reports -1 together with this text.
    LetzterFehler = "Keine Verbindung zur Zentrale";
  }
  if (rc != 0) {
    ScreenLogZeile(logGrid, record.iername + " Fehler Quelm_MPLesen rc = " + std::to_string(rc) +
                                "  " + LetzterFehler);
    return rc;
  }
  ScreenLogZeile(logGrid, "Ok Quelm_MPLesen");
  try {
    Quelm_MPWerteUmrechnen(QuelmMP);
    rc = LumioOnlineTabelleAddDatensatz(rsOnlineLog, QuelmMP, AktDataboxId);
  } catch (const std::exception& error) {  // a value beyond the Long range
    LetzterFehler = error.what();
    rc = -99;
  }
  if (rc != 0) {
    ScreenLogZeile(logGrid,
                   "Fehler speichern in Lumio rc = " + std::to_string(rc) + "  " + LetzterFehler);
  }
  return rc;
}

}  // namespace orvo
