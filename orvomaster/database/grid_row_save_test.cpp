#include "orvomaster/database/grid_row_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

constexpr int32_t kRed = 255;

// A Jet table Werte (Nr autoincrement key, Name TEXT(5), Wert DOUBLE, Anzahl LONG, Am DATE)
// holding row 1, and a grid whose row 0 names the fields.
class GridRowSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    connection_ = folder_.Open("Rohdaten.mdb");
    connection_.Execute(
        "CREATE TABLE Werte (Nr AUTOINCREMENT, Name TEXT(5), Wert DOUBLE, Anzahl LONG, Am DATE, "
        "CONSTRAINT Werte PRIMARY KEY (Nr))");
    connection_.Execute("INSERT INTO Werte (Name, Wert, Anzahl) VALUES ('alt', 1.25, 7)");
    grid_.SetCols(4);
    grid_.SetRows(2);
    SetRow(0, {"Nr", "Name", "Wert", "Anzahl"});
  }
  void TearDown() override { ResetDatabaseState(); }

  void SetRow(int32_t row, const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
      grid_.SetTextMatrix(row, static_cast<int32_t>(c), cells[c]);
    }
  }
  // The row of key `nr` as "Name|Wert|Anzahl", Null as "NULL"; "<none>" when missing.
  std::string Stored(int nr) {
    db::Recordset rs = connection_.Execute("SELECT Name, Wert, Anzahl FROM Werte WHERE Nr = " +
                                           std::to_string(nr));
    if (rs.Eof()) return "<none>";
    std::string text;
    for (int i = 0; i < 3; ++i) {
      vb::Variant v = rs.Fields(i).Value();
      text += (i ? "|" : "") + (v.IsNull() ? std::string("NULL") : vb::CStr(v));
    }
    return text;
  }
  int32_t CellColor(int32_t row, int32_t col) {
    grid_.SetRow(row);
    grid_.SetCol(col);
    return grid_.CellBackColor();
  }
  int Count() {
    return vb::CLng(connection_.Execute("SELECT Count(*) FROM Werte").Fields(0).Value());
  }

  JetConnectionFolder folder_;
  db::Connection connection_;
  platform::ui::FlexGrid grid_;
};

TEST_F(GridRowSaveTest, NewRowGetsItsKeyAndAccessConversions) {
  SetRow(1, {"", "neu", "2,5", "12 Stück"});
  vb::Variant key = vb::Variant::Long(0);
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), 0)
      << LetzterFehler;
  EXPECT_EQ(vb::CLng(key), 2);
  EXPECT_EQ(Stored(2), "neu|2,5|12");
}

TEST_F(GridRowSaveTest, ExistingRowKeepsFieldsOfEmptyCells) {
  SetRow(1, {"1", "", "3,75", ""});
  vb::Variant key = vb::Variant::Long(1);
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), 0);
  EXPECT_EQ(Stored(1), "alt|3,75|7");

  // A SELECT text without WHERE gets the key condition; all-empty cells write nothing.
  SetRow(1, {"1", "", "", ""});
  EXPECT_EQ(
      ADO_GridZeileInTabelleSpeichern(connection_, "select * from Werte", "Nr", key, grid_, 1), 0);
  EXPECT_EQ(Stored(1), "alt|3,75|7");
  EXPECT_EQ(Count(), 1);
}

TEST_F(GridRowSaveTest, EmptyRowWithKeyZeroAddsARow) {
  SetRow(1, {"", "", "", ""});
  vb::Variant key = vb::Variant::Long(0);
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), 0);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Stored(vb::CLng(key)), "NULL|NULL|NULL");
}

