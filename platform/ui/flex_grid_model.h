#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// Alignment codes of ColAlignment, as MSFlexGrid numbers them.
enum FlexAlignment : int16_t {
  flexAlignLeftTop = 0,
  flexAlignLeftCenter = 1,
  flexAlignLeftBottom = 2,
  flexAlignCenterTop = 3,
  flexAlignCenterCenter = 4,
  flexAlignCenterBottom = 5,
  flexAlignRightTop = 6,
  flexAlignRightCenter = 7,
  flexAlignRightBottom = 8,
  flexAlignGeneral = 9,  // text left, numbers right, both centred vertically
};

// Values of the Sort property.
enum FlexSort : int32_t {
  flexSortNone = 0,
  flexSortGenericAscending = 1,
  flexSortGenericDescending = 2,
  flexSortNumericAscending = 3,
  flexSortNumericDescending = 4,
  flexSortStringNoCaseAscending = 5,
  flexSortStringNoCaseDescending = 6,
  flexSortStringAscending = 7,
  flexSortStringDescending = 8,
};

// The formatting one cell carries. Unset members take the grid's font; a colour of 0 paints the
// grid's default colour, as MSFlexGrid treated 0 (black is 1, nearly).
struct FlexCellFormat {
  int32_t back_color = 0;  // OLE colour 0x00BBGGRR
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<bool> strikethrough;
  std::optional<float> font_size;  // points
  std::string font_name;           // empty: the grid's font
};

// A cell's text and formatting. Most cells keep the grid's formatting, so a cell holds its
// own only once something is set on it: large grids stay small.
struct FlexCell {
  FlexCell() = default;
  FlexCell(const FlexCell& other)
      : text(other.text),
        own_format(other.own_format ? std::make_unique<FlexCellFormat>(*other.own_format)
                                    : nullptr) {}
  FlexCell& operator=(const FlexCell& other) {
    if (this != &other) *this = FlexCell(other);
    return *this;
  }
  FlexCell(FlexCell&&) noexcept = default;
  FlexCell& operator=(FlexCell&&) noexcept = default;

  // The cell's formatting; the default one while nothing has been set.
  const FlexCellFormat& format() const {
    static const FlexCellFormat kDefault;
    return own_format ? *own_format : kDefault;
  }
  FlexCellFormat& mutable_format() {
    if (!own_format) own_format = std::make_unique<FlexCellFormat>();
    return *own_format;
  }

  std::string text;
  std::unique_ptr<FlexCellFormat> own_format;
};

// One grid row; a row moves with its cells when rows are sorted, inserted or removed.
struct FlexRow {
  std::vector<FlexCell> cells;
  int32_t height = -1;  // twips; -1: the grid's default height
};

struct FlexColumn {
  int32_t width = -1;  // twips; -1: the grid's default width
  int16_t alignment = flexAlignGeneral;
};

// The block between the current cell and RowSel/ColSel, corners ordered.
struct FlexBlock {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;
};

// The data of an MSFlexGrid without any painting: rows of cells, fixed rows and columns, the
// current cell and the selection, with the control's rules for each member (row and column
// indexes are 0-based and include the fixed ones; out-of-range values raise the control's
// errors as platform::vb::VbError). The FlexGrid widget shows one of these; tests and code
// that needs no window can use it alone. A new grid has 2 rows, 2 columns, one fixed row and
// one fixed column, and the current cell at (1, 1).
class FlexGridModel {
 public:
  FlexGridModel();

  // Counts. Setting Rows or Cols keeps the cells that remain and adds empty ones; fixed counts
  // shrink with them. A fixed count must stay below the total (0 is always allowed).
  int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
  void SetRows(int32_t rows);
  int32_t Cols() const { return static_cast<int32_t>(columns_.size()); }
  void SetCols(int32_t cols);
  int32_t FixedRows() const { return fixed_rows_; }
  void SetFixedRows(int32_t fixed_rows);
  int32_t FixedCols() const { return fixed_cols_; }
  void SetFixedCols(int32_t fixed_cols);

  // The current cell and the other corner of the selection. Setting Row or Col moves the
  // current cell and collapses the selection onto it; RowSel and ColSel then extend it.
  int32_t Row() const { return row_; }
  void SetRow(int32_t row);
  int32_t Col() const { return col_; }
  void SetCol(int32_t col);
  int32_t RowSel() const { return row_sel_; }
  void SetRowSel(int32_t row);
  int32_t ColSel() const { return col_sel_; }
  void SetColSel(int32_t col);
  FlexBlock Selection() const;

  // Raise 30009 or 30010 when `row` or `col` is no row or column of the grid.
  void CheckRowValue(int32_t row) const;
  void CheckColValue(int32_t col) const;

  // Text of the current cell; raises 30009/30010 when the grid has no current cell.
  const std::string& Text() const;
  void SetText(std::string text);
  const std::string& TextMatrix(int32_t row, int32_t col) const;
  void SetTextMatrix(int32_t row, int32_t col, std::string text);

  // The selected block as text: cells separated by TAB, rows by CR. Setting it fills the
  // selected block from its top-left cell; text beyond the block is dropped and cells the text
  // doesn't reach keep theirs.
  std::string Clip() const;
  void SetClip(std::string_view clip);

  // Adds a row whose cells are the TAB-separated parts of `item` (parts beyond Cols are
  // dropped) before row `index`, or at the end when `index` is absent. The current cell keeps
  // its numbers.
  void AddItem(std::string_view item, std::optional<int32_t> index = std::nullopt);
  // Removes row `index`; the last row that is not fixed can't be removed (30015).
  void RemoveItem(int32_t index);
  // Empties every cell and drops its formatting; counts, widths and alignments stay.
  void Clear();

  // Sorts the rows from Row to RowSel (all rows below the fixed ones when the two are equal)
  // by the columns from Col to ColSel, left to right. Kinds 0 and 5 to 8 are supported.
  void Sort(int32_t kind);

  // Raw column widths and row heights in twips; -1 stands for the grid's default.
  int32_t ColWidth(int32_t col) const;
  void SetColWidth(int32_t col, int32_t twips);
  int32_t RowHeight(int32_t row) const;
  void SetRowHeight(int32_t row, int32_t twips);
  int16_t ColAlignment(int32_t col) const;
  void SetColAlignment(int32_t col, int16_t alignment);

  // Formatting of the current cell (the Cell... members act on it alone).
  const FlexCellFormat& CellFormat() const;
  FlexCellFormat& MutableCellFormat();

  // Unchecked access for drawing; row and col must be in range.
  const FlexCell& CellAt(int32_t row, int32_t col) const { return rows_[row].cells[col]; }

 private:
  FlexRow NewRow() const;
  void ClampSelection();
  // Raise 381 for an index that names no row or column.
  void CheckRowIndex(int32_t row) const;
  void CheckColIndex(int32_t col) const;
  FlexCell& CurrentCell();
  const FlexCell& CurrentCell() const;

  std::vector<FlexRow> rows_;
  std::vector<FlexColumn> columns_;
  int32_t fixed_rows_ = 1;
  int32_t fixed_cols_ = 1;
  int32_t row_ = 1;
  int32_t col_ = 1;
  int32_t row_sel_ = 1;
  int32_t col_sel_ = 1;
};

}  // namespace platform::ui
