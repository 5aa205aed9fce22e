/*
 * Drives the list form against a two-row IER table: a query fills the list grid, clicks on its
 * rows set the form's integer key, and a failing query is reported through the message box hook.
 * SetUp installs an answerer that collects each message text, so errors are checked through
 * meldungen_ instead of a dialog.
 */
#include "orvomaster/rawtools/forms/sql_list_form.h"

#include <gtest/gtest.h>

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

class SqlListFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis({"INSERT INTO IER (iernr, iername) VALUES (12, 'S0012')",
                  "INSERT INTO IER (iernr, iername) VALUES (13, 'S0013')"});
    // Each message box text is stored and answered with OK, so no dialog blocks the test; the
    // lambda holds this, which is why TearDown clears the answerer.
    ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return ui::vbOK;
    });
  }
  void TearDown() override { ui::SetMsgBoxAnswerer({}); }

  MeterBasis basis_;
  frmADO_MySQL_LastgangLaden form_;
  std::vector<std::string> meldungen_;
};

TEST_F(SqlListFormTest, ListsAQueryAndKeepsTheKeyOfTheRowClickedLast) {
  form_.ListeLaden(adobasis, "SELECT iernr, iername FROM IER ORDER BY iernr");
  ui::FlexGrid& grid = *form_.ListGrid;
  // The header row plus the two inserted rows gives 3.
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(0, 1), "iername");
  EXPECT_TRUE(meldungen_.empty());
  grid.SetRow(2);
  form_.ListGrid_Click();
  EXPECT_EQ(form_.KeyValue(), 13);
  grid.SetRow(0);
  // Row 0 is the header, so clicking it leaves the key taken from row 2.
  form_.ListGrid_Click();
  EXPECT_EQ(form_.KeyValue(), 13);
  // A key text that is no whole number leaves the key.
  for (const char* text : {"S0012", "12,5", "2147483648", ""}) {
    grid.SetTextMatrix(1, 0, text);
    grid.SetRow(1);
    form_.ListGrid_Click();
    EXPECT_EQ(form_.KeyValue(), 13) << text;
  }
  // The smallest 32-bit value is accepted, while 2147483648, one above the largest, was not.
  grid.SetTextMatrix(1, 0, "-2147483648");
  form_.ListGrid_Click();
  EXPECT_EQ(form_.KeyValue(), -2147483648);
  // Only the top-left cell's double click does something; the buttons do nothing.
  form_.ListGrid_DblClick(1, 1);
  form_.cmdneu->click();
  EXPECT_TRUE(form_.fraEdit->isHidden());
  EXPECT_EQ(grid.Rows(), 3);
  form_.resize(600, 400);
  form_.show();
  platform::ui::testing::SaveSnapshot(form_, "sql_list_form");
}

TEST_F(SqlListFormTest, AFailingQueryShowsItsErrorOnceAndTheLayoutKeepsTheEditGridShorter) {
  form_.ListeLaden(adobasis, "SELECT * FROM KeineTabelle");
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0], LetzterFehler);
  form_.resize(600, 400);
  form_.Form_Resize();
  // After Form_Resize the edit grid must stay shorter than the list frame by this fixed amount.
  EXPECT_EQ((form_.fraliste->height() - form_.EditGrid->height()) * 15, 1035);
}

}  // namespace
}  // namespace orvo
