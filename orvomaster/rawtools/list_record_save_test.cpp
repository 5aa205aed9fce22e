/*
 * Tests the cell-number reader and the record save on a DAO basis folder with the table Branchen.
 * Each save test starts from record 1 (Bau, 1, 1.5) and an edit grid without fixed rows or columns
 * whose rows name Name, Anzahl and Betrag. Tabelle reads the table back row by row as field texts
 * joined by |, so the states before and after compare as whole vectors.
 */
#include "orvomaster/rawtools/list_record_save.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

TEST(ZahlAusZellText, TakesTheLeadingNumberWithAFullStop) {
  const std::vector<std::pair<std::string, double>> faelle = {
      {"12", 12},     {"", 0},        {"5,00", 5},   {"1.234,00", 1.234}, {" 7 kWh", 7},
      {"-3.5x", -3.5}, {"abc", 0},    {"12.", 12},   {".5", 0.5},         {"1 2", 1}};
  for (const auto& [text, wert] : faelle) EXPECT_DOUBLE_EQ(ZahlAusZellText(text), wert) << text;
}

// A basis database with the table Branchen (counter key, a text, an Integer, a Double) and
// its record 1; the edit grid holds the three fields.
class SpeichernTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Execute({"CREATE TABLE Branchen (BrNr COUNTER PRIMARY KEY, Name TEXT(20), "
                    "Anzahl SHORT, Betrag DOUBLE)",
                    "INSERT INTO Branchen (Name, Anzahl, Betrag) VALUES ('Bau', 1, 1.5)"});
    Zeilen({{"Name : ", "Handel"}, {"Anzahl : ", "12,7"}, {"Betrag : ", "1.234,5"}});
  }
  void Zeilen(const std::vector<std::pair<std::string, std::string>>& zeilen) {
    grid_.SetCols(2);
    // No fixed rows or columns, because Speichern takes every row from row 0 on as a field.
    grid_.SetFixedCols(0);
    grid_.SetRows(static_cast<int32_t>(zeilen.size()));
    grid_.SetFixedRows(0);
    for (size_t i = 0; i < zeilen.size(); ++i) {
      grid_.SetTextMatrix(static_cast<int32_t>(i), 0, zeilen[i].first);
      grid_.SetTextMatrix(static_cast<int32_t>(i), 1, zeilen[i].second);
    }
  }
  std::vector<std::string> Tabelle() {
    std::vector<std::string> zeilen;
    auto rs = daoBasis.OpenRecordset("SELECT * FROM Branchen ORDER BY BrNr",
                                     platform::db::dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string z;
      for (int i = 0; i < rs.FieldCount(); ++i) {
        const platform::vb::Variant wert = rs.Fields(i).Value();
        z += (i ? "|" : "") + (wert.IsNull() ? std::string() : platform::vb::CStr(wert));
      }
      zeilen.push_back(z);
    }
    return zeilen;
  }
  DaoBasisFolder basis_;
  platform::ui::FlexGrid grid_;
  const std::string sql_ = "SELECT * FROM Branchen";
};

TEST_F(SpeichernTest, EditWritesEachFieldByItsType) {
  double key = 1;
  EXPECT_EQ(Speichern(sql_, "BrNr", key, grid_, "aendern"), 0);
  // The Integer is cut at the comma, the Double reads German notation.
  EXPECT_EQ(Tabelle(), (std::vector<std::string>{"1|Handel|12|1234,5"}));
  // An edit leaves keyValue as given.
  EXPECT_EQ(key, 1);
}

TEST_F(SpeichernTest, NewAlwaysAddsAndGivesTheNewKey) {
  // Key 0 is what the empty key cell of a new row reads as; even a record with key 0 is
  // not edited.
  daoBasis.Execute("INSERT INTO Branchen (BrNr, Name) VALUES (0, 'Null')");
  double key = 0;
  EXPECT_EQ(Speichern(sql_, "BrNr", key, grid_, "neu"), 0);
  // The counter continues after record 1, so the new record gets 2 although a record with key 0
  // already exists.
  EXPECT_EQ(key, 2);
  EXPECT_EQ(Tabelle(), (std::vector<std::string>{"0|Null||", "1|Bau|1|1,5", "2|Handel|12|1234,5"}));
  // Saving the new record again under its key edits it.
  Zeilen({{"Name : ", "Handel 2"}});
  EXPECT_EQ(Speichern(sql_, "BrNr", key, grid_, "aendern"), 0);
  EXPECT_EQ(Tabelle().back(), "2|Handel 2|12|1234,5");
}

TEST_F(SpeichernTest, AFailingRowUndoesTheWholeSave) {
  const std::vector<std::string> vorher = Tabelle();
  struct Fall {
    const char* name;
    std::vector<std::pair<std::string, std::string>> zeilen;
    double key;
    const char* modus;
  };
  // In most cases a valid Anzahl row comes before the failing one, so the unchanged table shows
  // that an earlier write is undone as well; key 1.5 finds no record because the criterion
  // compares exactly.
  const std::vector<Fall> faelle = {
      {"no record of the key", {{"Name : ", "X"}}, 5, "aendern"},
      {"a key that is not whole", {{"Name : ", "X"}}, 1.5, "aendern"},
      {"text too long for its field", {{"Anzahl : ", "3"}, {"Name : ", std::string(30, 'x')}},
       1, "aendern"},
      {"name cell without separator", {{"Anzahl : ", "3"}, {"Betrag", "2"}}, 1, "aendern"},
      {"a field the query lacks", {{"Anzahl : ", "3"}, {"Ort : ", "2"}}, 1, "aendern"},
      {"a new record with a bad field", {{"Name : ", "Y"}, {"Ort : ", "2"}}, 0, "neu"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Zeilen(fall.zeilen);
    double key = fall.key;
    EXPECT_EQ(Speichern(sql_, "BrNr", key, grid_, fall.modus), -3);
    // Each failure leaves its reason in LetzterFehler.
    EXPECT_FALSE(LetzterFehler.empty());
    EXPECT_EQ(Tabelle(), vorher);
  }
}

}  // namespace
}  // namespace orvo
