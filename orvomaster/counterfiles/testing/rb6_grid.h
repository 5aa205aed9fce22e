#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/flex_grid_model.h"

// For tests of the writing run: a grid without fixed rows holding (date text, value text) rows.
namespace orvo::testing {

inline void RasterFuellen(platform::ui::FlexGridModel& raster,
                          const std::vector<std::pair<std::string, std::string>>& zeilen) {
  raster.SetFixedRows(0);
  raster.SetFixedCols(0);
  raster.SetCols(2);
  raster.SetRows(static_cast<int32_t>(zeilen.size()));
  for (size_t i = 0; i < zeilen.size(); ++i) {
    raster.SetTextMatrix(static_cast<int32_t>(i), 0, zeilen[i].first);
    raster.SetTextMatrix(static_cast<int32_t>(i), 1, zeilen[i].second);
  }
}

}  // namespace orvo::testing
