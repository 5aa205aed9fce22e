/*
 * Implements the grid's property setters and the selection events. Each setter hands the change to
 * the FlexGridModel and then calls Refresh: with true when sizes or counts of rows and columns can
 * change, so the scroll bars are recomputed, and with false when only the drawing changes.
 * Selection setters take a snapshot of Row, Col, RowSel and ColSel first. They emit LeaveCell
 * before the current cell moves, and SelChange afterwards only if the snapshot differs. The scroll
 * bars write top_row_ and left_col_ directly, except while UpdateScrollBars is setting them.
 */
#include "platform/ui/flex_grid.h"

#include <QtGui/QFont>
#include <QtWidgets/QScrollBar>
#include <utility>

#include "platform/ui/flex_grid_errors.h"

namespace platform::ui {

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Measured before UpdateScrollBars at the end, because the default row height feeds the scroll
  // ranges.
  MeasureDefaultRowHeight();
  viewport()->setMouseTracking(true);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  // Scrolling is by whole rows and columns: a scroll bar's value is TopRow or LeftCol.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // UpdateScrollBars raises this flag while it calls setRange and setValue, so the intermediate
    // values those calls emit don't overwrite top_row_.
    if (syncing_scroll_bars_) return;
    top_row_ = value;
    // False: scrolling changes which rows are drawn, not the ranges.
    Refresh(false);
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (syncing_scroll_bars_) return;
    left_col_ = value;
    Refresh(false);
  });
  UpdateScrollBars();
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::Refresh(bool layout) {
  // The scroll bars are recomputed even while Redraw is off; only painting waits.
  if (layout) UpdateScrollBars();
  if (redraw_) viewport()->update();
}

void FlexGrid::SetRows(int32_t rows) {
  model_.SetRows(rows);
  Refresh(true);
}

void FlexGrid::SetCols(int32_t cols) {
  model_.SetCols(cols);
  Refresh(true);
}

void FlexGrid::SetFixedRows(int32_t fixed_rows) {
  model_.SetFixedRows(fixed_rows);
  Refresh(true);
}

void FlexGrid::SetFixedCols(int32_t fixed_cols) {
  model_.SetFixedCols(fixed_cols);
  Refresh(true);
}

FlexGrid::SelectionState FlexGrid::CurrentSelection() const {
  return {model_.Row(), model_.Col(), model_.RowSel(), model_.ColSel()};
}

void FlexGrid::SelectionChanged(const SelectionState& before) {
  // A call that leaves all four values as they were emits no SelChange, e.g. SetRow(3) while Row
  // is already 3.
  if (CurrentSelection() == before) return;
  Refresh(false);
  Q_EMIT SelChange();
}

void FlexGrid::SetRow(int32_t row) {
  // The check comes before LeaveCell, so if it raises, no event has been emitted.
  model_.CheckRowValue(row);
  const SelectionState before = CurrentSelection();
  // Emitted before the model changes, so handlers still see the cell being left as current.
  if (row != before.row) Q_EMIT LeaveCell();
  model_.SetRow(row);
  SelectionChanged(before);
}

void FlexGrid::SetCol(int32_t col) {
  model_.CheckColValue(col);
  const SelectionState before = CurrentSelection();
  if (col != before.col) Q_EMIT LeaveCell();
  model_.SetCol(col);
  SelectionChanged(before);
}

void FlexGrid::SetRowSel(int32_t row) {
  // Only the other corner moves, so there is no LeaveCell.
  const SelectionState before = CurrentSelection();
  model_.SetRowSel(row);
  SelectionChanged(before);
}

void FlexGrid::SetColSel(int32_t col) {
  const SelectionState before = CurrentSelection();
  model_.SetColSel(col);
  SelectionChanged(before);
}

// Four changes give at most one LeaveCell and one SelChange, where separate SetRow and SetCol
// calls could each emit both.
void FlexGrid::Select(int32_t row, int32_t col, int32_t row_sel, int32_t col_sel) {
  const SelectionState before = CurrentSelection();
  if (row != before.row || col != before.col) Q_EMIT LeaveCell();
  model_.SetRow(row);
  model_.SetCol(col);
  model_.SetRowSel(row_sel);
  model_.SetColSel(col_sel);
  SelectionChanged(before);
}

void FlexGrid::SetText(std::string text) {
  model_.SetText(std::move(text));
  Refresh(false);
}

