#pragma once

#include <climits>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_queries.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/connection.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/convert.h"

// For tests of the counter-file buttons: a stand-in for the raw-table reader of the readings
// subsystem. It reads the values of column (input - base) of memory file `dateiNr` after
// `tmVon` from the collector's raw table and writes one grid row per raw row: the local time
// as date text and the value as the reading. Row n stays empty, as the reader leaves it.
namespace orvo::testing {

inline int32_t RohwerteInRaster(platform::db::Connection&, TolvTyp& tolv, int32_t eingang,
                                int32_t basis, uint8_t dateiNr, platform::ui::FlexGridModel& raster,
                                int32_t tmVon) {
  std::vector<std::vector<double>> werte;
  const int32_t n = platform::vb::CLng(ADO_RohdatenEingangWerteLaden(
      tolv.iername, tmVon + 1, INT_MAX, dateiNr, eingang - basis, werte, platform::vb::Variant(1)));
  if (n <= 0) return -1;
  raster.SetFixedRows(0);
  raster.SetFixedCols(0);
  raster.SetCols(2);
  raster.SetRows(n + 1);
  raster.Clear();
  for (int32_t i = 0; i < n; ++i) {
    int32_t tm = static_cast<int32_t>(werte[0][i]);
    raster.SetTextMatrix(i, 0, platform::vb::CStr(TmToDate(tm)));
    raster.SetTextMatrix(i, 1, platform::vb::CStr(platform::vb::Variant(werte[1][i])));
  }
  return n;
}

}  // namespace orvo::testing
