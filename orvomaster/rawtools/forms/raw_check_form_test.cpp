#include "orvomaster/rawtools/forms/raw_check_form.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <map>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/rawtools/testing/quarter_hour_rows.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;
using testing::Tag2024;
using Rows = std::vector<std::string>;

std::string N(int64_t v) { return std::to_string(v); }

// Mandant 005 with the collectors S0012 (six days of January 2024, QuarterHourRows), S0013
// (listed, no raw table) and Z4711 (a station with eight inputs) in IER; the clock at
// 07.01.2024 12:00; the form loaded. Questions are answered by their first words (Yes unless
// told) and every box's text is kept.
class RawCheckFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vb::SetClockForTesting([] {
      int32_t tm = Tag2024(7) + 43200;
      return TmToDateTage(tm);
    });
    basis_.Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')"});
    Sammler(12, "S0012", 2);
    Sammler(13, "S0013", 2);
    Sammler(4711, "Z4711", 8);
    testing::CreateRawTable("S0012", 2, false);
    testing::QuarterHourRows(rohdaten, "S0012", false);
    ui::SetMsgBoxAnswerer([this](const std::string& text, int knoepfe, const std::string&) {
      meldungen_.push_back(text);
      for (const auto& [anfang, antwort] : antworten_) {
        if (text.rfind(anfang, 0) == 0) return antwort;
      }
      return (knoepfe & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK;
    });
    form_ = new frmRohdatenPruefen();
    form_->setAttribute(Qt::WA_DeleteOnClose, false);
    form_->Form_Load();
    form_->Text1[1]->setText("2024");
  }
  void TearDown() override {
    delete form_;
    ui::SetMsgBoxAnswerer({});
    vb::SetClockForTesting(nullptr);
  }
  void Sammler(int32_t nr, const std::string& name, int32_t eingaenge) {
    basis_.Basis(
        {"INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
         "IERTyp) VALUES (" +
         N(nr) + ", '" + name + "', " + N(nr) + ", 'TCP', '127.0.0.1', " + N(eingaenge) +
         ", 'Tolv')"});
  }
  // The list row of collector `name`.
  int32_t Zeile(const std::string& name) const {
    for (int32_t r = 1; r < form_->ListGrid->Rows(); ++r) {
      if (form_->ListGrid->TextMatrix(r, 1) == name) return r;
    }
    return -1;
  }
  // Column `c` of the data rows of `grid`.
  static Rows Spalte(const ui::FlexGrid& grid, int32_t c) {
    Rows texte;
    for (int32_t r = 1; r < grid.Rows(); ++r) texte.push_back(grid.TextMatrix(r, c));
    return texte;
  }
  // Double-clicks cell (row, col) of `grid` with the mouse: press, release, double click,
  // release, as the mouse sends them. A header cell is hit in the middle of row 0.
  static void Doppelklick(ui::FlexGrid& grid, int32_t row, int32_t col) {
    const int32_t zeile = grid.Row();
    grid.SetRow(row == 0 ? 1 : row);
    grid.SetCol(col);
    const int x = (grid.CellLeft() + grid.CellWidth() / 2) / 15;
    const int y = row == 0 ? grid.RowHeight(0) / 30 : (grid.CellTop() + grid.CellHeight() / 2) / 15;
    grid.SetRow(zeile);
    const QPoint p = grid.viewport()->mapFrom(&grid, QPoint(x, y));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
  }
  // The data rows of `grid` painted red.
  static std::vector<int32_t> RoteZeilen(ui::FlexGrid& grid) {
    std::vector<int32_t> rot;
    for (int32_t r = 1; r < grid.Rows(); ++r) {
      grid.SetRow(r);
      grid.SetCol(1);
      if (grid.CellBackColor() == 255) rot.push_back(r);
    }
    return rot;
  }

  MeterBasis basis_;
  frmRohdatenPruefen* form_ = nullptr;
  std::vector<std::string> meldungen_;
  std::map<std::string, int> antworten_;
};

