/*
 * Adds lines of the current date and time, a tab and the text to a log grid, and copies a model's
 * lines onto a window grid. Lines inserted at row 1 leave row 0 above them, so the newest stands
 * on top.
 */
#include "orvomaster/readings/screen_log.h"

#include <optional>

#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

std::string Stamped(const std::string& text) {
  return vb::CStr(vb::Variant(vb::Now())) + "\t" + text;
}

}  // namespace

void ScreenLogZeile(platform::ui::FlexGridModel& grid, const std::string& text) {
  grid.AddItem(Stamped(text), grid.Rows() >= 1 ? 1 : 0);
}

void ScreenLogZeileAnhaengen(platform::ui::FlexGridModel& grid, const std::string& text) {
  grid.AddItem(Stamped(text));
}

void ScreenLogZeigen(const platform::ui::FlexGridModel& log, platform::ui::FlexGrid* grid) {
  if (grid == nullptr) return;
  // Bottom row first: each insert at row 1 pushes the earlier ones down, which keeps the model's
  // order. Row 0 is not copied.
  for (int32_t row = log.Rows() - 1; row >= 1; --row) {
    std::string line;
    for (int32_t col = 0; col < log.Cols(); ++col) {
      if (col > 0) line += "\t";
      line += log.TextMatrix(row, col);
    }
    grid->AddItem(line, grid->Rows() >= 1 ? std::optional<int32_t>(1) : std::nullopt);
  }
}

}  // namespace orvo
