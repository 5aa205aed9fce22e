/*
 * Tests of FlexGrid, driven through its property calls and through mouse and key events sent
 * straight to the widget, on a grid that is never shown. The fixture fixes row height and column
 * widths so that each test can work out pixel and twip positions from `row_px_` and `frame_`.
 * `Record` must be called before the actions whose events a test compares, and it records into
 * `events_` in the order the grid raises them. `ErrorOf` turns a failing call into its VB error
 * number, so that a refusal can be checked by value.
 */
#include "platform/ui/flex_grid.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QScrollBar>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/flex_grid_errors.h"
#include "platform/vb/error.h"

namespace platform::ui {
namespace {

// A list grid of 100 data rows below one fixed row, three columns, sized so that exactly ten
// data rows fit below the header. Never shown: everything must work on a hidden grid.
class FlexGridTest : public testing::Test {
 protected:
  void SetUp() override {
    grid_.SetRows(101);
    grid_.SetCols(3);
    grid_.SetColWidth(0, 900);   // 60 pixels
    grid_.SetColWidth(1, 1500);  // 100 pixels
    // Every row has the height of the fixed row, so one pixel height serves all the position
    // arithmetic below.
    row_px_ = grid_.RowHeight(0) / kTwipsPerPixel;
    frame_ = grid_.frameWidth();
    // The height is two frames plus eleven rows: the header and exactly ten data rows.
    grid_.resize(400, 2 * frame_ + 11 * row_px_);
    // Column 0 holds each data row's own number, so a row can be recognised after scrolling or
    // sorting.
    for (int32_t r = 1; r < grid_.Rows(); ++r) grid_.SetTextMatrix(r, 0, std::to_string(r));
  }

  // Records the grid's events in the order they come.
  void Record() {
    // Each lambda appends one name; MouseUp also records the button and KeyPress the key code,
    // since tests compare those.
    QObject::connect(&grid_, &FlexGrid::Click, [this] { events_.push_back("Click"); });
    QObject::connect(&grid_, &FlexGrid::DblClick, [this] { events_.push_back("DblClick"); });
    QObject::connect(&grid_, &FlexGrid::LeaveCell, [this] { events_.push_back("LeaveCell"); });
    QObject::connect(&grid_, &FlexGrid::SelChange, [this] { events_.push_back("SelChange"); });
    QObject::connect(&grid_, &FlexGrid::MouseUp, [this](int button, int, float, float) {
      events_.push_back("MouseUp " + std::to_string(button));
    });
    QObject::connect(&grid_, &FlexGrid::KeyPress,
                     [this](int key) { events_.push_back("KeyPress " + std::to_string(key)); });
  }

  // The middle of cell (row, col) in viewport coordinates, with TopRow 1 and LeftCol 1.
  QPoint CellCenter(int32_t row, int32_t col) const {
    // The left edges follow the fixture's widths: column 0 is 60 pixels wide, so column 1 starts
    // at 60, and column 1 is 100, so column 2 starts at 160. The point lies 10 pixels inside the
    // cell.
    const int lefts[] = {0, 60, 160};
    return QPoint(lefts[col] + 10, row * row_px_ + row_px_ / 2);
  }

  void Mouse(QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The left button changes with presses and releases and is held during moves.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The position is in viewport coordinates, so the event goes to the viewport and its global
    // position is mapped from there.
    QMouseEvent event(type, pos, grid_.viewport()->mapToGlobal(pos), button, held, modifiers);
    QCoreApplication::sendEvent(grid_.viewport(), &event);
  }

  void Key(int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Keys go to the grid itself, not to its viewport.
    QCoreApplication::sendEvent(&grid_, &event);
  }

  FlexGrid grid_;
  int row_px_ = 0;
  int frame_ = 0;
  std::vector<std::string> events_;
};

// Returns 0 when the action throws nothing; exceptions other than VbError pass through to the
// test.
int32_t ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const vb::VbError& error) {
    return error.Number();
  }
  return 0;
}

