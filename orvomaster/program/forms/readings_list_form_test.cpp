/*
 * Checks the readings list form against a MeterBasis holding one collector, IER number 12 named
 * 'S0012'. SetUp makes every message box answer OK so that no dialog waits for input, and TearDown
 * removes that answerer again. The tests cover the load at the first showing, the stored position
 * on close, both cases of the double click, an empty result and a form too low for its layout.
 */
#include "orvomaster/program/forms/readings_list_form.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

class ReadingsListFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis({"INSERT INTO IER (iernr, iername) VALUES (12, 'S0012')"});
    ui::SetMsgBoxAnswerer([](const std::string&, int, const std::string&) { return ui::vbOK; });
  }
  void TearDown() override { ui::SetMsgBoxAnswerer({}); }

  MeterBasis basis_;
};

TEST_F(ReadingsListFormTest, TheFirstShowingLoadsTheFormAndClosingStoresItsPosition) {
  AktMySQLTreiber.clear();
  frmZaehlerstaendeAusRohdaten form;
  form.show();
  // show() triggers showEvent, which runs Form_Load, and that sets the driver name.
  EXPECT_EQ(AktMySQLTreiber, "MySQL ODBC 5.1 Driver");
  // The size of the edit pane, as no position was stored.
  EXPECT_NEAR(form.width(), form.fraEdit->width() + 100 / 15, 1);
  form.ListeLaden("SELECT iernr, iername FROM IER WHERE iername = ?",
                  {platform::vb::Variant("S0012")});
  EXPECT_EQ(form.ListGrid->TextMatrix(1, 1), "S0012");
  EXPECT_EQ(form.ListGrid->Row(), 1);
  EXPECT_FALSE(form.Text2->isHidden());
  EXPECT_FALSE(form.Frame2->isHidden());
  ui::testing::SaveSnapshot(form, "readings_list_form_loaded");
  // close() runs Form_Unload. The INI value read back under the form's name must then be
  // non-empty.
  form.close();
  EXPECT_FALSE(GetIniWert("005", "frmZaehlerstaendeAusRohdaten", ".\\Orvo.INI").empty());
}

TEST_F(ReadingsListFormTest, ADoubleClickCopiesFromTheCornerAndElseEditsTheCurrentRow) {
  frmZaehlerstaendeAusRohdaten form;
  // Without show(), Form_Load does not run here, and the list is filled directly.
  form.ListeLaden("SELECT iernr, iername FROM IER", {});
  QGuiApplication::clipboard()->clear();
  form.ListGrid_DblClick(0, 0);
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("S0012"), std::string::npos);
  EXPECT_TRUE(form.fraEdit->isHidden());
  // A heading cell other than the corner still opens the edit pane in mode "aendern". The list's
  // text stays as it was.
  form.ListGrid_DblClick(0, 1);
  EXPECT_EQ(form.Modus(), "aendern");
  EXPECT_FALSE(form.fraEdit->isHidden());
  EXPECT_EQ(form.ListGrid->TextMatrix(1, 1), "S0012");
}

TEST_F(ReadingsListFormTest, AnEmptyResultMarksNothingAndATooLowFormLogsTheFailingStep) {
  frmZaehlerstaendeAusRohdaten form;
  form.ListeLaden("SELECT iernr, iername FROM IER WHERE iername = ?",
                  {platform::vb::Variant("S9999")});
  // Row count 2 with a blank row 1 is the shape that ListeLaden sets up before filling.
  EXPECT_EQ(form.ListGrid->Rows(), 2);
  EXPECT_EQ(form.ListGrid->TextMatrix(1, 0), "");
  // About 133 pixels high is too little for the layout. A step fails, and its error is logged
  // rather than thrown.
  form.resize(600, 2000 / 15);
  form.Form_Resize();
  EXPECT_NE(basis_.LogText().find("Fehler in Form_Resize : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
