#include "orvomaster/foundation/grid_editing.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>
#include <string>
#include <vector>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;
using testing::FillGrid;
using testing::GridCells;
using testing::GridTexts;

// A shown form holding a grid and its edit box; every column 60 pixels wide. Message boxes are
// answered by `answers_` (No when it runs out) and recorded with the grid's current row.
class GridEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    grid_ = new ui::FlexGrid(&form_);
    box_ = new QLineEdit(&form_);
    box_->hide();
    form_.resize(600, 400);
    grid_->setGeometry(30, 40, 400, 300);
    form_.show();
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string& title) {
      questions_.push_back({prompt, buttons, title, grid_->Row()});
      if (answers_.empty()) return ui::vbNo;
      const int answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    });
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer(nullptr);
    ResetFoundationState();
  }

  // The persons list of a search window: header row, six people.
  void FillPersons() {
    FillGrid(*grid_, {{"Name", "Ort"},
                      {"Anna", "Berlin"},
                      {"Bernd", "Aachen"},
                      {"Carla", "Bonn"},
                      {"Dieter", "Köln"},
                      {"Emil", "Bremen"},
                      {"Frida", "Essen"}});
    grid_->SetFixedRows(1);
    for (int32_t c = 0; c < grid_->Cols(); ++c) grid_->SetColWidth(c, 900);
  }

  // Moves the mouse over the header cell of column `col` (row `row`), as before a double click.
  void PointAt(int32_t row, int32_t col) {
    const int row_px = grid_->RowHeight(0) / ui::kTwipsPerPixel;
    const QPoint pos(col * 60 + 10, row * row_px + row_px / 2);
    QMouseEvent event(QEvent::MouseMove, pos, grid_->viewport()->mapToGlobal(pos), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid_->viewport(), &event);
  }

  std::vector<std::string> Column(int32_t col) const {
    std::vector<std::string> texts;
    for (int32_t r = 0; r < grid_->Rows(); ++r) texts.push_back(grid_->TextMatrix(r, col));
    return texts;
  }

  struct Question {
    std::string prompt;
    int buttons;
    std::string title;
    int32_t row;
  };

  QWidget form_;
  ui::FlexGrid* grid_ = nullptr;
  QLineEdit* box_ = nullptr;
  std::vector<int> answers_;
  std::vector<Question> questions_;
};

TEST_F(GridEditingTest, ZeileMarkierenSelectsTheWholeRow) {
  FillPersons();
  grid_->SetRow(3);
  grid_->SetCol(1);
  FlexGridZeileMarkieren(*grid_, -1);
  EXPECT_EQ(grid_->Row(), 3);
  EXPECT_EQ(grid_->RowSel(), 3);
  EXPECT_EQ(grid_->Col(), 0);
  EXPECT_EQ(grid_->ColSel(), 1);

  FlexGridZeileMarkieren(*grid_, 0);
  EXPECT_EQ(grid_->Row(), 0);
  EXPECT_EQ(grid_->RowSel(), 0);
  EXPECT_EQ(grid_->ColSel(), 1);
}

TEST_F(GridEditingTest, TopRowSetzenClimbsToARowTheGridCanShowAtTheTop) {
  grid_->SetRows(101);
  grid_->SetCols(3);
  const int row_px = grid_->RowHeight(0) / ui::kTwipsPerPixel;
  grid_->resize(300, 2 * grid_->frameWidth() + 11 * row_px);  // header and ten data rows

  int32_t row = 100;
  FlexGridTopRowSetzen(*grid_, row);
  EXPECT_EQ(row, 91);  // the last ten rows fill the window
  EXPECT_EQ(grid_->TopRow(), 91);
  EXPECT_FALSE(LetzterFehler.empty());  // the last refusal

  LetzterFehler.clear();
  row = 0;
  FlexGridTopRowSetzen(*grid_, row);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(grid_->TopRow(), 91);
  EXPECT_EQ(LetzterFehler, "");
}