TEST_F(FlexGridTest, ColWidthIsKeptInTwips) {
  EXPECT_EQ(grid_.ColWidth(1), 1500);
  // Column 2 was never set, so it keeps the default width.
  EXPECT_EQ(grid_.ColWidth(2), kDefaultColWidthTwips);
  grid_.SetCol(1);
  EXPECT_EQ(grid_.CellWidth(), 1500);

  // Widths that are no whole pixel are kept as set; the cell shows the nearest pixel.
  grid_.SetColWidth(1, 1000);
  EXPECT_EQ(grid_.ColWidth(1), 1000);
  // 1000 twips are 66.7 pixels at 15 twips a pixel; the cell shows 67 pixels, read back as 67 *
  // kTwipsPerPixel.
  EXPECT_EQ(grid_.CellWidth(), 67 * kTwipsPerPixel);

  // A width of 0 hides the column, and -1 puts the default width back.
  grid_.SetColWidth(1, 0);
  EXPECT_EQ(grid_.CellWidth(), 0);
  grid_.SetColWidth(1, -1);
  EXPECT_EQ(grid_.ColWidth(1), kDefaultColWidthTwips);
  // The grid has columns 0 to 2, so 3 is out of range.
  EXPECT_EQ(ErrorOf([&] { grid_.ColWidth(3); }), kFlexErrBadIndex);
}

TEST_F(FlexGridTest, TopRowRefusesRowsThatCantBeTheTopRow) {
  EXPECT_EQ(grid_.TopRow(), 1);
  // With 100 data rows and ten of them in view, the last possible top row is 100 - 10 + 1 = 91.
  grid_.SetTopRow(91);  // rows 91 to 100 fill the window
  EXPECT_EQ(grid_.TopRow(), 91);
  // The vertical scroll bar counts rows, so its value equals TopRow.
  EXPECT_EQ(grid_.verticalScrollBar()->value(), 91);

  // Row 0 is fixed and cannot scroll; rows 92 and above would leave empty space below the last
  // row, and 101 does not exist.
  for (int32_t refused : {0, 92, 100, 101}) {
    EXPECT_EQ(ErrorOf([&] { grid_.SetTopRow(refused); }), kFlexErrBadRowValue) << refused;
  }
  EXPECT_EQ(grid_.TopRow(), 91);

  // The program's way to scroll a row to the top: try it, then the rows above it.
  int32_t row = 97;
  while (ErrorOf([&] { grid_.SetTopRow(row); }) == kFlexErrBadRowValue) --row;
  EXPECT_EQ(row, 91);
  // Rows 91 to 100 are in view, and the fixed row 0 is always visible.
  EXPECT_TRUE(grid_.RowIsVisible(100));
  EXPECT_FALSE(grid_.RowIsVisible(90));
  EXPECT_TRUE(grid_.RowIsVisible(0));
}

TEST_F(FlexGridTest, ShownGridLaysOutItsScrollBarsAsComputedWhileHidden) {
  grid_.SetTopRow(91);
  grid_.show();
  QCoreApplication::processEvents();
  // The viewport holds the header and ten data rows; the frame lies outside it.
  EXPECT_EQ(grid_.viewport()->height(), 11 * row_px_);
  EXPECT_TRUE(grid_.verticalScrollBar()->isVisible());
  // All columns fit in the width, so only the vertical bar is needed.
  EXPECT_FALSE(grid_.horizontalScrollBar()->isVisible());
  // The bar's maximum is the last possible top row, as worked out while the grid was hidden.
  EXPECT_EQ(grid_.verticalScrollBar()->maximum(), 91);
  EXPECT_EQ(grid_.TopRow(), 91);
}