TEST_F(RawCheckFormTest, SelectingACollectorListsItsIncompleteDaysAndLeavesTheMainSelection) {
  AktTolv = TolvTyp();
  AktTolv.iername = "T0001";
  EXPECT_EQ(Spalte(*form_->ListGrid, 1), (Rows{"S0012", "S0013", "Z4711"}));
  form_->ListGrid_Click(Zeile("S0012"));
  // The days of 95 rows and the day without rows, never the day of 96; today is not over.
  EXPECT_EQ(Spalte(*form_->MSFlexGrid1, 4), (Rows{"02.01.2024", "03.01.2024", "04.01.2024"}));
  EXPECT_EQ(Spalte(*form_->MSFlexGrid1, 2), (Rows{"95", "95", "0"}));
  EXPECT_EQ(form_->ListGrid->TextMatrix(1, 3), "3");
  EXPECT_EQ(form_->AktIERName, "S0012");
  EXPECT_EQ(form_->AktTolv.iername, "S0012");
  EXPECT_EQ(AktTolv.iername, "T0001");
  EXPECT_EQ(form_->Frame4->title().toStdString(), "S0012 von 01.01.2024 bis 01.01.2025");
  // The drill-down of the first day: the last row before it (23:52:29) and its 96 rows up to
  // the next day's 00:00 row; the record numbers run on, nothing red.
  EXPECT_EQ(form_->MSFlexGrid2->Rows(), 1 + 1 + 95 + 1 + 1);
  EXPECT_TRUE(RoteZeilen(*form_->MSFlexGrid2).empty());
  // The day with the missing record: the row after the jump is red.
  form_->MSFlexGrid1_Click(2);
  ui::FlexGrid& tag = *form_->MSFlexGrid2;
  const std::vector<int32_t> rot = RoteZeilen(tag);
  ASSERT_EQ(rot.size(), 1u);
  EXPECT_EQ(vb::Val(tag.TextMatrix(rot[0], 3)) - vb::Val(tag.TextMatrix(rot[0] - 1, 3)), 2);
  EXPECT_EQ(tag.TextMatrix(rot[0], 1), "03.01.2024 10:15:00");
  // Its DT goes to "TmMEZ von : " with a click.
  tag.SetRow(rot[0]);
  form_->MSFlexGrid2_Click();
  EXPECT_EQ(form_->Text3[0]->text().toStdString(), "03.01.2024 10:15:00");
  platform::ui::testing::SaveSnapshot(*form_, "raw_check_form");
}

TEST_F(RawCheckFormTest, DoubleClickOnAHeaderCellSortsTheCollectorList) {
  form_->show();
  ui::FlexGrid& liste = *form_->ListGrid;
  // A name in lower case shows that the order ignores case.
  liste.SetTextMatrix(Zeile("S0013"), 1, "s0013");
  Doppelklick(liste, 0, 1);
  EXPECT_EQ(Spalte(liste, 1), (Rows{"S0012", "s0013", "Z4711"}));
  Doppelklick(liste, 0, 1);
  EXPECT_EQ(Spalte(liste, 1), (Rows{"Z4711", "s0013", "S0012"}));
  // The rows move whole; the input counts sort as text, another column starts ascending.
  EXPECT_EQ(Spalte(liste, 4), (Rows{"8", "2", "2"}));
  liste.SetTextMatrix(Zeile("s0013"), 4, "10");
  Doppelklick(liste, 0, 4);
  EXPECT_EQ(Spalte(liste, 4), (Rows{"10", "2", "8"}));
  EXPECT_EQ(Spalte(liste, 1), (Rows{"s0013", "S0012", "Z4711"}));
  Doppelklick(liste, 0, 4);
  EXPECT_EQ(Spalte(liste, 1), (Rows{"Z4711", "S0012", "s0013"}));
  // The top-left cell copies the list and does not sort.
  QGuiApplication::clipboard()->clear();
  Doppelklick(liste, 0, 0);
  EXPECT_EQ(Spalte(liste, 1), (Rows{"Z4711", "S0012", "s0013"}));
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("s0013"), std::string::npos);
  // A double click on a data row selects it and leaves the order.
  Doppelklick(liste, 2, 1);
  EXPECT_EQ(Spalte(liste, 1), (Rows{"Z4711", "S0012", "s0013"}));
  EXPECT_EQ(liste.Row(), 2);
}