void FlexGrid::SetTextMatrix(int32_t row, int32_t col, std::string text) {
  model_.SetTextMatrix(row, col, std::move(text));
  Refresh(false);
}

void FlexGrid::SetClip(const std::string& clip) {
  model_.SetClip(clip);
  Refresh(false);
}

int32_t FlexGrid::ColWidth(int32_t col) const {
  const int32_t twips = model_.ColWidth(col);
  // The model keeps a negative width for the default, so a column set to -1 reads back as 960.
  return twips < 0 ? kDefaultColWidthTwips : twips;
}

void FlexGrid::SetColWidth(int32_t col, int32_t twips) {
  model_.SetColWidth(col, twips);
  Refresh(true);
}

int32_t FlexGrid::RowHeight(int32_t row) const {
  const int32_t twips = model_.RowHeight(row);
  // The default height depends on the widget's font; see MeasureDefaultRowHeight.
  return twips < 0 ? DefaultRowHeightTwips() : twips;
}

void FlexGrid::SetRowHeight(int32_t row, int32_t twips) {
  model_.SetRowHeight(row, twips);
  Refresh(true);
}

void FlexGrid::SetColAlignment(int32_t col, int16_t alignment) {
  model_.SetColAlignment(col, alignment);
  Refresh(false);
}

void FlexGrid::SetCellBackColor(int32_t color) {
  model_.MutableCellFormat().back_color = color;
  Refresh(false);
}

// An unset flag follows the widget's font, so an unformatted cell changes with SetFont.
bool FlexGrid::CellFontBold() const { return model_.CellFormat().bold.value_or(font().bold()); }

void FlexGrid::SetCellFontBold(bool bold) {
  model_.MutableCellFormat().bold = bold;
  Refresh(false);
}

bool FlexGrid::CellFontItalic() const {
  return model_.CellFormat().italic.value_or(font().italic());
}

void FlexGrid::SetCellFontItalic(bool italic) {
  model_.MutableCellFormat().italic = italic;
  Refresh(false);
}

bool FlexGrid::CellFontUnderline() const {
  return model_.CellFormat().underline.value_or(font().underline());
}

void FlexGrid::SetCellFontUnderline(bool underline) {
  model_.MutableCellFormat().underline = underline;
  Refresh(false);
}

bool FlexGrid::CellFontStrikeThrough() const {
  return model_.CellFormat().strikethrough.value_or(font().strikeOut());
}

void FlexGrid::SetCellFontStrikeThrough(bool strikethrough) {
  model_.MutableCellFormat().strikethrough = strikethrough;
  Refresh(false);
}

std::string FlexGrid::CellFontName() const {
  const std::string& name = model_.CellFormat().font_name;
  // An empty name counts as unset.
  return name.empty() ? font().family().toStdString() : name;
}

void FlexGrid::SetCellFontName(const std::string& name) {
  model_.MutableCellFormat().font_name = name;
  Refresh(false);
}

float FlexGrid::CellFontSize() const {
  return model_.CellFormat().font_size.value_or(static_cast<float>(font().pointSizeF()));
}

void FlexGrid::SetCellFontSize(float points) {
  // RaiseFlexGridError doesn't return, so a size of 0 or less raises 380 and never reaches the
  // model.
  if (points <= 0) RaiseFlexGridError(kFlexErrBadValue);
  model_.MutableCellFormat().font_size = points;
  Refresh(false);
}

QFont FlexGrid::Font() const { return font(); }

// setFont leads to a FontChange in changeEvent, which measures the default row height again and
// recomputes the scroll bars.
void FlexGrid::SetFont(const QFont& font) { setFont(font); }

void FlexGrid::SetSort(int32_t kind) {
  model_.Sort(kind);
  Refresh(false);
}

void FlexGrid::AddItem(const std::string& item, std::optional<int32_t> index) {
  model_.AddItem(item, index);
  Refresh(true);
}

void FlexGrid::RemoveItem(int32_t index) {
  model_.RemoveItem(index);
  Refresh(true);
}

void FlexGrid::Clear() {
  model_.Clear();
  Refresh(false);
}

void FlexGrid::SetRedraw(bool redraw) {
  redraw_ = redraw;
  // Switching back on recomputes the layout and repaints whatever changed meanwhile.
  if (redraw_) Refresh(true);
}

}  // namespace platform::ui
