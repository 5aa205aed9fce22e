/*
 * Keeps the data of a FlexGrid in memory: rows of cells, column settings, fixed counts, the
 * current cell and the other corner of the selection, checking every argument and raising the
 * grid's error numbers through RaiseFlexGridError. Row and column counts change through SetRows,
 * SetCols, AddItem and RemoveItem, and each shrinking path ends in ClampSelection so that row_,
 * col_, row_sel_ and col_sel_ stay within the grid. Clip, SetClip and Sort all read their range
 * from Selection, and Sort hands the row vector to SortRows.
 */
#include "platform/ui/flex_grid_model.h"

#include <algorithm>
#include <utility>

#include "platform/ui/flex_grid_errors.h"
#include "platform/ui/flex_grid_sort.h"

namespace platform::ui {

namespace {

// The parts of `text` between the separators; an empty text is one empty part.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  // An empty text yields one empty part, and neighbouring or trailing separators yield empty parts
  // too: "a\t\tb" gives "a", "", "b", and "a\t" gives "a", "".
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

// Columns are sized first because NewRow takes its cell count from columns_.
FlexGridModel::FlexGridModel() {
  columns_.resize(2);
  rows_.resize(2, NewRow());
}

FlexRow FlexGridModel::NewRow() const {
  FlexRow row;
  row.cells.resize(columns_.size());
  return row;
}

// Added rows are copies of NewRow, each with Cols empty cells. A shrink can leave FixedRows equal
// to Rows (SetRows(1) with one fixed row), a state SetFixedRows itself would refuse.
void FlexGridModel::SetRows(int32_t rows) {
  if (rows < 0) RaiseFlexGridError(kFlexErrBadValue);
  rows_.resize(rows, NewRow());
  fixed_rows_ = std::min(fixed_rows_, rows);
  ClampSelection();
}

void FlexGridModel::SetCols(int32_t cols) {
  if (cols < 0) RaiseFlexGridError(kFlexErrBadValue);
  columns_.resize(cols);
  for (FlexRow& row : rows_) row.cells.resize(cols);
  fixed_cols_ = std::min(fixed_cols_, cols);
  ClampSelection();
}

// Setting the value already held returns before the range check, so it never raises, even when it
// equals Rows.
void FlexGridModel::SetFixedRows(int32_t fixed_rows) {
  if (fixed_rows == fixed_rows_) return;
  // 0 passes even on an empty grid; any positive count must leave at least one row that is not
  // fixed.
  if (fixed_rows < 0 || (fixed_rows > 0 && fixed_rows >= Rows())) {
    RaiseFlexGridError(kFlexErrBadValue);
  }
  fixed_rows_ = fixed_rows;
}

void FlexGridModel::SetFixedCols(int32_t fixed_cols) {
  if (fixed_cols == fixed_cols_) return;
  if (fixed_cols < 0 || (fixed_cols > 0 && fixed_cols >= Cols())) {
    RaiseFlexGridError(kFlexErrBadValue);
  }
  fixed_cols_ = fixed_cols;
}

// After rows or columns went away the current cell and the selection move to the last ones
// left (to 0 when none is left).
void FlexGridModel::ClampSelection() {
  // Example: Rows 3 and row_ 4 gives row_ 2. With no rows the numbers become 0, which names no
  // cell, so CurrentCell raises until rows are added.
  const int32_t last_row = std::max(Rows() - 1, 0);
  const int32_t last_col = std::max(Cols() - 1, 0);
  row_ = std::min(row_, last_row);
  row_sel_ = std::min(row_sel_, last_row);
  col_ = std::min(col_, last_col);
  col_sel_ = std::min(col_sel_, last_col);
}

void FlexGridModel::CheckRowValue(int32_t row) const {
  if (row < 0 || row >= Rows()) RaiseFlexGridError(kFlexErrBadRowValue);
}

void FlexGridModel::CheckColValue(int32_t col) const {
  if (col < 0 || col >= Cols()) RaiseFlexGridError(kFlexErrBadColValue);
}

void FlexGridModel::SetRow(int32_t row) {
  CheckRowValue(row);
  // Collapses the selection: RowSel takes the new row and ColSel returns to the current column.
  row_ = row_sel_ = row;
  col_sel_ = col_;
}

void FlexGridModel::SetCol(int32_t col) {
  CheckColValue(col);
  col_ = col_sel_ = col;
  row_sel_ = row_;
}

void FlexGridModel::SetRowSel(int32_t row) {
  CheckRowValue(row);
  row_sel_ = row;
}

void FlexGridModel::SetColSel(int32_t col) {
  CheckColValue(col);
  col_sel_ = col;
}

FlexBlock FlexGridModel::Selection() const {
  return {std::min(row_, row_sel_), std::min(col_, col_sel_), std::max(row_, row_sel_),
          std::max(col_, col_sel_)};
}

// The checks are needed because ClampSelection leaves 0 in an empty grid. They raise the Row/Col
// value errors, not the index error used by TextMatrix.
FlexCell& FlexGridModel::CurrentCell() {
  CheckRowValue(row_);
  CheckColValue(col_);
  return rows_[row_].cells[col_];
}

const FlexCell& FlexGridModel::CurrentCell() const {
  CheckRowValue(row_);
  CheckColValue(col_);
  return rows_[row_].cells[col_];
}

const std::string& FlexGridModel::Text() const { return CurrentCell().text; }

void FlexGridModel::SetText(std::string text) { CurrentCell().text = std::move(text); }

void FlexGridModel::CheckRowIndex(int32_t row) const {
  if (row < 0 || row >= Rows()) RaiseFlexGridError(kFlexErrBadIndex);
}

void FlexGridModel::CheckColIndex(int32_t col) const {
  if (col < 0 || col >= Cols()) RaiseFlexGridError(kFlexErrBadIndex);
}

const std::string& FlexGridModel::TextMatrix(int32_t row, int32_t col) const {
  CheckRowIndex(row);
  CheckColIndex(col);
  return rows_[row].cells[col].text;
}

void FlexGridModel::SetTextMatrix(int32_t row, int32_t col, std::string text) {
  CheckRowIndex(row);
  CheckColIndex(col);
  rows_[row].cells[col].text = std::move(text);
}

// Separators come only between cells, never after the last one. A 2 x 2 block gives "a\tb\rc\td".
std::string FlexGridModel::Clip() const {
  std::string clip;
  // The guard is needed because Selection would still name row 0 and column 0 when neither exists.
  if (Rows() == 0 || Cols() == 0) return clip;
  const FlexBlock block = Selection();
  for (int32_t r = block.top; r <= block.bottom; ++r) {
    if (r > block.top) clip += '\r';
    for (int32_t c = block.left; c <= block.right; ++c) {
      if (c > block.left) clip += '\t';
      clip += rows_[r].cells[c].text;
    }
  }
  return clip;
}

// Each CR-separated line fills one row of the block from its left column, and empty parts write
// empty text. An empty clip therefore clears the block's top-left cell and leaves the rest alone.
void FlexGridModel::SetClip(std::string_view clip) {
  if (Rows() == 0 || Cols() == 0) return;
  const FlexBlock block = Selection();
  int32_t r = block.top;
  for (std::string_view line : SplitAt(clip, '\r')) {
    if (r > block.bottom) break;
    int32_t c = block.left;
    for (std::string_view part : SplitAt(line, '\t')) {
      if (c > block.right) break;
      rows_[r].cells[c].text = std::string(part);
      ++c;
    }
    ++r;
  }
}

void FlexGridModel::AddItem(std::string_view item, std::optional<int32_t> index) {
  // An index equal to Rows appends; only values below 0 or above Rows are refused.
  const int32_t at = index.value_or(Rows());
  if (at < 0 || at > Rows()) RaiseFlexGridError(kFlexErrBadIndex);
  FlexRow row = NewRow();
  size_t c = 0;
  for (std::string_view part : SplitAt(item, '\t')) {
    if (c >= row.cells.size()) break;
    row.cells[c++].text = std::string(part);
  }
  // row_ and the selection keep their numbers, so after inserting above the current row they name
  // the row that was above it.
  rows_.insert(rows_.begin() + at, std::move(row));
}

void FlexGridModel::RemoveItem(int32_t index) {
  // The index is checked first, so a bad index raises 381 even where the last-row rule would also
  // refuse. Example: one fixed row and Rows 2 refuses any removal.
  CheckRowIndex(index);
  if (Rows() <= fixed_rows_ + 1) RaiseFlexGridError(kFlexErrRemoveLastRow);
  rows_.erase(rows_.begin() + index);
  ClampSelection();
}

void FlexGridModel::Clear() {
  for (FlexRow& row : rows_) {
    // Assigning a new FlexCell also drops own_format, so CellFormat falls back to the default.
    for (FlexCell& cell : row.cells) cell = FlexCell();
  }
}

void FlexGridModel::Sort(int32_t kind) {
  bool ignore_case = false;
  bool descending = false;
  // Kinds are validated before the empty-grid check, so an unsupported kind raises even with no
  // rows.
  switch (kind) {
    case flexSortNone:
      return;
    case flexSortStringNoCaseAscending:
      ignore_case = true;
      break;
    case flexSortStringNoCaseDescending:
      ignore_case = descending = true;
      break;
    case flexSortStringAscending:
      break;
    case flexSortStringDescending:
      descending = true;
      break;
    default:
      RaiseFlexGridError(kFlexErrBadValue);  // the program sorts by text only
  }
  if (Rows() == 0 || Cols() == 0) return;
  const FlexBlock block = Selection();
  int32_t first = block.top;
  int32_t last = block.bottom;
  // With no row range selected, all rows below the fixed ones are sorted. Example: Rows 7,
  // FixedRows 1 and Row = RowSel = 3 sorts rows 1 to 6. The key columns still come from Col to
  // ColSel.
  if (row_ == row_sel_) {
    first = fixed_rows_;
    last = Rows() - 1;
  }
  SortRows(rows_, first, last, block.left, block.right, ignore_case, descending);
}

int32_t FlexGridModel::ColWidth(int32_t col) const {
  CheckColIndex(col);
  return columns_[col].width;
}

void FlexGridModel::SetColWidth(int32_t col, int32_t twips) {
  CheckColIndex(col);
  // -1 means the grid's default; any lower value is refused, and 0 is accepted.
  if (twips < -1) RaiseFlexGridError(kFlexErrBadValue);
  columns_[col].width = twips;
}

int32_t FlexGridModel::RowHeight(int32_t row) const {
  CheckRowIndex(row);
  return rows_[row].height;
}

void FlexGridModel::SetRowHeight(int32_t row, int32_t twips) {
  CheckRowIndex(row);
  if (twips < -1) RaiseFlexGridError(kFlexErrBadValue);
  rows_[row].height = twips;
}

int16_t FlexGridModel::ColAlignment(int32_t col) const {
  CheckColIndex(col);
  return columns_[col].alignment;
}

void FlexGridModel::SetColAlignment(int32_t col, int16_t alignment) {
  CheckColIndex(col);
  // Only the codes from flexAlignLeftTop to flexAlignGeneral (0 to 9) are accepted.
  if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral) {
    RaiseFlexGridError(kFlexErrBadValue);
  }
  columns_[col].alignment = alignment;
}

// A cell that never had formatting set returns the shared default, while MutableCellFormat gives
// it its own copy first.
const FlexCellFormat& FlexGridModel::CellFormat() const { return CurrentCell().format(); }

FlexCellFormat& FlexGridModel::MutableCellFormat() { return CurrentCell().mutable_format(); }

}  // namespace platform::ui
