#pragma once

#include <cstdint>
#include <functional>

#include "orvomaster/counterfiles/meter_record.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

class QLabel;
class QProgressBar;

// The collector record of the devices floor above; the seam only hands it through.
namespace orvo {
struct TolvTyp;
}  // namespace orvo

namespace platform::ui {
class FlexGrid;
class FlexGridModel;
}  // namespace platform::ui

// The way from the counter-file buttons to the readings entry of the readings floor above,
// which this floor cannot call directly. ConnectProgram (program/connections.h) fills `ReadingsEntry` with the readings routines; the buttons call them through the three
// functions below. A member left unset answers -1 and writes a line to the daily log.
namespace orvo {

struct ReadingsEntrySeam {
  // Enters the readings of one collector (Tolv_ZaehlerstaendeEintragen): record, work grid,
  // status label, detail label, progress bar, screen-log grid, start time and first input (both
  // may be changed), readings-table switch (1: also into the readings table). Empty when the
  // run ended normally.
  std::function<platform::vb::Variant(TolvTyp& tolv, platform::ui::FlexGridModel& raster,
                                      QLabel* status, QLabel* detail, QProgressBar* fortschritt,
                                      platform::ui::FlexGrid* protokoll, int32_t& tmVon,
                                      int32_t& vonEing, int32_t zStandSchalter)>
      Tolv_ZaehlerstaendeEintragen;

  // Fills the work grid with the readings of one input from its raw table (RB6_WerteAus_tbTolv):
  // raw-data connection, record, input, column base, memory-file number, grid, start time
  // (0: from the input's last read time). The number of rows written; 0 or less: none.
  std::function<int32_t(platform::db::Connection& rohdaten, TolvTyp& tolv, int32_t eingang,
                        int32_t offset, uint8_t dateiNr, platform::ui::FlexGridModel& raster,
                        int32_t tmVon)>
      RB6_WerteAus_tbTolv;

  // Copies a meter's counter file into the readings table
  // (ADO_RB6DateiInZaehlerstaendeImportieren): readings connection, meter, work grid, tariff,
  // status label. The number of rows inserted; below 0 a failure.
  std::function<int32_t(platform::db::Connection& zStaende, ZaehlerTyp& zaehler,
                        platform::ui::FlexGridModel& raster, int32_t& tarif, QLabel* status)>
      ADO_RB6DateiInZaehlerstaendeImportieren;
};

// Filled by ConnectProgram; tests set and reset it.
inline ReadingsEntrySeam ReadingsEntry;

// The calls through ReadingsEntry; each gives -1 and the log line "<name> nicht verbunden"
// while its member is unset.
platform::vb::Variant ZaehlerstaendeEintragenUeberSeam(
    TolvTyp& tolv, platform::ui::FlexGridModel& raster, QLabel* status, QLabel* detail,
    QProgressBar* fortschritt, platform::ui::FlexGrid* protokoll, int32_t& tmVon, int32_t& vonEing,
    int32_t zStandSchalter);
int32_t WerteAusRohdatenUeberSeam(platform::db::Connection& rohdaten, TolvTyp& tolv,
                                  int32_t eingang, int32_t offset, uint8_t dateiNr,
                                  platform::ui::FlexGridModel& raster, int32_t tmVon);
int32_t DateiInZaehlerstaendeUeberSeam(platform::db::Connection& zStaende, ZaehlerTyp& zaehler,
                                       platform::ui::FlexGridModel& raster, int32_t& tarif,
                                       QLabel* status);

}  // namespace orvo