TEST_F(GridEditingTest, SuchenStartRowsCaseAndHiddenColumns) {
  struct Case {
    std::string text;
    int16_t exact;
    int32_t column;
    bool continued;
    int32_t current_row;
    int32_t found;  // -1: nothing found
  };
  const Case cases[] = {
      {"B", 0, -1, false, 4, 2},      // one letter, fresh search: from row 2 on (not "Berlin")
      {"B", 0, -1, true, 3, 5},       // continued: after the current row
      {"Bo", 0, -1, false, 1, 3},     // longer text: after the current row
      {"bonn", 0, -1, false, 1, 3},   // case ignored
      {"bonn", 1, -1, false, 1, -1},  // exact
      {"Essen", 0, 0, false, 1, -1},  // only the name column
      {"köln", 0, 1, false, 1, 4},    // umlauts ignore case too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FillPersons();
    questions_.clear();
    grid_->SetRow(c.current_row);
    int16_t exact = c.exact;
    FlexGridSuchen(*grid_, c.text, exact, c.column, c.continued);
    if (c.found >= 0) {
      EXPECT_EQ(grid_->Row(), c.found);
      EXPECT_EQ(grid_->ColSel(), 1);
      EXPECT_TRUE(questions_.empty());
    } else {
      EXPECT_EQ(questions_.size(), 1u);
    }
  }

  FillPersons();
  grid_->SetColWidth(1, 1);  // hidden columns never match
  grid_->SetRow(1);
  int16_t exact = 0;
  FlexGridSuchen(*grid_, "Bonn", exact, -1, false);
  EXPECT_EQ(questions_.size(), 1u);
}

TEST_F(GridEditingTest, SuchenAsksAndStartsAgainFromTheTop) {
  FillPersons();
  grid_->SetRow(5);
  answers_ = {ui::vbYes};
  int16_t exact = 0;
  FlexGridSuchen(*grid_, "Anna", exact, -1, true);

  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].prompt,
            "Keinen weiteren Eintrag mit >Anna< gefunden. \r"
            "Möchten Sie am Anfang mit der Suche beginnen?");
  EXPECT_EQ(questions_[0].buttons, ui::vbYesNo);
  EXPECT_EQ(questions_[0].title, "Suchen");
  EXPECT_EQ(questions_[0].row, 4);  // from row 4 or more it steps up one row before asking
  EXPECT_EQ(grid_->Row(), 1);
  EXPECT_EQ(grid_->RowSel(), 1);

  // Nothing found near the top: the row stays, and No ends the search.
  questions_.clear();
  grid_->SetRow(2);
  FlexGridSuchen(*grid_, "Zürich", exact, -1, true);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].row, 2);
  EXPECT_EQ(grid_->Row(), 2);
}

TEST_F(GridEditingTest, SuchenEndsWhenTheSearchFromTheTopFindsNothing) {
  FillPersons();
  grid_->SetRow(3);
  answers_ = {ui::vbYes, ui::vbYes, ui::vbYes};  // an unattended box always says Yes
  int16_t exact = 0;
  FlexGridSuchen(*grid_, "Zürich", exact, -1, true);
  EXPECT_EQ(questions_.size(), 1u);
}

TEST_F(GridEditingTest, SortierenAlternatesPerColumn) {
  FillGrid(*grid_, {{"", "Name", "Ort"}, {"1", "b", "Y"}, {"2", "A", "Z"}, {"3", "c", "X"}});
  grid_->SetFixedRows(1);
  grid_->SetFixedCols(1);
  for (int32_t c = 0; c < 3; ++c) grid_->SetColWidth(c, 900);
  int32_t last_column = -1;

  PointAt(0, 1);
  FlexGridSortieren(*grid_, last_column, 5, 6);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Name", "A", "b", "c"}));
  EXPECT_EQ(last_column, 1);
  EXPECT_EQ(grid_->Tag(), "5");
  EXPECT_EQ(grid_->Row(), 0);
  EXPECT_EQ(grid_->Col(), 0);

  FlexGridSortieren(*grid_, last_column, 5, 6);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Name", "c", "b", "A"}));
  FlexGridSortieren(*grid_, last_column, 5, 6);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Name", "A", "b", "c"}));

  // Another column starts ascending again, even after a descending sort.
  FlexGridSortieren(*grid_, last_column, 5, 6);
  PointAt(0, 2);
  FlexGridSortieren(*grid_, last_column, 5, 6);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Ort", "X", "Y", "Z"}));
  EXPECT_EQ(last_column, 2);

  // A fixed column or a data row sorts nothing.
  const GridTexts before = GridCells(*grid_);
  PointAt(0, 0);
  FlexGridSortieren(*grid_, last_column, 5, 6);
  PointAt(2, 1);
  FlexGridSortieren(*grid_, last_column, 5, 6);
  EXPECT_EQ(GridCells(*grid_), before);
  EXPECT_EQ(last_column, 2);
  EXPECT_TRUE(grid_->Redraw());
}

