#include <gtest/gtest.h>

#include <QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "platform/db/field.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

constexpr int32_t T0 = 1699999200;

// Customer "8210" (id 82, branch 82) on a portal without the VBZ databox type, with formula
// meter 12 "F12" "Summe Halle" Z01+Z02 of the counters 21 and 22, and two saved charts whose
// names contain ENPI, one showing F12 in blue and a formula meter 14 "Z01xZ02÷4".
class PortalWindowTest : public PortalMariaDbTest {
 protected:
  void SetUp() override {
    PortalMariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    MandantNr = "8210";
    Portal({"CREATE TABLE lumio_meter_readings_8210 LIKE lumio_meter_readings_001",
            "DELETE FROM lumio_databox_types WHERE databox_type_name = 'VBZ'",
            "INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number) "
            "VALUES (82, 'Halle', '8210')",
            "INSERT INTO lumio_branches (branch_id, branch_customer_id, branch_name) VALUES "
            "(82, 82, 'Ost')",
            "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
            "databox_name) VALUES (40, 82, 82, 'Halle')",
            "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, "
            "meter_type_id, meter_nr, meter_name, meter_lznr, meter_io_nr, meter_factor, "
            "meter_impulse, meter_value_offset, meter_digits, meter_arithmetic_formular) VALUES "
            "(12, 82, 40, 3, 'F12', 'Summe Halle', 30, 4, 1, 1, 0, 2, 'Z01+Z02'), "
            "(14, 82, 40, 3, 'F14', 'Produkt', 31, 5, 1, 1, 0, 2, 'Z01xZ02÷4'), "
            "(21, 82, 40, 1, 'P21', 'Teil eins', 32, 1, 1, 1, 0, 2, NULL), "
            "(22, 82, 40, 1, 'P22', 'Teil zwei', 33, 2, 1, 1, 0, 2, NULL)",
            "INSERT INTO lumio_meter_indices (meter_id, index_id, index_type_id) VALUES "
            "(12, 1, 1), (14, 1, 2), (21, 1, 1), (22, 1, 1)",
            "INSERT INTO lumio_arithmetic_meter_parts (a_meter_id, meter_id, meter_z_nr) VALUES "
            "(12, 22, 'Z02'), (12, 21, 'Z01'), (14, 21, 'Z01'), (14, 22, 'Z02')",
            "INSERT INTO lumio_saved_indy_charts (indy_chart_id, indy_chart_name) VALUES "
            "(1, 'ENPI Halle'), (2, 'Verbrauch'), (3, 'A ENPI')",
            "INSERT INTO lumio_saved_indy_charts_meter (indy_chart_id, meter_id, meter_index, "
            "meter_index_color) VALUES (1, 12, 1, '#0000FF'), (1, 14, 1, ''), (1, 21, 1, 'rot')",
            "INSERT INTO lumio_meter_readings_8210 VALUES "
            "(21, 1, " +
                std::to_string(T0) + ", 100), (22, 1, " + std::to_string(T0) +
                ", 10), "
                "(21, 1, " +
                std::to_string(T0 + 900) + ", 104), (22, 1, " + std::to_string(T0 + 900) +
                ", 11), "
                "(21, 1, " +
                std::to_string(T0 + 1800) + ", 110), (22, 1, " + std::to_string(T0 + 1800) +
                ", 13)"});
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      boxes_.push_back(prompt);
      return answer_;
    });
  }
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer({});
    PortalMariaDbTest::TearDown();
  }

  static std::string Query(const std::string& sql) {
    platform::db::Recordset rs = adoExport.Execute(sql);
    std::string text;
    for (; !rs.Eof(); rs.MoveNext()) {
      for (int k = 0; k < rs.FieldCount(); ++k) {
        text += (k ? "|" : "") + platform::vb::CStr(rs.Fields(k).Value());
      }
      text += ";";
    }
    return text;
  }

  // Renders the window offscreen (into ORVO_PORTAL_GRID_PNG when set).
  void Picture(QWidget& window, const std::string& name) {
    const QPixmap picture = window.grab();
    EXPECT_FALSE(picture.isNull());
    const char* folder = std::getenv("ORVO_PORTAL_GRID_PNG");
    const std::string path = (folder ? std::string(folder) : *folder_ / "") + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
  }

  std::vector<std::string> boxes_;
  int answer_ = platform::ui::vbYes;
};