TEST_F(RawCheckFormTest, ASecondStartPassListsTheSameDays) {
  form_->cmdStartPruefung_Click();
  const testing::GridTexts erste = testing::GridCells(*form_->MSFlexGrid1);
  // Up to the start of yesterday (06.01.): the 5th is complete.
  EXPECT_EQ(Spalte(*form_->MSFlexGrid1, 4), (Rows{"02.01.2024", "03.01.2024", "04.01.2024"}));
  const int32_t s = Zeile("S0012");
  EXPECT_EQ(form_->ListGrid->TextMatrix(s, 2), "01.01.2024");
  EXPECT_EQ(form_->ListGrid->TextMatrix(0, 2), "Min Tm");
  EXPECT_EQ(form_->ListGrid->TextMatrix(0, 3), "Max Tm");
  form_->cmdStartPruefung_Click();
  EXPECT_EQ(testing::GridCells(*form_->MSFlexGrid1), erste);
}

TEST_F(RawCheckFormTest, DayViewMarksTheJumpAndProposesTheRowBeforeIt) {
  form_->ListGrid_Click(Zeile("S0012"));
  form_->Text5->setText("03.01.2024");
  form_->Text3[2]->setText("1");
  form_->cmdTagLaden_Click();
  ui::FlexGrid& tag = *form_->MSFlexGrid2;
  EXPECT_EQ(tag.TextMatrix(0, 4), "E001");
  EXPECT_EQ(tag.Rows(), 1 + 95);
  const std::vector<int32_t> rot = RoteZeilen(tag);
  ASSERT_EQ(rot.size(), 1u);
  EXPECT_EQ(form_->Text3[0]->text().toStdString(), "03.01.2024 09:45:00");
  EXPECT_EQ(form_->Text3[1]->text().toStdString(), "heute");
  EXPECT_EQ(form_->Frame5->title().toStdString(), "03.01.2024 Anzahl Datensätze = 95");
}