TEST_F(GridEditingTest, EditKeyPressStartsFromTheKeyOrFromTheCell) {
  FillPersons();
  grid_->SetRow(2);
  grid_->SetCol(1);

  int16_t key = 'x';
  FlexGridEditKeyPress(*grid_, *box_, key, "");
  EXPECT_EQ(box_->text().toStdString(), "x");
  EXPECT_EQ(box_->cursorPosition(), 1);
  EXPECT_TRUE(box_->isVisible());
  EXPECT_EQ(box_->pos(), grid_->pos() + QPoint(grid_->CellLeft() / ui::kTwipsPerPixel,
                                               grid_->CellTop() / ui::kTwipsPerPixel));

  key = 13;  // Enter and double click keep the cell's text, cursor at its end
  FlexGridEditKeyPress(*grid_, *box_, key, ";1;");
  EXPECT_EQ(box_->text().toStdString(), "Aachen");
  EXPECT_EQ(box_->cursorPosition(), 6);
  EXPECT_EQ(key, 13);

  // A column missing from the list cannot be edited.
  box_->hide();
  box_->clear();
  key = 'y';
  FlexGridEditKeyPress(*grid_, *box_, key, ";0;2;");
  EXPECT_TRUE(box_->isHidden());
  EXPECT_EQ(box_->text().toStdString(), "");
}

TEST_F(GridEditingTest, EditKeyDownMovesAndAppends) {
  FillPersons();
  const int32_t rows = grid_->Rows();
  grid_->SetRow(5);
  grid_->SetCol(1);
  int16_t key = 13;
  FlexGridEditKeyDown(*grid_, *box_, key, 0, "");
  EXPECT_EQ(grid_->Row(), 6);
  EXPECT_EQ(grid_->Rows(), rows + 1);  // Enter reached the last cell of the last row

  key = 40;  // Down never appends
  FlexGridEditKeyDown(*grid_, *box_, key, 0, "");
  FlexGridEditKeyDown(*grid_, *box_, key, 0, "");
  EXPECT_EQ(grid_->Row(), rows);
  EXPECT_EQ(grid_->Rows(), rows + 1);

  key = 38;
  grid_->SetRow(2);
  FlexGridEditKeyDown(*grid_, *box_, key, 0, "");
  FlexGridEditKeyDown(*grid_, *box_, key, 0, "");
  EXPECT_EQ(grid_->Row(), 1);  // not into the fixed row

  key = 'x';
  FlexGridEditKeyPress(*grid_, *box_, key, "");
  key = 27;
  FlexGridEditKeyDown(*grid_, *box_, key, 0, "");
  EXPECT_TRUE(box_->isHidden());
  EXPECT_EQ(grid_->TextMatrix(1, 1), "Berlin");

  // A column outside the list ignores the keys.
  key = 40;
  FlexGridEditKeyDown(*grid_, *box_, key, 0, ";0;");
  EXPECT_EQ(grid_->Row(), 1);
}

TEST_F(GridEditingTest, EditBoxPositionierenFollowsTheCurrentCell) {
  FillPersons();
  grid_->SetRow(1);
  grid_->SetCol(0);
  int16_t key = 13;
  FlexGridEditKeyPress(*grid_, *box_, key, "");
  grid_->SetRow(3);
  grid_->SetCol(1);
  FlexGridEditBoxPositionieren(*box_, *grid_);
  EXPECT_EQ(box_->geometry(), QRect(grid_->pos() + QPoint(grid_->CellLeft() / ui::kTwipsPerPixel,
                                                          grid_->CellTop() / ui::kTwipsPerPixel),
                                    QSize(grid_->CellWidth() / ui::kTwipsPerPixel,
                                          grid_->CellHeight() / ui::kTwipsPerPixel)));
}

