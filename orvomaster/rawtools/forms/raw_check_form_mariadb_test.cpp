// The raw-data check form on the private MariaDB server (engine 5): the completeness check
// with the raw-data session in a time zone other than UTC, the portal meters of a data
// box with the deletion of their readings on the portal tables, and the rounding statement
// that the meter list of Z2519 prepares.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/testing/collector_list_mariadb_fixture.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "orvomaster/rawtools/quarter_hour_check.h"
#include "orvomaster/rawtools/testing/quarter_hour_rows.h"
#include "orvomaster/rawtools/testing/raw_tools_mariadb_test.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::Tag2024;
using Rows = std::vector<std::string>;

// Decimal text of a number, used to build SQL and the expected cells.
std::string N(int64_t v) { return std::to_string(v); }

// Mandant 005: raw table S0012 (QuarterHourRows) on the server as rohdaten, its session at
// +05:00, and the portal tables there as adoExport.
class RawCheckFormMariaDbTest : public RawToolsMariaDbFixture {
 protected:
  // Returns early when the server fixture is skipped or failed. The raw session is opened at
  // +05:00 before the portal. S0012 gets two inputs and the quarter-hour rows. From here on the
  // form's questions are answered yes, which the deletion and correction tests rely on.
  void SetUp() override {
    RawToolsMariaDbFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RohdatenOeffnen("+05:00");
    PortalOeffnen();
    testing::CreateRawTable("S0012", 2, true);
    testing::QuarterHourRows(rohdaten, "S0012", true);
    JaAntworten();
    form_ = std::make_unique<frmRohdatenPruefen>();
    // With delete-on-close off, form_ stays the only owner; a close would otherwise delete the
    // widget under the unique_ptr.
    form_->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  // The form is destroyed before the fixture's own teardown runs.
  void TearDown() override {
    form_.reset();
    RawToolsMariaDbFixture::TearDown();
  }
  // Column c of every data row, header row skipped.
  static Rows Spalte(const ui::FlexGrid& grid, int32_t c) {
    Rows texte;
    for (int32_t r = 1; r < grid.Rows(); ++r) texte.push_back(grid.TextMatrix(r, c));
    return texte;
  }

  std::unique_ptr<frmRohdatenPruefen> form_;
};

// Checks 1 to 7 January with "today" on 20 January. The table holds 5*96-1 rows. Three days are
// incomplete: the first has 95 rows, and the third (4 January) has none.
TEST_F(RawCheckFormMariaDbTest, TheServerGroupsTheDaysLikeTheEmbeddedEngine) {
  std::vector<TagesZaehlung> tage;
  RohdatenUmfang umfang;
  ASSERT_TRUE(
      UnvollstaendigeTage(rohdaten, "S0012", Tag2024(1), Tag2024(7), Tag2024(20), tage, umfang))
      << LetzterFehler;
  EXPECT_EQ(umfang.minTm, Tag2024(1));
  EXPECT_EQ(umfang.anzahl, 5 * 96 - 1);
  ASSERT_EQ(tage.size(), 3u);
  EXPECT_EQ(tage[0].anzahl, 95);
  EXPECT_EQ(tage[2].tgNr, Tag2024(4) / testing::kTag);
  EXPECT_EQ(tage[2].anzahl, 0);
  // The form's grid and the drill-down with its two one-row queries.
  form_->AktIERName = "S0012";
  int32_t bis = Tag2024(7);
  // The return is Rows()-1 = 3, one row per incomplete day, and column 4 holds their dates.
  EXPECT_EQ(form_->Pruefe_AnzPeak_ProTag("S0012", "2024", *form_->MSFlexGrid1, bis), 3);
  EXPECT_EQ(Spalte(*form_->MSFlexGrid1, 4), (Rows{"02.01.2024", "03.01.2024", "04.01.2024"}));
  form_->MSFlexGrid1_Click(1);
  ui::FlexGrid& tag = *form_->MSFlexGrid2;
  // For 2 January the grid holds: header, 1 row before the day, 95 rows of the day, the row at
  // exactly Tag2024(3) (the day query's bound is inclusive), and 1 row after it.
  ASSERT_EQ(tag.Rows(), 1 + 1 + 95 + 1 + 1);
  // The single earlier row lies 451 seconds before midnight, and its DT text reads 23:52:29 even
  // with the session at +05:00.
  EXPECT_EQ(tag.TextMatrix(1, 2), N(Tag2024(2) - 451));
  EXPECT_EQ(tag.TextMatrix(1, 1), "01.01.2024 23:52:29");
  EXPECT_EQ(tag.TextMatrix(tag.Rows() - 1, 2), N(Tag2024(3) + 900));
}

// umfang reaches outside the checked range of 2 to 4 January. minTm is 1 January, maxTm is noon of
// 4 January, and anzahl counts all 194 rows.
TEST_F(RawCheckFormMariaDbTest, TheServerCountsTheRangeEdgesLikeTheEmbeddedEngine) {
  testing::CreateRawTable("S0013", 2, true);
  testing::RangeEdgeRows(rohdaten, "S0013", true);
  std::vector<TagesZaehlung> tage;
  RohdatenUmfang umfang;
  ASSERT_TRUE(
      UnvollstaendigeTage(rohdaten, "S0013", Tag2024(2), Tag2024(4), Tag2024(20), tage, umfang))
      << LetzterFehler;
  std::vector<std::pair<int32_t, int32_t>> paare;
  for (const TagesZaehlung& t : tage) paare.emplace_back(t.tgNr, t.anzahl);
  EXPECT_EQ(paare, (std::vector<std::pair<int32_t, int32_t>>{{Tag2024(2) / testing::kTag, 95},
                                                             {Tag2024(3) / testing::kTag, 95},
                                                             {Tag2024(4) / testing::kTag, 1}}));
  EXPECT_EQ(umfang.minTm, Tag2024(1));
  EXPECT_EQ(umfang.maxTm, Tag2024(4) + 43200);
  EXPECT_EQ(umfang.anzahl, 1 + 1 + 95 + 96 + 1);
}

// Customer 50 with number '005' owns two data boxes: S0012 (3) with meters 21 and 22, and S0013
// (4) with meter 23. Each meter gets readings at t-4500, t-3600 and t-2700.
TEST_F(RawCheckFormMariaDbTest, DeletionTakesTheListedMetersAfterTheUtcBoundOnly) {
  for (const std::string& sql :
       {std::string("INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES "
                    "(50, '005')"),
        std::string("INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name, "
                    "databox_connection_number) VALUES (3, 50, 'S0012', ''), (4, 50, 'S0013', "
                    "'')"),
        std::string("INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES "
                    "(21, 3, 1), (22, 3, 2), (23, 4, 1)")}) {
    adoExport.Execute(sql);
  }
  const int32_t t = Tag2024(3);
  for (int meter : {21, 22, 23}) {
    for (int32_t tm : {t - 4500, t - 3600, t - 2700}) {
      adoExport.Execute("INSERT INTO lumio_meter_readings_005 VALUES (" + N(meter) + ", 1, " +
                        N(tm) + ", 1)");
    }
  }
  form_->AktIERName = "S0012";
  form_->cmdZaehlerDatenboxLaden_Click();
  // Only the meters of S0012's box are listed; meter 23 belongs to S0013.
  EXPECT_EQ(Spalte(*form_->MSFlexGrid3, 0), (Rows{"21", "22"}));
  form_->Text3[0]->setText("03.01.2024");
  form_->cmdZaehlerVerbrauchamDatensammlerLoeschen_Click();
  // The only message is the confirmation question; on failure the last message is printed.
  ASSERT_EQ(meldungen_.size(), 1u) << meldungen_.back();
  EXPECT_EQ(meldungen_[0],
            "Wollen Sie die Zählerstände aus der Lumio für die angezeigten Zähler ab dem "
            "03.01.2024 löschen?");
  // 03.01.2024 00:00 standard time is 02.01.2024 23:00 UTC: the reading at it stays.
  EXPECT_EQ(
      RawRows(adoExport, "SELECT meter_id, tm - " + N(t) +
                             " FROM lumio_meter_readings_005 ORDER BY meter_id, tm"),
      (Rows{"21|-4500", "21|-3600", "22|-4500", "22|-3600", "23|-4500", "23|-3600", "23|-2700"}));
  // The restart correction shows raw rows in the same grid: the deletion refuses.
  form_->Text3[0]->setText("02.01.2024 12:00:00");
  form_->cmdQuelmNeustartkorrigieren_Click();
  meldungen_.clear();
  form_->cmdZaehlerVerbrauchamDatensammlerLoeschen_Click();
  EXPECT_EQ(meldungen_, (Rows{"Keine Zählerliste der Lumio für S0012 angezeigt. Bitte zuerst "
                              "\"Zähler Lumio laden\"."}));
}

// Z4711 with eight inputs gets a row at t1 holding 100.c and a row at t1+900 holding 0.c. The
// correction adds the first row's values to every later row of file 0.
TEST_F(RawCheckFormMariaDbTest, RestartCorrectionOnTheServerBacksUpAndAddsTheReadingsOnce) {
  testing::CreateRawTable("Z4711", 8, true);
  const int32_t t1 = Tag2024(6);
  for (const auto& [tm, basis] : std::vector<std::pair<int32_t, int>>{{t1, 100}, {t1 + 900, 0}}) {
    std::string sql =
        "INSERT INTO Z4711 (TM, DateiNr, SatzNr, MEZ, Databox_ID, E001, E002, E003, "
        "E004, E005, E006, E007, E008) VALUES (" +
        N(tm) + ", 0, 1, 2, 0";
    for (int c = 1; c <= 8; ++c) sql += ", " + N(basis) + "." + N(c);
    rohdaten.Execute(sql + ")");
  }
  form_->AktIERName = "Z4711";
  form_->Text3[0]->setText("06.01.2024");
  form_->cmdQuelmNeustartkorrigieren_Click();
  EXPECT_EQ(form_->Text4->toPlainText().toStdString(),
            "UPDATE `Z4711`\n SET E001 = E001 + 100.1\n, E002 = E002 + 100.2\n, E003 = E003 + "
            "100.3\n, E004 = E004 + 100.4\n, E005 = E005 + 100.5\n, E006 = E006 + 100.6\n, E007 "
            "= E007 + 100.7\n, E008 = E008 + 100.8\n WHERE tm > " +
                N(t1) + " AND dateinr = 0 ");
  // This makes the backup Z4711_sav; the double click then sends without a new one.
  form_->cmdZStandKorrDurchfuehren_Click();
  form_->Text4_DblClick();
  // The first row stays as it is. The second row becomes 0.1+100.1 = 100.2 and 0.8+100.8 = 101.6
  // (cells are shown with a decimal comma).
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001, E008 FROM Z4711 ORDER BY TM"),
            (Rows{"100,1|100,8", "100,2|101,6"}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001, E008 FROM Z4711_sav ORDER BY TM"),
            (Rows{"100,1|100,8", "0,1|0,8"}));
  EXPECT_TRUE(form_->Text4->toPlainText().isEmpty());
}

// Z2519 with ten inputs and DBTypBasis 5 gets three file-0 rows and one file-1 row. The meter list
// turns input 9 into a rounding statement for file 0.
TEST_F(RawCheckFormMariaDbTest, TheRoundingOfZ2519RunsOnTheServerOnInputNineOfFileZeroOnly) {
  for (const std::string& sql : CollectorTablesMariaDb()) rohdaten.Execute(sql);
  rohdaten.Execute("INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')");
  rohdaten.Execute(
      "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp) "
      "VALUES (2519, 'Z2519', 2519, 'TCP', '127.0.0.1', 10, 'Quelm')");
  // With adobasis already open, cmdZaehlerlisteAnzeigen skips ADO_ConnectBasis.
  adobasis.Open(ConnectionText());
  DBTypBasis = 5;
  testing::CreateRawTable("Z2519", 10, true);
  const int32_t t = Tag2024(2);
  for (const auto& [tm, datei, e009] :
       std::vector<std::tuple<int32_t, int, std::string>>{{t, 0, "1234.56789"},
                                                          {t + 900, 0, "-7.12345"},
                                                          {t + 1800, 0, "2.0004"},
                                                          {t + 2700, 1, "1.23456"}}) {
    rohdaten.Execute(
        "INSERT INTO Z2519 (TM, DateiNr, SatzNr, MEZ, Databox_ID, E009, E010) "
        "VALUES (" +
        N(tm) + ", " + N(datei) + ", 1, 2, 0, " + e009 + ", 3.14159)");
  }
  form_->AktIERName = "Z2519";
  form_->cmdZaehlerlisteAnzeigen_Click();
  EXPECT_EQ(form_->Text4->toPlainText().toStdString(),
            "UPDATE `Z2519` Set E009 = ROUND(E009, 3)\n WHERE DateiNr = 0 \n");
  form_->Text4_DblClick();
  EXPECT_TRUE(form_->Text4->toPlainText().isEmpty())
      << (meldungen_.empty() ? "" : meldungen_.back());
  // Input 9 of memory file 0 rounded to three places; input 10 and file 1 untouched.
  EXPECT_EQ(RawRows(rohdaten, "SELECT DateiNr, E009, E010 FROM Z2519 ORDER BY TM"),
            (Rows{"0|1234,568|3,14159", "0|-7,123|3,14159", "0|2|3,14159", "1|1,23456|3,14159"}));
  // The backup taken before the send holds the values as they were.
  EXPECT_EQ(RawRows(rohdaten, "SELECT E009 FROM Z2519_sav ORDER BY TM"),
            (Rows{"1234,56789", "-7,12345", "2,0004", "1,23456"}));
}

}  // namespace
}  // namespace orvo
