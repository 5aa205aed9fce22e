// The comparison of one reading in raw data, readings table and counter file (Frame20 of the
// raw-data check form) on the embedded engine: collector T7 with a day of quarter hours and
// its meter 501 on input 1, whose readings table holds two tariffs at one Tm.
#include <gtest/gtest.h>

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/state.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/fs/path_map.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/input_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Rows = std::vector<std::string>;

constexpr int32_t kTag = 1704240000;  // 03.01.2024 00:00

std::string N(int64_t v) { return std::to_string(v); }

class RawCheckComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, FAKTOR, IMPULSE, OFFSET, STUFE, "
         "TaGemessen, ZNAME) VALUES (501, 'T7', 1, 1, 1, 0, 1, 1, 'Z501')"});
    rohdaten.BeginTrans();
    for (int32_t k = 0; k < 96; ++k) {
      rohdaten.Execute("INSERT INTO T7 (TM, MEZ, DateiNr, SatzNr, E001, Databox_ID) VALUES (" +
                       N(kTag + 900 * k) + ", 2, 0, " + N(k + 1) + ", " + N(1000 + k) + ", 0)");
    }
    rohdaten.CommitTrans();
    ZaehlerTyp zaehler;
    ASSERT_EQ(ADO_ZaehlerGetDaten(adobasis, platform::vb::Variant(501), zaehler), 0);
    ta_ = N(zaehler.BasisTarif);
    const std::string anderer = N(zaehler.BasisTarif + 1);
    basis_.Readings({"INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (501, " + N(kTm()) +
                         ", " + ta_ + ", 1040)",
                     "INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (501, " + N(kTm()) +
                         ", " + anderer + ", 7)",
                     "INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (501, " +
                         N(kTm() + 900) + ", " + ta_ + ", 1041)"});
    // The meter's counter file with nine records from one hour before to one hour after the
    // reading, at positions 10 to 18.
    ASSERT_EQ(RB6_CreateDatei(DBPath, 501, 1, 1, 0, 0, 0, 0), 0);
    pfad_ = RB6_DateiName(DBPath, 501, 1);
    RB6Header header;
    header.Kennung = {1, 1.0};
    header.Letzter = {kTm() + 3600, 18.0};
    header.Kapazitaet = {100, 0};
    header.Erster = {kTm() - 3600, 0.0};
    ASSERT_EQ(RB6_HeaderSchreiben(pfad_, header), 0);
    for (int32_t i = 0; i < 9; ++i)
      RB6_WertSchreiben(pfad_, 10 + i, kTm() - 3600 + 900 * i, 36 + i);
    form_.AktIERName = "T7";
    form_.AktTolv.iername = "T7";
    form_.AktTolv.AnzEing = 3;
    form_.AktTolv.Eing[1].lznr = 501;
    ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return ui::vbYes;
    });
    ui::SetInputBoxAnswerer(
        [](const std::string&, const std::string&, const std::string&) { return "1"; });
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer({});
    ui::SetInputBoxAnswerer({});
  }
  // 10:00, the reading in question.
  static int32_t kTm() { return kTag + 40 * 900; }
  static Rows Spalte(const ui::FlexGrid& grid, int32_t c) {
    Rows texte;
    for (int32_t r = 1; r < grid.Rows(); ++r) texte.push_back(grid.TextMatrix(r, c));
    return texte;
  }
  static int32_t Farbe(ui::FlexGrid& grid, int32_t row) {
    grid.SetRow(row);
    grid.SetCol(1);
    return grid.CellBackColor();
  }

  ReadingsBasis basis_;
  frmRohdatenPruefen form_;
  std::string ta_;
  std::string pfad_;
  std::vector<std::string> meldungen_;
};