TEST_F(GridEditingTest, ZeileFaerbenColoursTheDataCellsOfOneRow) {
  FillGrid(*grid_, {{"", "a", "b", "c"}, {"1", "", "", ""}, {"2", "", "", ""}});
  grid_->SetFixedCols(1);
  auto colours = [this](int32_t row) {
    std::vector<int32_t> out;
    const int32_t row_before = grid_->Row();
    for (int32_t c = 0; c < grid_->Cols(); ++c) {
      grid_->SetRow(row);
      grid_->SetCol(c);
      out.push_back(grid_->CellBackColor());
    }
    grid_->SetRow(row_before);
    return out;
  };

  grid_->SetRow(1);
  FlexGridZeileFaerben(*grid_, 255, 2);
  EXPECT_EQ(grid_->Row(), 1);
  EXPECT_EQ(grid_->Col(), 3);
  EXPECT_EQ(colours(2), (std::vector<int32_t>{0, 255, 255, 255}));

  // -1 and a row beyond the last colour the current row.
  FlexGridZeileFaerben(*grid_, 99, -1);
  EXPECT_EQ(colours(1), (std::vector<int32_t>{0, 99, 99, 99}));
  FlexGridZeileFaerben(*grid_, 77, 3);
  EXPECT_EQ(colours(1), (std::vector<int32_t>{0, 77, 77, 77}));

  // A row whose first data cell has the colour already is left as it is.
  grid_->SetRow(2);
  grid_->SetCol(2);
  grid_->SetCellBackColor(0);
  FlexGridZeileFaerben(*grid_, 255, 2);
  EXPECT_EQ(colours(2), (std::vector<int32_t>{0, 255, 0, 255}));
}

TEST_F(GridEditingTest, SpalteSummierenAddsTheNumericCells) {
  FillGrid(*grid_, {{"Wert"}, {"1,5"}, {""}, {"x"}, {"2"}});
  EXPECT_EQ(FlexGridSpalteSummieren(*grid_, 1, 4, 0, -1), vb::Variant(3.5));
  EXPECT_EQ(grid_->Rows(), 5);

  // A sum row beyond the last row appends rows first.
  EXPECT_EQ(FlexGridSpalteSummieren(*grid_, 1, 4, 0, 7), vb::Variant(3.5));
  EXPECT_EQ(grid_->Rows(), 8);
  EXPECT_EQ(grid_->TextMatrix(7, 0), "3,50");

  FillGrid(*grid_, {{"Wert"}, {"0,25"}, {"0,25"}, {""}});
  EXPECT_EQ(FlexGridSpalteSummieren(*grid_, 1, 2, 0, 3), vb::Variant(0.5));
  EXPECT_EQ(grid_->TextMatrix(3, 0), ",50");  // no digit before the comma

  // No numeric cell: Empty, and the sum cell shows nothing.
  FillGrid(*grid_, {{"Wert"}, {"x"}, {"9"}});
  EXPECT_TRUE(FlexGridSpalteSummieren(*grid_, 1, 1, 0, 2).IsEmpty());
  EXPECT_EQ(grid_->TextMatrix(2, 0), "");

  FillGrid(*grid_, {{"5"}});
  EXPECT_TRUE(FlexGridSpalteSummieren(*grid_, 0, 0, 0, -1).IsEmpty());
  EXPECT_EQ(LetzterFehler, "");

  // A column the grid does not have: Empty, with the grid's error text.
  FillGrid(*grid_, {{"Wert"}, {"1"}});
  EXPECT_TRUE(FlexGridSpalteSummieren(*grid_, 1, 1, 4, -1).IsEmpty());
  EXPECT_FALSE(LetzterFehler.empty());
}

TEST_F(GridEditingTest, InZwischenablageCopiesTheWholeGrid) {
  FillGrid(*grid_, {{"Nr", "Name"}, {"1", "Zähler"}, {"2", "Pumpe"}});
  grid_->SetRow(1);
  FlexGridInZwischenablage(*grid_);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Nr\tName\r1\tZähler\r2\tPumpe");
  EXPECT_EQ(grid_->Row(), 0);
  EXPECT_EQ(grid_->Col(), 0);
  EXPECT_EQ(grid_->RowSel(), 2);
  EXPECT_EQ(grid_->ColSel(), 1);
}

}  // namespace
}  // namespace orvo