TEST_F(PortalWindowTest, StartCreatesTheVbzDataboxOverThreeRunsAndComputesACopiedMeter) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  p.Start();
  EXPECT_EQ(p.Label4[0]->text().toStdString(), "-1");
  EXPECT_EQ(p.Text4[5]->text().toStdString(), "50");
  ASSERT_EQ(p.List2->count(), 2);
  EXPECT_EQ(p.List2->item(0)->text().toStdString(), "A ENPI");
  p.cmdVBZ_Datenbox_anlegen_Click();
  EXPECT_EQ(p.Label4[0]->text().toStdString(), "0");
  p.cmdVBZ_Datenbox_anlegen_Click();
  ASSERT_GT(p.AktVBZDataboxID, 0);
  EXPECT_EQ(p.Label4[0]->text().toStdString(), std::to_string(p.AktVBZDataboxID));

  p.cmdFormelzaehler_laden_Click();
  ASSERT_EQ(p.MSFlexGrid5->Rows(), 3);
  EXPECT_EQ(p.MSFlexGrid5->TextMatrix(0, 6), "TmMin");
  EXPECT_EQ(p.MSFlexGrid5->TextMatrix(1, 6), "0");
  p.MSFlexGrid5->SetRow(1);
  p.cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click();
  ASSERT_EQ(p.MSFlexGrid7->Rows(), 2);
  EXPECT_EQ(p.MSFlexGrid7->TextMatrix(1, 2), "VBZ F12");

  p.cmdAlleVBZ_ZaehlerBerechnen_Click();
  EXPECT_EQ(p.Label6[0]->text().toStdString(), "Fertig");
  const std::string vbz = p.MSFlexGrid7->TextMatrix(1, 0);
  // Z01: 4, 6; Z02: 1, 2; running totals 5 and 13.
  EXPECT_EQ(Query("SELECT tm, value FROM lumio_meter_readings_8210 WHERE meter_id = " + vbz +
                  " ORDER BY tm"),
            std::to_string(T0 + 900) + "|5;" + std::to_string(T0 + 1800) + "|13;");
  EXPECT_EQ(p.Text4[4]->text().toStdString(), "13");
  window.resize(960, 724);
  window.show();
  Picture(window, "portal_vbz_window");

  // The day table: slot rows, then the names row at position 1.
  p.Text6[0]->setText("keins");
  p.cmd_LumioTagBerechnen_Click();
  EXPECT_EQ(p.MSFlexGrid3->TextMatrix(1, 1), "Summe");

  // Deleting asks first; No changes nothing.
  answer_ = platform::ui::vbNo;
  p.MSFlexGrid7->SetRow(1);
  p.cmd_VBZ_ZaehlerLoeschen_Click();
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meters WHERE meter_id = " + vbz), "1;");
  answer_ = platform::ui::vbYes;
  p.Text6[2]->setText("kein Datum");
  p.cmdVerb_Loeschen_Click();
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meter_readings_8210 WHERE meter_id = " + vbz), "2;");
  p.cmd_VBZ_ZaehlerLoeschen_Click();
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meters WHERE meter_id = " + vbz), "0;");
}

// "Verb löschen" removes the readings after the day's start (taken without summer time); the
// reading at that Tm stays.
TEST_F(PortalWindowTest, DeletingReadingsAfterADate) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  const int32_t day = DateToTm(platform::vb::Variant(std::string("01.07.2023")));
  Portal({"INSERT INTO lumio_meter_readings_8210 VALUES (12, 1, " + std::to_string(day) +
          ", 1), (12, 1, " + std::to_string(day + 900) + ", 2), (21, 1, " +
          std::to_string(day + 900) + ", 3)"});
  p.MSFlexGrid7->SetRows(2);
  p.MSFlexGrid7->SetCols(6);
  p.MSFlexGrid7->SetTextMatrix(1, 0, "12");
  p.MSFlexGrid7->SetTextMatrix(1, 3, "Summe Halle");
  p.MSFlexGrid7->SetRow(1);
  p.Text6[2]->setText("01.07.2023");
  p.cmdVerb_Loeschen_Click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Daten nach dem 01.07.2023 (MESZ)"), std::string::npos);
  EXPECT_EQ(Query("SELECT meter_id, tm FROM lumio_meter_readings_8210 WHERE meter_id IN (12, 21) "
                  "AND tm < " +
                  std::to_string(T0) + " ORDER BY meter_id, tm"),
            "12|" + std::to_string(day) + ";21|" + std::to_string(day + 900) + ";");
  // An empty list row asks nothing.
  p.MSFlexGrid7->SetTextMatrix(1, 0, "");
  p.cmdVerb_Loeschen_Click();
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(PortalWindowTest, ChartMetersShowTheirColourFormulaAndParts) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  p.Lumio_EnPi_Dia_Load_in_Listbox();
  p.List2->setCurrentRow(1);
  p.List2_Click();
  ASSERT_EQ(p.MSFlexGrid9->Rows(), 4);
  p.MSFlexGrid9->SetRow(1);
  p.MSFlexGrid9_Click();
  p.MSFlexGrid9->SetRow(1);
  p.MSFlexGrid9->SetCol(1);
  EXPECT_EQ(p.MSFlexGrid9->CellBackColor(), 0xFF0000);  // blue
  EXPECT_EQ(p.Label5->text().toStdString(), "Z01+Z02");
  p.MSFlexGrid9->SetRow(2);
  p.MSFlexGrid9_Click();
  EXPECT_EQ(p.Label5->text().toStdString(), "Z01*Z02/4");
  ASSERT_EQ(p.MSFlexGrid8->Rows(), 3);
  EXPECT_EQ(p.MSFlexGrid8->TextMatrix(1, 0), "21");
  // A chart meter that is no formula meter (its colour text no colour) leaves the formula and
  // its parts, and clears the window's parts grid.
  window.MSFlexGrid2->SetTextMatrix(1, 1, "alt");
  p.MSFlexGrid9->SetRow(3);
  p.MSFlexGrid9_Click();
  EXPECT_EQ(p.Label5->text().toStdString(), "Z01*Z02/4");
  EXPECT_EQ(p.MSFlexGrid8->TextMatrix(1, 0), "21");
  EXPECT_EQ(window.MSFlexGrid2->TextMatrix(1, 1), "");
  // The chart day (85400 s): slot rows 0 to 95.
  p.MSFlexGrid8_Click();
  EXPECT_EQ(p.Text2->text().toStdString(), "1.7.2023");
  EXPECT_EQ(p.MSFlexGrid10->Rows(), 96);
}

}  // namespace
}  // namespace orvo