TEST_F(RawCheckComparisonTest, AMasterRowListsAndMarksItsTimeAndTheStatementsChangeOneRowEach) {
  form_.Text5->setText("03.01.2024");
  form_.Text3[2]->setText("Alle");
  form_.cmdZStaendePruefen_Click();
  EXPECT_FALSE(form_.Frame20->isHidden());
  ui::FlexGrid& m = *form_.MSFlexGrid11;
  ASSERT_EQ(m.Rows(), 1 + 96);
  EXPECT_EQ(m.TextMatrix(0, 7), "Tm");
  const int32_t r = 41;
  EXPECT_EQ(m.TextMatrix(r, 7), N(kTm()));
  EXPECT_EQ(m.TextMatrix(r, 0), "E001");
  EXPECT_EQ(m.TextMatrix(r, 1), "501");
  EXPECT_EQ(m.TextMatrix(r, 5), "1040");
  const std::string nr = m.TextMatrix(r, 2);
  m.SetRow(r);
  form_.MSFlexGrid11_Click();
  EXPECT_EQ(Farbe(m, r), 65280);
  // Raw rows four quarter hours either side, the one at the time marked and taken over.
  ui::FlexGrid& roh = *form_.MSFlexGrid14;
  ASSERT_EQ(roh.Rows(), 1 + 9);
  EXPECT_EQ(Spalte(roh, 1)[4], N(kTm()));
  EXPECT_EQ(Farbe(roh, 5), 65280);
  EXPECT_EQ(Farbe(roh, 4), 0);
  EXPECT_EQ(form_.Text19[5]->text().toStdString(), nr);
  // The counter file's records of the window, the one at the time marked and taken over.
  ui::FlexGrid& datei = *form_.MSFlexGrid15;
  ASSERT_EQ(datei.Rows(), 1 + 9) << (meldungen_.empty() ? "" : meldungen_.back());
  EXPECT_EQ(Farbe(datei, 5), 65280);
  EXPECT_EQ(Farbe(datei, 4), 0);
  EXPECT_EQ(form_.Text19[6]->text().toStdString(), "14");
  EXPECT_EQ(form_.Text19[8]->text().toStdString(), N(kTm()));
  EXPECT_EQ(form_.Text19[7]->text().toStdString(), "1040");
  // The readings of the meter's tariff only.
  ui::FlexGrid& stand = *form_.MSFlexGrid16;
  EXPECT_EQ(Spalte(stand, 1), (Rows{N(kTm()), N(kTm() + 900)}));
  EXPECT_EQ(Farbe(stand, 1), 65280);
  // A new value rebuilds both statements; run, they change one raw row and one reading.
  form_.Text19[2]->setText("555,5");
  EXPECT_EQ(form_.Text18[0]->toPlainText().toStdString(),
            " update [T7]\n set E001 = 555.5\n where Nr = " + nr);
  EXPECT_EQ(form_.Text18[1]->toPlainText().toStdString(),
            " update zaehlerstaende \n set Zstand = 555.5\n where lznr = 501 AND  Tm = " +
                N(kTm()) + " and ta=" + ta_);
  platform::ui::testing::SaveSnapshot(form_, "raw_check_form_comparison");
  form_.cmdSQLRohdaten_Click();
  form_.cmdSQLZStaendeAusfuehren_Click();
  form_.Text19[7]->setText("555,5");
  form_.cmdRB6EditSchreiben_Click();
  const std::string bytes = testing::DateiBytes(platform::fs::ResolvePath(pfad_));
  EXPECT_EQ(testing::SatzAus(bytes, 14).Tm, kTm());
  EXPECT_EQ(testing::SatzAus(bytes, 14).Wert, 555.5);
  EXPECT_EQ(testing::SatzAus(bytes, 13).Wert, 39);
  EXPECT_EQ(
      RawRows(rohdaten, "SELECT TM FROM T7 WHERE E001 <> 1000 + (TM - " + N(kTag) + ") / 900"),
      (Rows{N(kTm())}));
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT tm, ta, zstand FROM zaehlerstaende ORDER BY tm, ta"),
            (Rows{N(kTm()) + "|" + ta_ + "|555,5", N(kTm()) + "|" + N(std::stoi(ta_) + 1) + "|7",
                  N(kTm() + 900) + "|" + ta_ + "|1041"}));
  // The double click prepares the stored value again, the raw statement by row key.
  m.SetRow(r);
  form_.MSFlexGrid11_DblClick(r);
  EXPECT_EQ(form_.Text18[0]->toPlainText().toStdString(),
            " update Tolv/Quelm\n set E001 = 1040\n where Nr = " + nr);
  EXPECT_NE(form_.Text18[1]->toPlainText().toStdString().find(" and ta=" + ta_), std::string::npos);
  form_.cmdZStandPruefenZurueck_Click();
  EXPECT_TRUE(form_.Frame20->isHidden());
}

TEST_F(RawCheckComparisonTest, InSummerTheCounterFileRecordAnHourLaterIsTheMatch) {
  constexpr int32_t kJuli = 1719964800;  // 03.07.2024 00:00
  const int32_t t = kJuli + 40 * 900;
  for (int32_t k = 0; k < 96; ++k) {
    rohdaten.Execute("INSERT INTO T7 (TM, MEZ, DateiNr, SatzNr, E001, Databox_ID) VALUES (" +
                     N(kJuli + 900 * k) + ", 2, 0, " + N(k + 1) + ", " + N(2000 + k) + ", 0)");
  }
  // Records 19 to 27 from one hour before to one hour after the reading, on the wall clock of
  // summer time: the one stamped an hour after the reading stands for it.
  RB6Header header;
  header.Kennung = {1, 1.0};
  header.Letzter = {t + 3600, 27.0};
  header.Kapazitaet = {100, 0};
  header.Erster = {kTm() - 3600, 0.0};
  ASSERT_EQ(RB6_HeaderSchreiben(pfad_, header), 0);
  for (int32_t i = 0; i < 9; ++i) RB6_WertSchreiben(pfad_, 19 + i, t - 3600 + 900 * i, 50 + i);
  form_.Text5->setText("03.07.2024");
  form_.Text3[2]->setText("1");
  form_.cmdZStaendePruefen_Click();
  ui::FlexGrid& m = *form_.MSFlexGrid11;
  ASSERT_EQ(m.TextMatrix(41, 7), N(t));
  m.SetRow(41);
  form_.MSFlexGrid11_Click();
  ui::FlexGrid& datei = *form_.MSFlexGrid15;
  ASSERT_EQ(datei.Rows(), 1 + 9) << (meldungen_.empty() ? "" : meldungen_.back());
  EXPECT_EQ(Farbe(datei, 9), 65280);
  EXPECT_EQ(Farbe(datei, 5), 0);
  EXPECT_EQ(form_.Text19[6]->text().toStdString(), "27");
  EXPECT_EQ(form_.Text19[8]->text().toStdString(), N(t + 3600));
}

TEST_F(RawCheckComparisonTest, WritingARecordWithoutACounterFileSaysSo) {
  AktZaehler = ZaehlerTyp();
  form_.Text19[6]->setText("12");
  form_.Text19[8]->setText(QString::number(kTm()));
  form_.Text19[7]->setText("5");
  form_.cmdRB6EditSchreiben_Click();
  EXPECT_EQ(meldungen_, (Rows{"Fehler Satz Schreiben"}));
  meldungen_.clear();
  form_.Text19[6]->setText("");
  form_.cmdRB6EditSchreiben_Click();
  EXPECT_TRUE(meldungen_.empty());
}

}  // namespace
}  // namespace orvo
