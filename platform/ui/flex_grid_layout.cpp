// Geometry of the FlexGrid: row and column sizes in pixels, scrolling by whole rows and
// columns, the cell under a point and the members that depend on what the window shows.
#include <QtGui/QFontMetrics>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <algorithm>

#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_errors.h"

namespace platform::ui {

namespace {

// Rounds to the nearest pixel: 240 twips gives (240 + 7) / 15 = 16, and anything under 8 twips
// gives 0, which hides the row or column.
int TwipsToPixels(int32_t twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

}  // namespace

void FlexGrid::MeasureDefaultRowHeight() {
  // MSFlexGrid's rows were 240 twips (16 pixels) in its 8-point font; a larger font gets
  // taller rows so that its text fits.
  const int pixels = std::max(16, QFontMetrics(font()).height() + 3);
  default_row_height_twips_ = pixels * kTwipsPerPixel;
}

int FlexGrid::RowHeightPx(int32_t row) const {
  const int32_t twips = model_.RowHeight(row);
  return TwipsToPixels(twips < 0 ? default_row_height_twips_ : twips);
}

int FlexGrid::ColWidthPx(int32_t col) const {
  const int32_t twips = model_.ColWidth(col);
  return TwipsToPixels(twips < 0 ? kDefaultColWidthTwips : twips);
}

int FlexGrid::FixedHeightPx() const {
  int height = 0;
  for (int32_t r = 0; r < FixedRows(); ++r) height += RowHeightPx(r);
  return height;
}

int FlexGrid::FixedWidthPx() const {
  int width = 0;
  for (int32_t c = 0; c < FixedCols(); ++c) width += ColWidthPx(c);
  return width;
}

bool FlexGrid::RowsExceed(int height) const {
  int used = 0;
  // Fixed rows count too, since the whole grid must fit. The loop stops at the first row that
  // overflows.
  for (int32_t r = 0; r < Rows(); ++r) {
    used += RowHeightPx(r);
    if (used > height) return true;
  }
  return false;
}

bool FlexGrid::ColsExceed(int width) const {
  int used = 0;
  for (int32_t c = 0; c < Cols(); ++c) {
    used += ColWidthPx(c);
    if (used > width) return true;
  }
  return false;
}

QSize FlexGrid::DataAreaSize() const {
  // contentsRect excludes the frame; the scroll bars are subtracted below only when the cells need
  // them.
  const QRect inside = contentsRect();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  int width = inside.width();
  int height = inside.height();
  bool vertical = false;
  bool horizontal = false;
  // One scroll bar can make the other necessary; two passes settle it.
  for (int pass = 0; pass < 2; ++pass) {
    // Example: rows fit but columns don't, so the first pass adds the horizontal bar and shrinks
    // the height, and the second pass may then find the rows too tall and add the vertical bar.
    if (!vertical && RowsExceed(height)) {
      vertical = true;
      width -= bar;
    }
    if (!horizontal && ColsExceed(width)) {
      horizontal = true;
      height -= bar;
    }
  }
  // Clamped so that a widget smaller than its scroll bars gives 0, not a negative size.
  return QSize(std::max(width, 0), std::max(height, 0));
}

// The largest top row that still leaves no empty space below the last row.
int32_t FlexGrid::MaxTopRow() const {
  const int32_t fixed = FixedRows();
  if (Rows() <= fixed) return fixed;
  // Rows are summed from the last one upwards; the first that no longer fits means the row below
  // it is the top.
  const int room = DataAreaSize().height() - FixedHeightPx();
  int used = 0;
  for (int32_t r = Rows() - 1; r >= fixed; --r) {
    used += RowHeightPx(r);
    // Example: room 50, rows of 16 pixels, Rows 10, one fixed: rows 9, 8 and 7 use 48 and row 6
    // reaches 64, so 7 is returned. A last row taller than the room gives Rows, which min turns
    // back to Rows - 1.
    if (used > room) return std::min(r + 1, Rows() - 1);
  }
  // Every scrolling row fits, so no scrolling is possible.
  return fixed;
}

int32_t FlexGrid::MaxLeftCol() const {
  const int32_t fixed = FixedCols();
  if (Cols() <= fixed) return fixed;
  const int room = DataAreaSize().width() - FixedWidthPx();
  int used = 0;
  for (int32_t c = Cols() - 1; c >= fixed; --c) {
    used += ColWidthPx(c);
    if (used > room) return std::min(c + 1, Cols() - 1);
  }
  return fixed;
}

// The stored value may be out of range after a resize or a removed row; reading clamps it, and
// UpdateScrollBars writes the clamped value back.
int32_t FlexGrid::TopRow() const { return std::clamp(top_row_, FixedRows(), MaxTopRow()); }

void FlexGrid::SetTopRow(int32_t row) {
  if (row < FixedRows() || row >= Rows() || row > MaxTopRow()) {
    RaiseFlexGridError(kFlexErrBadRowValue);
  }
  top_row_ = row;
  Refresh(true);
}

int32_t FlexGrid::LeftCol() const { return std::clamp(left_col_, FixedCols(), MaxLeftCol()); }

void FlexGrid::SetLeftCol(int32_t col) {
  if (col < FixedCols() || col >= Cols() || col > MaxLeftCol()) {
    RaiseFlexGridError(kFlexErrBadColValue);
  }
  left_col_ = col;
  Refresh(true);
}

// Gives the row's top in viewport pixels, counted from the fixed rows down to TopRow.
int FlexGrid::RowTopPx(int32_t row) const {
  int y = 0;
  if (row < FixedRows()) {
    for (int32_t r = 0; r < row; ++r) y += RowHeightPx(r);
    return y;
  }
  y = FixedHeightPx();
  const int32_t top = TopRow();
  for (int32_t r = top; r < row; ++r) y += RowHeightPx(r);
  // A row above TopRow gets a negative offset: with fixed rows 16 pixels high, TopRow 5 and rows
  // of 16 pixels, row 3 gives 16 - 32 = -16.
  for (int32_t r = row; r < top; ++r) y -= RowHeightPx(r);
  return y;
}

int FlexGrid::ColLeftPx(int32_t col) const {
  int x = 0;
  if (col < FixedCols()) {
    for (int32_t c = 0; c < col; ++c) x += ColWidthPx(c);
    return x;
  }
  x = FixedWidthPx();
  const int32_t left = LeftCol();
  for (int32_t c = left; c < col; ++c) x += ColWidthPx(c);
  for (int32_t c = col; c < left; ++c) x -= ColWidthPx(c);
  return x;
}

bool FlexGrid::RowIsVisible(int32_t row) const {
  if (row < 0 || row >= Rows()) RaiseFlexGridError(kFlexErrBadIndex);
  const int height = DataAreaSize().height();
  int y = 0;
  if (row < FixedRows()) {
    for (int32_t r = 0; r < row; ++r) y += RowHeightPx(r);
    // A fixed row counts as visible if its top is inside the data area.
    return y < height;
  }
  const int32_t top = TopRow();
  if (row < top) return false;
  y = FixedHeightPx();
  // The sum stops once it passes the window, so rows far below cost nothing.
  for (int32_t r = top; r < row && y < height; ++r) y += RowHeightPx(r);
  return y < height;
}

bool FlexGrid::CellAt(QPoint pos, int32_t* row, int32_t* col) const {
  if (Rows() == 0 || Cols() == 0) {
    *row = *col = -1;
    return false;
  }
  bool inside = true;
  // Searches the fixed rows from 0 first, then the scrolling ones from TopRow; rows scrolled away
  // between them are skipped.
  auto find = [&](int32_t fixed, int32_t first, int32_t count, int target, auto size) {
    int edge = 0;
    for (int32_t i = 0; i < fixed; ++i) {
      edge += size(i);
      if (target < edge) return i;
    }
    for (int32_t i = first; i < count; ++i) {
      edge += size(i);
      if (target < edge) return i;
    }
    inside = false;
    // A point beyond the last row or column gives that last index and marks the result as outside.
    return count - 1;
  };
  *row = find(FixedRows(), TopRow(), Rows(), pos.y(), [this](int32_t r) { return RowHeightPx(r); });
  *col = find(FixedCols(), LeftCol(), Cols(), pos.x(), [this](int32_t c) { return ColWidthPx(c); });
  return inside;
}

void FlexGrid::EnsureCellVisible(int32_t row, int32_t col) {
  const QSize area = DataAreaSize();
  // The cell is scrolled into view only when its row or column scrolls; a fixed index leaves that
  // direction alone.
  if (row >= FixedRows() && row < Rows()) {
    const int room = area.height() - FixedHeightPx();
    int32_t top = TopRow();
    if (row < top) {
      top = row;
    } else {
      // The lowest top row from which `row` shows whole, unless it does already.
      int used = 0;
      // Walks up from `row` adding heights until they pass the room, e.g. room 48, rows of 16
      // pixels, top 1 and row 10: rows 10, 9 and 8 use 48, row 7 overflows, so the top becomes 8.
      for (int32_t r = row; r >= top; --r) {
        used += RowHeightPx(r);
        if (used > room) {
          // min keeps `row` itself as the top when that row alone is taller than the room.
          top = std::min(r + 1, row);
          break;
        }
      }
    }
    // Written straight to the field; Refresh(true) below clamps it again and moves the scroll bar.
    top_row_ = top;
  }
  if (col >= FixedCols() && col < Cols()) {
    const int room = area.width() - FixedWidthPx();
    int32_t left = LeftCol();
    if (col < left) {
      left = col;
    } else {
      int used = 0;
      for (int32_t c = col; c >= left; --c) {
        used += ColWidthPx(c);
        if (used > room) {
          left = std::min(c + 1, col);
          break;
        }
      }
    }
    left_col_ = left;
  }
  Refresh(true);
}

void FlexGrid::CheckCurrentCell() {
  // Both checks come before scrolling, so a refused cell raises without moving the view.
  model_.CheckRowValue(Row());
  model_.CheckColValue(Col());
  EnsureCellVisible(Row(), Col());
}

int32_t FlexGrid::CellLeft() {
  CheckCurrentCell();
  // Adds the frame offset, then converts: a frame of 1 pixel and a column 80 pixels in give 81 ×
  // 15 = 1215 twips.
  return (contentsRect().left() + ColLeftPx(Col())) * kTwipsPerPixel;
}

int32_t FlexGrid::CellTop() {
  CheckCurrentCell();
  return (contentsRect().top() + RowTopPx(Row())) * kTwipsPerPixel;
}

int32_t FlexGrid::CellWidth() {
  CheckCurrentCell();
  return ColWidthPx(Col()) * kTwipsPerPixel;
}

int32_t FlexGrid::CellHeight() {
  CheckCurrentCell();
  return RowHeightPx(Row()) * kTwipsPerPixel;
}

// Scroll bar values are TopRow and LeftCol; their ranges end where the last row or column
// reaches the window's edge.
void FlexGrid::UpdateScrollBars() {
  // setRange and setValue emit valueChanged, and a resize can arrive while the bars are being set;
  // the flag makes both handlers ignore these.
  syncing_scroll_bars_ = true;
  top_row_ = TopRow();
  left_col_ = LeftCol();
  const QSize area = DataAreaSize();

  // Counts only rows that fit whole from the top row. The page step that results is what PageUp
  // and PageDown move by.
  int rows_in_view = 0;
  for (int y = FixedHeightPx(), r = top_row_; r < Rows(); ++r) {
    y += RowHeightPx(r);
    if (y > area.height()) break;
    ++rows_in_view;
  }
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(FixedRows(), MaxTopRow());
  // At least 1, so paging always moves even when one row doesn't fit.
  vertical->setPageStep(std::max(rows_in_view, 1));
  vertical->setValue(top_row_);

  int cols_in_view = 0;
  for (int x = FixedWidthPx(), c = left_col_; c < Cols(); ++c) {
    x += ColWidthPx(c);
    if (x > area.width()) break;
    ++cols_in_view;
  }
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(FixedCols(), MaxLeftCol());
  horizontal->setPageStep(std::max(cols_in_view, 1));
  horizontal->setValue(left_col_);
  syncing_scroll_bars_ = false;
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A resize that happens inside UpdateScrollBars is skipped, because that call is already laying
  // out.
  if (!syncing_scroll_bars_) UpdateScrollBars();
}

void FlexGrid::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // The default row height depends on the font, so it is measured again.
  if (event->type() == QEvent::FontChange) {
    MeasureDefaultRowHeight();
    Refresh(true);
  }
}

// The scroll bar handlers have already stored the new top row and left column, so a full repaint
// is enough; dx and dy aren't needed.
void FlexGrid::scrollContentsBy(int, int) { Refresh(false); }

}  // namespace platform::ui
