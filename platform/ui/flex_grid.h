#pragma once

#include <QtWidgets/QAbstractScrollArea>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/flex_grid_model.h"

namespace platform::ui {

// Twips per screen pixel: the program's forms measure in twips at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;
// The width of a column whose ColWidth is -1.
inline constexpr int32_t kDefaultColWidthTwips = 960;

// The grid control of the program's windows: a Qt widget with the MSFlexGrid members the
// program uses, under their names and with their rules, so that the windows' code reads as
// the original did. Everything works without the widget being shown: the data lives in a
// FlexGridModel, and what depends on the window (TopRow, CellLeft, RowIsVisible) is computed
// from the widget's size. Errors are raised as platform::vb::VbError with the control's
// numbers (flex_grid_errors.h). Sizes are in twips. Cell formatting follows MSFlexGrid's
// default FillStyle: the Cell... members act on the current cell only, whatever is selected.
// Texts are UTF-8.
class FlexGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit FlexGrid(QWidget* parent = nullptr);
  ~FlexGrid() override;

  int32_t Rows() const { return model_.Rows(); }
  void SetRows(int32_t rows);
  int32_t Cols() const { return model_.Cols(); }
  void SetCols(int32_t cols);
  int32_t FixedRows() const { return model_.FixedRows(); }
  void SetFixedRows(int32_t fixed_rows);
  int32_t FixedCols() const { return model_.FixedCols(); }
  void SetFixedCols(int32_t fixed_cols);

  // The current cell and the selection (see FlexGridModel). Changing the current cell raises
  // LeaveCell first; any change of the selection raises SelChange afterwards. Setting Row or
  // Col doesn't scroll.
  int32_t Row() const { return model_.Row(); }
  void SetRow(int32_t row);
  int32_t Col() const { return model_.Col(); }
  void SetCol(int32_t col);
  int32_t RowSel() const { return model_.RowSel(); }
  void SetRowSel(int32_t row);
  int32_t ColSel() const { return model_.ColSel(); }
  void SetColSel(int32_t col);

  // The first scrolling row and column shown. A row that can't be the top row (a fixed row,
  // no row, or one so far down that the window would show empty space below the last row) is
  // refused with 30009; LeftCol likewise with 30010.
  int32_t TopRow() const;
  void SetTopRow(int32_t row);
  int32_t LeftCol() const;
  void SetLeftCol(int32_t col);
  // True when some of the row is inside the window; raises 381 for no row.
  bool RowIsVisible(int32_t row) const;

  // The cell under the mouse pointer at its last move or click (the last row or column when
  // the pointer is beyond them).
  int32_t MouseRow() const { return mouse_row_; }
  int32_t MouseCol() const { return mouse_col_; }

  std::string Text() const { return model_.Text(); }
  void SetText(std::string text);
  std::string TextMatrix(int32_t row, int32_t col) const { return model_.TextMatrix(row, col); }
  void SetTextMatrix(int32_t row, int32_t col, std::string text);
  // The selected block: TAB between cells, CR between rows.
  std::string Clip() const { return model_.Clip(); }
  void SetClip(const std::string& clip);

  // Column width in twips; -1 sets the default width, 0 hides the column. Reading gives the
  // width in use (never -1).
  int32_t ColWidth(int32_t col) const;
  void SetColWidth(int32_t col, int32_t twips);
  int32_t RowHeight(int32_t row) const;
  void SetRowHeight(int32_t row, int32_t twips);
  int16_t ColAlignment(int32_t col) const { return model_.ColAlignment(col); }
  void SetColAlignment(int32_t col, int16_t alignment);

  // Formatting of the current cell. CellBackColor is an OLE colour; 0 is the default colour.
  int32_t CellBackColor() const { return model_.CellFormat().back_color; }
  void SetCellBackColor(int32_t color);
  bool CellFontBold() const;
  void SetCellFontBold(bool bold);
  bool CellFontItalic() const;
  void SetCellFontItalic(bool italic);
  bool CellFontUnderline() const;
  void SetCellFontUnderline(bool underline);
  bool CellFontStrikeThrough() const;
  void SetCellFontStrikeThrough(bool strikethrough);
  std::string CellFontName() const;
  void SetCellFontName(const std::string& name);
  float CellFontSize() const;
  void SetCellFontSize(float points);