TEST_F(FlexGridTest, TopRowFollowsTheScrollBarAndStaysWithinTheRows) {
  // Moving the bar moves TopRow: rows 20 to 29 are then in view.
  grid_.verticalScrollBar()->setValue(20);
  EXPECT_EQ(grid_.TopRow(), 20);
  EXPECT_FALSE(grid_.RowIsVisible(19));
  EXPECT_TRUE(grid_.RowIsVisible(29));
  EXPECT_FALSE(grid_.RowIsVisible(30));

  grid_.SetTopRow(80);
  // Shrinking to 49 data rows pulls TopRow 80 back to the last possible top row, 49 - 10 + 1 = 40.
  grid_.SetRows(50);
  EXPECT_EQ(grid_.TopRow(), 40);

  // When every row fits, only the first data row can be the top row.
  grid_.SetRows(5);
  EXPECT_EQ(grid_.TopRow(), 1);
  EXPECT_EQ(ErrorOf([&] { grid_.SetTopRow(2); }), kFlexErrBadRowValue);
  // After SetRows(5) the rows are 0 to 4.
  EXPECT_EQ(ErrorOf([&] { grid_.RowIsVisible(5); }), kFlexErrBadIndex);
}

TEST_F(FlexGridTest, CellRectangleIsInTwipsAndScrollsTheCellIntoView) {
  grid_.SetRow(50);
  grid_.SetCol(2);
  EXPECT_EQ(grid_.TopRow(), 1);  // setting Row doesn't scroll
  // Reading CellTop scrolls row 50 just into view at the bottom, so the top row becomes 50 - 10 +
  // 1 = 41 and the cell lies ten rows below the viewport's top. The frame is part of the offset.
  EXPECT_EQ(grid_.CellTop(), (frame_ + 10 * row_px_) * kTwipsPerPixel);
  EXPECT_EQ(grid_.TopRow(), 41);
  // Column 2 starts 160 pixels in, after columns 0 and 1.
  EXPECT_EQ(grid_.CellLeft(), (frame_ + 160) * kTwipsPerPixel);
  EXPECT_EQ(grid_.CellHeight(), row_px_ * kTwipsPerPixel);

  grid_.SetRow(5);
  // Row 5 lies above the window, so it scrolls to the top, one header row below the frame.
  EXPECT_EQ(grid_.CellTop(), (frame_ + row_px_) * kTwipsPerPixel);
  EXPECT_EQ(grid_.TopRow(), 5);

  grid_.SetRow(0);  // a fixed row stays where it is
  EXPECT_EQ(grid_.CellTop(), frame_ * kTwipsPerPixel);
  EXPECT_EQ(grid_.TopRow(), 5);
}

TEST_F(FlexGridTest, CellFormattingActsOnTheCurrentCellOnly) {
  EXPECT_EQ(grid_.CellBackColor(), 0);
  EXPECT_FALSE(grid_.CellFontBold());

  grid_.SetRow(1);
  grid_.SetCol(1);
  // The selected block spans rows 1 to 3 and columns 1 to 2, but the format and text calls below
  // touch only the current cell (1, 1).
  grid_.SetRowSel(3);
  grid_.SetColSel(2);
  grid_.SetCellBackColor(0x0000FF);
  grid_.SetCellFontBold(true);
  grid_.SetCellFontSize(12);
  grid_.SetText("only here");

  EXPECT_EQ(grid_.CellBackColor(), 0x0000FF);
  EXPECT_TRUE(grid_.CellFontBold());
  EXPECT_EQ(grid_.CellFontSize(), 12);
  grid_.SetRow(2);
  // Row 2 lies inside the block but was not formatted.
  EXPECT_EQ(grid_.CellBackColor(), 0);
  EXPECT_FALSE(grid_.CellFontBold());
  EXPECT_EQ(grid_.TextMatrix(2, 1), "");
  EXPECT_EQ(grid_.TextMatrix(1, 1), "only here");
}

