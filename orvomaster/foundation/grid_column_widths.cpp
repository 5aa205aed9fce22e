#include "orvomaster/foundation/grid_column_widths.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orvomaster/foundation/grid_steps.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// The last row measured from the top: row 100 at most.
constexpr int32_t kLastTopRow = 100;
// How many rows FlexGridSpaltenBreiteAnpassen measures from the bottom.
constexpr int32_t kBottomRows = 100;

// The width of `text` in `font`, in twips, as a form's TextWidth gives it.
double TextWidthTwips(const QFont& font, const std::string& text) {
  return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text)) * ui::kTwipsPerPixel;
}

// Keeps the larger of `kept` and `measured`, rounded to whole twips. The widths are 16-bit
// numbers: a text wider than 32767 twips raises an overflow.
void KeepWidest(int16_t& kept, double measured) {
  const double twips = std::nearbyint(measured);
  if (twips > INT16_MAX) vb::Raise(vb::kErrOverflow);
  kept = std::max(kept, static_cast<int16_t>(twips));
}

// Shows the grid again however the measuring ends.
class ShowAgain {
 public:
  explicit ShowAgain(ui::FlexGrid& grid) : grid_(grid) { grid_.setVisible(false); }
  ~ShowAgain() { grid_.setVisible(true); }
  ShowAgain(const ShowAgain&) = delete;
  ShowAgain& operator=(const ShowAgain&) = delete;

 private:
  ui::FlexGrid& grid_;
};

}  // namespace

void FlexGridSpaltenBreiteAusText(QWidget& form, ui::FlexGrid& grid) {
  if (grid.Cols() == 0) return;
  std::vector<int16_t> widths(grid.Cols(), 0);
  {
    // Moving the current cell over the measured cells would flicker on a visible grid.
    ShowAgain hidden(grid);
    const int32_t last = std::min(grid.Rows() - 1, kLastTopRow);
    for (int32_t r = 0; r <= last; ++r) {
      grid.SetRow(r);
      for (int32_t c = 0; c < grid.Cols(); ++c) {
        grid.SetCol(c);
        KeepWidest(widths[c], TextWidthTwips(form.font(), grid.Text() + "AAAA"));
      }
      ui::DoEvents();
    }
    for (int32_t c = 0; c < grid.Cols(); ++c) {
      if (grid.ColWidth(c) != 0) grid.SetColWidth(c, widths[c]);
    }
  }
}

void FlexGridSpaltenBreiteAnpassen(QWidget& form, ui::FlexGrid& grid, int32_t& gesamtBreite,
                                   int32_t zeilenGrenze) {
  const int32_t cols = grid.Cols();
  if (cols == 0) return;
  gesamtBreite = 0;
  // The form's font with the grid's name and size.
  QFont font = form.font();
  font.setFamily(grid.Font().family());
  font.setPointSizeF(grid.Font().pointSizeF());

  std::vector<int16_t> widths(cols, 0);
  auto measure_row = [&](int32_t r) {
    for (int32_t c = 0; c < cols; ++c) {
      SkipOnError(
          [&] { KeepWidest(widths[c], TextWidthTwips(font, grid.TextMatrix(r, c) + "AAA")); });
      ui::DoEvents();
    }
  };

  const int32_t rows = grid.Rows();
  int32_t last = (zeilenGrenze == 0 || zeilenGrenze > rows - 1) ? rows - 1 : zeilenGrenze;
  last = std::min(last, kLastTopRow);
  for (int32_t r = 0; r <= last; ++r) measure_row(r);
  // The last rows often hold the widest numbers (sums, latest readings), whatever the bound.
  for (int32_t r = rows - 1; r >= std::max(rows - kBottomRows, 0); --r) measure_row(r);

  for (int32_t c = 0; c < cols; ++c) {
    SkipOnError([&] {
      if (grid.ColWidth(c) != 0) grid.SetColWidth(c, widths[c]);
    });
    gesamtBreite += widths[c];
  }
  gesamtBreite += 380;
}

vb::Variant FlexGridSpaltenBreiteMitLabel(ui::FlexGrid& grid, QLabel& label) {
  if (grid.Cols() == 0) return vb::Variant();
  std::vector<int16_t> widths(grid.Cols(), 0);
  label.setWordWrap(false);
  const int32_t last = std::min(grid.Rows() - 1, kLastTopRow);
  for (int32_t r = 0; r <= last; ++r) {
    for (int32_t c = 0; c < grid.Cols(); ++c) {
      grid.SetRow(r);
      grid.SetCol(c);
      // The label takes the cell's own font and sizes itself to the text.
      QFont font = label.font();
      font.setFamily(QString::fromStdString(grid.CellFontName()));
      font.setPointSizeF(grid.CellFontSize());
      font.setBold(grid.CellFontBold());
      font.setItalic(grid.CellFontItalic());
      font.setStrikeOut(grid.CellFontStrikeThrough());
      font.setUnderline(grid.CellFontUnderline());
      label.setFont(font);
      label.setText(QString::fromStdString(grid.Text() + "i"));
      label.adjustSize();
      KeepWidest(widths[c], label.width() * ui::kTwipsPerPixel + 100.0);
      ui::DoEvents();
    }
  }
  for (int32_t c = 0; c < grid.Cols(); ++c) {
    if (grid.ColWidth(c) > 30) grid.SetColWidth(c, widths[c]);
  }
  return vb::Variant();
}

}  // namespace orvo