  // The current cell's rectangle in twips, relative to the grid's top-left corner. Reading one
  // scrolls the current cell into view first, as the control did.
  int32_t CellLeft();
  int32_t CellTop();
  int32_t CellWidth();
  int32_t CellHeight();

  QFont Font() const;
  void SetFont(const QFont& font);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Assigning Sort sorts rows (FlexGridModel::Sort).
  void SetSort(int32_t kind);
  // A row of TAB-separated cells, appended or inserted before row `index`.
  void AddItem(const std::string& item, std::optional<int32_t> index = std::nullopt);
  void RemoveItem(int32_t index);
  void Clear();

  // False stops painting until it is set back to True.
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool redraw);

 Q_SIGNALS:
  // The control's events, under their names. MouseUp comes before Click; a double click
  // gives DblClick and no second Click. Buttons and shift state use VB's codes (1 left,
  // 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt); x and y are twips. KeyPress carries the
  // character's Windows-1252 code.
  void Click();
  void DblClick();
  void KeyPress(int key_ascii);
  void MouseUp(int button, int shift, float x, float y);
  void GotFocus();
  void LeaveCell();
  void SelChange();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // What SelChange compares.
  struct SelectionState {
    int32_t row, col, row_sel, col_sel;
    bool operator==(const SelectionState&) const = default;
  };
  SelectionState CurrentSelection() const;
  // Moves the current cell and the selection at once, raising LeaveCell and SelChange.
  void Select(int32_t row, int32_t col, int32_t row_sel, int32_t col_sel);
  void SelectionChanged(const SelectionState& before);
  // Repaints unless Redraw is off; `layout` also recomputes the scroll bars.
  void Refresh(bool layout);

  // Geometry, in pixels of the viewport (flex_grid_layout.cpp).
  int RowHeightPx(int32_t row) const;
  int ColWidthPx(int32_t col) const;
  // The height of a row whose RowHeight is -1, measured from the grid's font.
  int32_t DefaultRowHeightTwips() const { return default_row_height_twips_; }
  void MeasureDefaultRowHeight();
  int FixedHeightPx() const;
  int FixedWidthPx() const;
  // The part of the window that shows cells: inside the frame, less the scroll bars that the
  // cells make necessary. Computed, so that it holds before the widget is first shown.
  QSize DataAreaSize() const;
  bool RowsExceed(int height) const;
  bool ColsExceed(int width) const;
  int32_t MaxTopRow() const;
  int32_t MaxLeftCol() const;
  int RowTopPx(int32_t row) const;
  int ColLeftPx(int32_t col) const;
  // The cell at `pos`; false when `pos` is beyond the last row or column (the indexes are then
  // the last ones). Both are -1 when the grid has no cells.
  bool CellAt(QPoint pos, int32_t* row, int32_t* col) const;
  void EnsureCellVisible(int32_t row, int32_t col);
  // Raises 30009/30010 when there is no current cell, else scrolls it into view.
  void CheckCurrentCell();
  void UpdateScrollBars();

  // Drawing (flex_grid_paint.cpp).
  void PaintCell(QPainter& painter, int32_t row, int32_t col, const QRect& rect,
                 const FlexBlock& selection, bool block_selected) const;

  // Input helpers (flex_grid_input.cpp).
  void TrackMouse(QPoint pos);
  void MoveByKey(int key, bool extend);

  FlexGridModel model_;
  int32_t top_row_ = 1;
  int32_t left_col_ = 1;
  int32_t mouse_row_ = 0;
  int32_t mouse_col_ = 0;
  int32_t default_row_height_twips_ = 240;
  std::string tag_;
  bool redraw_ = true;
  bool dragging_ = false;
  bool after_double_click_ = false;
  bool syncing_scroll_bars_ = false;
};

}  // namespace platform::ui