TEST_F(FlexGridTest, CellFontFollowsTheGridFontUntilSet) {
  QFont font = grid_.Font();
  font.setFamily("DejaVu Sans");
  font.setItalic(true);
  grid_.SetFont(font);
  // No cell font was set yet, so the cell reports the grid font.
  EXPECT_TRUE(grid_.CellFontItalic());
  EXPECT_EQ(grid_.CellFontName(), grid_.Font().family().toStdString());

  grid_.SetCellFontItalic(false);
  grid_.SetCellFontName("Courier");
  grid_.SetCellFontUnderline(true);
  grid_.SetCellFontStrikeThrough(true);
  EXPECT_FALSE(grid_.CellFontItalic());
  EXPECT_EQ(grid_.CellFontName(), "Courier");
  EXPECT_TRUE(grid_.CellFontUnderline());
  EXPECT_TRUE(grid_.CellFontStrikeThrough());
  // A font size of 0 is refused.
  EXPECT_EQ(ErrorOf([&] { grid_.SetCellFontSize(0); }), kFlexErrBadValue);
}

TEST_F(FlexGridTest, PaintsCellColoursAndTheSelectedBlock) {
  grid_.SetRow(2);
  grid_.SetCol(2);
  grid_.SetCellBackColor(0x0000FF);  // red, as OLE colours put blue in the high byte
  grid_.SetRow(1);
  grid_.SetCol(1);
  grid_.SetRowSel(3);

  // grab() renders the hidden widget. Its image includes the frame, so viewport points are shifted
  // by frame_ in both directions.
  const QImage image = grid_.grab().toImage();
  auto pixel = [&](int32_t row, int32_t col) {
    return QColor(image.pixel(CellCenter(row, col) + QPoint(frame_, frame_)));
  };
  EXPECT_EQ(pixel(2, 2), QColor(Qt::red));
  // (3, 1) lies in the selected block of rows 1 to 3 in column 1.
  EXPECT_EQ(pixel(3, 1), grid_.palette().color(QPalette::Highlight));
  // (1, 2) lies outside the block, which spans column 1 only, so it keeps the base colour.
  EXPECT_EQ(pixel(1, 2), grid_.palette().color(QPalette::Base));
}

TEST_F(FlexGridTest, ChangingTheCurrentCellRaisesLeaveCellThenSelChange) {
  Record();
  grid_.SetRow(3);
  grid_.SetRow(3);
  grid_.SetRowSel(5);
  grid_.SetCol(2);
  // Moving the current cell raises LeaveCell before SelChange; changing only the selection extent
  // raises SelChange without LeaveCell.
  EXPECT_EQ(events_, (std::vector<std::string>{"LeaveCell", "SelChange", "SelChange", "LeaveCell",
                                               "SelChange"}));
  // A refused row raises no event, so the count stays at 5.
  EXPECT_EQ(ErrorOf([&] { grid_.SetRow(101); }), kFlexErrBadRowValue);
  EXPECT_EQ(events_.size(), 5u);
}

TEST_F(FlexGridTest, ClickMovesTheCurrentCellAndRaisesMouseUpBeforeClick) {
  Record();
  Mouse(QEvent::MouseButtonPress, CellCenter(4, 2));
  Mouse(QEvent::MouseButtonRelease, CellCenter(4, 2));
  EXPECT_EQ(grid_.Row(), 4);
  EXPECT_EQ(grid_.Col(), 2);
  EXPECT_EQ(grid_.MouseRow(), 4);
  EXPECT_EQ(grid_.MouseCol(), 2);
  // Button 1 is the left button. The press moves the current cell (LeaveCell, SelChange), and the
  // release raises MouseUp and then Click.
  EXPECT_EQ(events_, (std::vector<std::string>{"LeaveCell", "SelChange", "MouseUp 1", "Click"}));

  // A double click: the second press is the DblClick, and its release gives no Click.
  events_.clear();
  Mouse(QEvent::MouseButtonPress, CellCenter(4, 2));
  Mouse(QEvent::MouseButtonRelease, CellCenter(4, 2));
  Mouse(QEvent::MouseButtonDblClick, CellCenter(4, 2));
  Mouse(QEvent::MouseButtonRelease, CellCenter(4, 2));
  EXPECT_EQ(events_, (std::vector<std::string>{"MouseUp 1", "Click", "DblClick", "MouseUp 1"}));
}