TEST_F(RawCheckFormTest, RestartCorrectionIsPreparedBackedUpAndSentOnce) {
  testing::CreateRawTable("Z4711", 8, false);
  int32_t t1 = Tag2024(6);
  auto zeile = [](int32_t tm, double basis) {
    std::string sql =
        "INSERT INTO Z4711 (TM, DateiNr, SatzNr, MEZ, E001, E002, E003, E004, "
        "E005, E006, E007, E008) VALUES (" +
        N(tm) + ", 0, 1, 2";
    for (int c = 1; c <= 8; ++c) sql += ", " + N(static_cast<int64_t>(basis)) + "." + N(c);
    rohdaten.Execute(sql + ")");
  };
  zeile(t1 - 900, 99);
  zeile(t1, 100);      // the last row before the restart
  zeile(t1 + 900, 0);  // the counters start again
  zeile(t1 + 1800, 1);
  const Rows vorher = RawRows(rohdaten, "SELECT * FROM Z4711 ORDER BY Tm");
  form_->AktIERName = "Z4711";
  form_->Text3[0]->setText(QString::fromStdString(vb::CStr(TmToDate(t1))));
  form_->cmdQuelmNeustartkorrigieren_Click();
  // Every reading dropped: no question, the statement with the row-1 values written with ".".
  EXPECT_EQ(meldungen_.size(), 1u);
  // The box shows the statement's CR LF line ends as line breaks.
  EXPECT_EQ(form_->Text4->toPlainText().toStdString(),
            "UPDATE [Z4711]\n SET E001 = [E001] + 100.1\n, E002 = [E002] + 100.2\n"
            ", E003 = [E003] + 100.3\n, E004 = [E004] + 100.4\n, E005 = [E005] + 100.5\n"
            ", E006 = [E006] + 100.6\n, E007 = [E007] + 100.7\n, E008 = [E008] + 100.8\n"
            " WHERE tm > " +
                N(t1) + " AND dateinr = 0 ");
  form_->cmdZStandKorrDurchfuehren_Click();
  EXPECT_EQ(RawRows(rohdaten, "SELECT * FROM Z4711_sav ORDER BY Tm"), vorher);
  meldungen_.clear();
  form_->Text4_DblClick();
  EXPECT_NE(meldungen_.at(1).find("Die Sicherung Z4711_sav besteht schon"), std::string::npos);
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tm, E001, E008 FROM Z4711 ORDER BY Tm"),
            (Rows{N(t1 - 900) + "|99,1|99,8", N(t1) + "|100,1|100,8", N(t1 + 900) + "|100,2|101,6",
                  N(t1 + 1800) + "|101,2|102,6"}));
  EXPECT_TRUE(form_->Text4->toPlainText().isEmpty());
  // A second double click finds no statement: the readings are added once.
  meldungen_.clear();
  form_->Text4_DblClick();
  EXPECT_EQ(meldungen_.back(),
            "Es steht keine gültige SQL-Anweisung im Textfeld. Korrektur wird nicht durchgeführt.");
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001 FROM Z4711 WHERE Tm = " + N(t1 + 900)), (Rows{"100,2"}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT * FROM Z4711_sav ORDER BY Tm"), vorher);
}

TEST_F(RawCheckFormTest, RestartCorrectionWithTooFewRowsGivesAMessageAndNoStatement) {
  testing::CreateRawTable("Z4711", 8, false);
  rohdaten.Execute("INSERT INTO Z4711 (TM, DateiNr, SatzNr, E001) VALUES (" + N(Tag2024(6)) +
                   ", 0, 1, 5)");
  form_->AktIERName = "Z4711";
  form_->Text4->setPlainText("UPDATE alt");
  form_->Text3[0]->setText("06.01.2024");
  form_->cmdQuelmNeustartkorrigieren_Click();
  EXPECT_NE(meldungen_.back().find("zwei Zeilen mit acht Eingängen"), std::string::npos);
  EXPECT_TRUE(form_->Text4->toPlainText().isEmpty());
}

TEST_F(RawCheckFormTest, PortalDeletionRefusesWithoutTheMeterListOfTheCollector) {
  form_->AktIERName = "S0012";
  form_->Text3[0]->setText("03.01.2024");
  form_->cmdZaehlerVerbrauchamDatensammlerLoeschen_Click();
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0],
            "Keine Zählerliste der Lumio für S0012 angezeigt. Bitte zuerst \"Zähler Lumio "
            "laden\".");
  meldungen_.clear();
  form_->Text3[0]->setText("kein Datum");
  form_->cmdZaehlerVerbrauchamDatensammlerLoeschen_Click();
  EXPECT_EQ(meldungen_, (Rows{"Kein gültiges Datum!"}));
}

TEST_F(RawCheckFormTest, ClosingSavesThePositionLogsTheEndAndRunsTheClosingStepOnce) {
  int geschlossen = 0;
  form_->BeimSchliessen = [&] { ++geschlossen; };
  Computername = "PC7";
  vb::SetClockForTesting([] { return MandantStartFolder::DefaultNow(); });
  form_->close();
  form_->Form_Unload();
  EXPECT_EQ(geschlossen, 1);
  EXPECT_NE(basis_.LogText().find("Rohdaten Prüfen V1.0 beendet auf Computer PC7"),
            std::string::npos);
  EXPECT_FALSE(GetIniWert("005", "frmRohdatenPruefen", ".\\Orvo.INI").empty());
}

}  // namespace
}  // namespace orvo