TEST_F(GridRowSaveTest, ValueTheFieldCannotTakeIsReportedNotReplaced) {
  SetRow(1, {"1", "zu lang", "9", ""});
  vb::Variant key = vb::Variant::Long(1);
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), -3);
  EXPECT_EQ(Stored(1), "alt|1,25|7");  // nothing stored, no "_"
  EXPECT_EQ(CellColor(1, 1), kRed);
  EXPECT_NE(CellColor(1, 2), kRed);
  EXPECT_NE(LetzterFehler.find("zu lang"), std::string::npos) << LetzterFehler;
  EXPECT_NE(LetzterFehler.find("Name"), std::string::npos) << LetzterFehler;
}

// A row is stored whole or not at all: one cell its field refuses (no date, no number, which
// must not become 0) keeps every other cell of the row out too; each refused cell is painted
// red and named with its field.
TEST_F(GridRowSaveTest, ARefusedCellKeepsTheWholeRowOut) {
  grid_.SetCols(5);
  SetRow(0, {"Nr", "Name", "Wert", "Anzahl", "Am"});
  struct Fall {
    std::vector<std::string> zeile;
    std::vector<int32_t> rot;
    std::vector<std::string> genannt;
  };
  const Fall faelle[] = {
      {{"1", "neu", "", "55", "kein Datum"}, {4}, {"Feld Am: Wert 'kein Datum'"}},
      {{"1", "neu", "abc", "", ""}, {2}, {"Feld Wert: Wert 'abc'"}},
      {{"1", "neu", "3", "abc", ""}, {3}, {"Feld Anzahl: Wert 'abc'"}},
      {{"1", "", "abc", "9", "kein Datum"}, {2, 4}, {"Feld Wert: Wert 'abc'", "Feld Am"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.zeile[2] + "/" + f.zeile[3] + "/" + f.zeile[4]);
    for (int32_t c = 0; c < 5; ++c) {
      grid_.SetRow(1);
      grid_.SetCol(c);
      grid_.SetCellBackColor(0);
    }
    SetRow(1, f.zeile);
    vb::Variant key = vb::Variant::Long(1);
    EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), -3);
    EXPECT_EQ(Stored(1), "alt|1,25|7");
    for (int32_t c = 1; c < 5; ++c) {
      const bool rot = std::find(f.rot.begin(), f.rot.end(), c) != f.rot.end();
      EXPECT_EQ(CellColor(1, c) == kRed, rot) << c;
    }
    for (const std::string& teil : f.genannt) {
      EXPECT_NE(LetzterFehler.find(teil), std::string::npos) << LetzterFehler;
    }
  }
  // A new row with a refused cell is not added either.
  SetRow(1, {"", "neu", "abc", "", ""});
  vb::Variant key = vb::Variant::Long(0);
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), -3);
  EXPECT_EQ(Count(), 1);
}

TEST_F(GridRowSaveTest, HeaderNamingNoFieldStopsWithoutStoring) {
  SetRow(0, {"Nr", "Name", "Gibtsnicht", "Anzahl"});
  SetRow(1, {"1", "neu", "5", "9"});
  vb::Variant key = vb::Variant::Long(1);
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), -3);
  EXPECT_EQ(Stored(1), "alt|1,25|7");
  EXPECT_EQ(CellColor(1, 2), kRed);

  // A one-column grid runs out of its error budget at the first error.
  grid_.SetCols(1);
  SetRow(0, {"Gibtsnicht"});
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), -1);
}

TEST_F(GridRowSaveTest, StatementOrRecordsetFailures) {
  vb::Variant key = vb::Variant::Long(1);
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "", "Nr", key, grid_, 1), -2);
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Fehlt", "Nr", key, grid_, 1), -2);
  // A text key cannot reach the statement as SQL.
  key = vb::Variant("1 OR 1=1");
  SetRow(1, {"", "x", "", ""});
  EXPECT_EQ(ADO_GridZeileInTabelleSpeichern(connection_, "Werte", "Nr", key, grid_, 1), 0);
  EXPECT_EQ(Stored(1), "alt|1,25|7");
}

}  // namespace
}  // namespace orvo