TEST_F(FlexGridTest, ClickOnTheHeaderSelectsTheColumnAndSetsMouseRowZero) {
  Mouse(QEvent::MouseButtonPress, CellCenter(0, 2));
  // A click on the fixed row selects the whole column of data rows, 1 to 100, and does not make
  // row 0 current.
  Mouse(QEvent::MouseButtonRelease, CellCenter(0, 2));
  EXPECT_EQ(grid_.MouseRow(), 0);
  EXPECT_EQ(grid_.MouseCol(), 2);
  EXPECT_EQ(grid_.Row(), 1);
  EXPECT_EQ(grid_.RowSel(), 100);
  EXPECT_EQ(grid_.Col(), 2);
  EXPECT_EQ(grid_.ColSel(), 2);
}

TEST_F(FlexGridTest, DraggingSelectsABlock) {
  Mouse(QEvent::MouseButtonPress, CellCenter(2, 1));
  Mouse(QEvent::MouseMove, CellCenter(5, 2));
  Mouse(QEvent::MouseButtonRelease, CellCenter(5, 2));
  // The current cell stays where the press was; the move sets only RowSel and ColSel.
  EXPECT_EQ(grid_.Row(), 2);
  EXPECT_EQ(grid_.Col(), 1);
  EXPECT_EQ(grid_.RowSel(), 5);
  EXPECT_EQ(grid_.ColSel(), 2);
}

TEST_F(FlexGridTest, KeysMoveTheCurrentCellAndCharactersArriveAsKeyPress) {
  Record();
  grid_.SetRow(10);
  grid_.SetTopRow(5);
  events_.clear();
  Key(Qt::Key_Down);
  // Row 11 is still inside rows 5 to 14, so no scroll.
  EXPECT_EQ(grid_.Row(), 11);
  EXPECT_EQ(grid_.TopRow(), 5);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid_.Row(), 15);
  // Row 15 lies one past the window, so the top row moves by one to 6 and row 15 becomes the last
  // row in view.
  EXPECT_EQ(grid_.TopRow(), 6);  // scrolled just enough

  events_.clear();
  Key(Qt::Key_A, "a");
  Key(Qt::Key_unknown, QString::fromUtf8("ä"));
  Key(Qt::Key_unknown, QString::fromUtf8("€"));
  Key(Qt::Key_Return, "\r");
  // Characters arrive as Windows-1252 codes: "ä" is 228 and "€" is 128; Return gives 13.
  EXPECT_EQ(events_, (std::vector<std::string>{"KeyPress 97", "KeyPress 228", "KeyPress 128",
                                               "KeyPress 13"}));
}

TEST_F(FlexGridTest, SortAddItemAndClipWorkThroughTheWidget) {
  // Only the fixed row is left; AddItem then appends rows, and a tab moves its text to the next
  // column.
  grid_.SetRows(1);
  grid_.AddItem("\tb");
  grid_.AddItem("\tc");
  // The index 1 inserts "a" above "b" instead of appending it.
  grid_.AddItem("\ta", 1);
  grid_.SetCol(1);
  // The sort keys on column 1, so the rows become c, b, a.
  grid_.SetSort(flexSortStringNoCaseDescending);
  grid_.SetRow(1);
  grid_.SetCol(1);
  grid_.SetRowSel(3);
  // Clip joins the rows of the selected block with a carriage return.
  EXPECT_EQ(grid_.Clip(), "c\rb\ra");
  grid_.RemoveItem(1);
  // RemoveItem leaves the fixed row and two data rows.
  EXPECT_EQ(grid_.Rows(), 3);
  grid_.Clear();
  // Clear empties the texts but keeps the rows.
  EXPECT_EQ(grid_.TextMatrix(1, 1), "");
}

}  // namespace
}  // namespace platform::ui
