/*
 * Fills the three function slots of the global ReadingsEntry seam with lambdas, so that callers
 * holding only QLabel pointers, plain integers and a FlexGrid can reach this library's routines,
 * which take StatusLabel and Variant arguments. Each lambda wraps its labels, turns integers into
 * Variants, calls the routine and turns the Variant result back into an integer with CLng.
 * ConnectReadingsEntry must run before anyone calls through the seam, and assigning an empty seam
 * disconnects it again.
 */
#include "orvomaster/readings/readings_entry_connection.h"

#include <string>

#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/readings/data_file_import.h"
#include "orvomaster/readings/raw_series.h"
#include "orvomaster/readings/readings_entry.h"
#include "orvomaster/readings/screen_log.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using platform::vb::Variant;

}  // namespace

void ConnectReadingsEntry() {
  ReadingsEntry.Tolv_ZaehlerstaendeEintragen =
      [](TolvTyp& tolv, platform::ui::FlexGridModel& raster, QLabel* status, QLabel* detail,
         QProgressBar* fortschritt, platform::ui::FlexGrid* protokoll, int32_t& tmVon,
         int32_t& vonEing, int32_t zStandSchalter) {
        LabelStatus status_label(status);
        LabelStatus detail_label(detail);
        // Each call gets a fresh two-column log grid, which is shown on `protokoll` only after the
        // routine returns.
        platform::ui::FlexGridModel log;
        log.SetCols(2);
        Variant von(tmVon);
        Variant eing(vonEing);
        const Variant result =
            Tolv_ZaehlerstaendeEintragen(tolv, raster, status_label, detail_label, fortschritt,
                                         log, von, eing, Variant(zStandSchalter));
        // TmVon and VonEing are in/out values that the routine may move (VonEing 0 becomes 1), so
        // both are written back to the caller's integers.
        tmVon = platform::vb::CLng(von);
        vonEing = platform::vb::CLng(eing);
        ScreenLogZeigen(log, protokoll);
        return result;
      };
  ReadingsEntry.RB6_WerteAus_tbTolv = [](platform::db::Connection& rohdaten, TolvTyp& tolv,
                                         int32_t eingang, int32_t offset, uint8_t dateiNr,
                                         platform::ui::FlexGridModel& raster, int32_t tmVon) {
    return platform::vb::CLng(
        RB6_WerteAus_tbTolv(rohdaten, tolv, eingang, offset, dateiNr, raster, Variant(tmVon)));
  };
  ReadingsEntry.ADO_RB6DateiInZaehlerstaendeImportieren =
      [](platform::db::Connection& zStaende, ZaehlerTyp& zaehler,
         platform::ui::FlexGridModel& raster, int32_t& tarif, QLabel* status) {
        LabelStatus status_label(status);
        return platform::vb::CLng(ADO_RB6DateiInZaehlerstaendeImportieren(
            zStaende, zaehler, raster, Variant(tarif), Variant(), status_label));
      };
}

}  // namespace orvo
