#include "orvomaster/masterdata/meter_list_data_files.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// A data time as the sheet shows it: the date of the Tm, 0 for a time below 0.
std::string DatenZeit(int32_t tm) {
  int32_t zeit = std::max(tm, 0);
  return vb::CStr(TmToDate(zeit));
}

}  // namespace

void ZaehlerlisteDNameEintragen(platform::ui::FlexGrid& grid) {
  // A sheet without meter rows is left as it is; otherwise the header gets its column once.
  if (grid.Rows() < 2) return;
  if (grid.TextMatrix(0, grid.Cols() - 1) != "DName") {
    grid.SetCols(grid.Cols() + 1);
    grid.SetTextMatrix(0, grid.Cols() - 1, "DName");
  }
  const int32_t letzte = grid.Cols() - 1;
  for (int32_t r = 1; r < grid.Rows(); ++r) {
    const int32_t lznr = vb::CLng(vb::Variant(vb::Val(grid.TextMatrix(r, 1))));
    if (lznr == 0) continue;
    ZaehlerTyp zaehler;
    if (ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), zaehler) != 0) {
      grid.SetTextMatrix(r, letzte, "");
      continue;
    }
    grid.SetTextMatrix(r, letzte, zaehler.DatenDatei);
    grid.SetTextMatrix(r, 4, DatenZeit(zaehler.DatenTmVon));
    grid.SetTextMatrix(r, 5, DatenZeit(zaehler.DatenTmBis));
  }
}

}  // namespace orvo
