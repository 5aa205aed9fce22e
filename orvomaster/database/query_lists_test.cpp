/*
 * Tests the combo and list box fills against a Jet table of three customers, one of them with a
 * Null name. The checks cover item texts joined from several fields, which rows give items, the
 * preselected index and the per-item numbers. They also cover the SQL rewritten by
 * ADO_GetRecordset, the single selection signal and the list box's result codes.
 */
#include "orvomaster/database/query_lists.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <string>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// The combo's or list's item texts.
template <typename Box>
std::vector<std::string> Items(const Box& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.count(); ++i) {
    // QComboBox gives item texts through itemText, QListWidget through its items, so the box type
    // picks the call at compile time.
    if constexpr (std::is_same_v<Box, QComboBox>) {
      items.push_back(box.itemText(i).toStdString());
    } else {
      items.push_back(box.item(i)->text().toStdString());
    }
  }
  return items;
}

// adobasis on a Jet database with table Kunden: three customers, one without a name.
class QueryListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    adobasis = folder_.Open("basis.mdb");
    adobasis.Execute("CREATE TABLE Kunden (Id LONG, Name TEXT(50), Ort TEXT(50))");
    adobasis.Execute("INSERT INTO Kunden VALUES (10, 'Meier', 'Ulm')");
    adobasis.Execute("INSERT INTO Kunden VALUES (20, NULL, 'Bonn')");
    adobasis.Execute("INSERT INTO Kunden VALUES (30, 'Schulz', 'Kiel')");
  }
  void TearDown() override { ResetDatabaseState(); }

  JetConnectionFolder folder_;
};

TEST_F(QueryListsTest, ComboJoinsFieldsAndSkipsNullNames) {
  QComboBox combo;
  // The old item must vanish, showing that the combo is cleared before it is filled.
  combo.addItem("alt");
  // Counting currentIndexChanged shows that the fill itself is held back and only the final
  // selection signals, once.
  QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
  std::string sql = "SELECT * FROM Kunden ORDER BY Id;";
  ADO_ComboFuellen(sql, combo, "Name;Ort", "Id", vb::Variant("Kiel"), " - ");
  EXPECT_EQ(Items(combo), (std::vector<std::string>{"Meier - Ulm", "Schulz - Kiel"}));
  // Kiel is the last listed field of the Schulz item, so index 1 is chosen; customer 20, whose
  // name is Null, gives no item.
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(combo.itemData(0).toInt(), 10);
  EXPECT_EQ(combo.itemData(1).toInt(), 30);
  EXPECT_EQ(sql.find(';'), std::string::npos);  // rewritten by ADO_GetRecordset
  EXPECT_EQ(changes.count(), 1);

  // Without a select value the first item; a failing query leaves the box empty.
  ADO_ComboFuellen(sql, combo, "Name", "", vb::Variant(""), "");
  EXPECT_EQ(combo.currentIndex(), 0);
  sql = "SELECT * FROM Fehlt";
  ADO_ComboFuellen(sql, combo, "Name", "", vb::Variant(""), "");
  // The combo is cleared before the failing query runs, so no item stays.
  EXPECT_EQ(combo.count(), 0);
}

TEST_F(QueryListsTest, ListBoxSelectsTheMatchingRow) {
  QListWidget list;
  std::string sql = "SELECT * FROM Kunden ORDER BY Id";
  // Matching 20 against the last field, Id, selects the Null-named row, which the list keeps with
  // an empty first field; the result is its index 1.
  EXPECT_EQ(ADO_ListBoxFuellen(adobasis, sql, list, "Name;Ort;Id", "Id", vb::Variant(20)), 1);
  EXPECT_EQ(Items(list),
            (std::vector<std::string>{"Meier\tUlm\t10", "\tBonn\t20", "Schulz\tKiel\t30"}));
  EXPECT_EQ(list.currentRow(), 1);
  EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 30);

  // No row matches "Nirgends", so the result is 0 and the first row is selected.
  EXPECT_EQ(ADO_ListBoxFuellen(adobasis, sql, list, "Ort", "", vb::Variant("Nirgends")), 0);
  EXPECT_EQ(list.currentRow(), 0);
}

TEST_F(QueryListsTest, ListBoxResultCodes) {
  QListWidget list;
  list.addItem("alt");
  std::string sql = "SELECT * FROM Kunden WHERE Id > 100";
  // -3 leaves the old item, since the list is cleared only after the row count check.
  EXPECT_EQ(ADO_ListBoxFuellen(adobasis, sql, list, "Name", "", vb::Variant()), -3);
  EXPECT_EQ(Items(list), std::vector<std::string>{"alt"});
  sql = "SELECT * FROM Fehlt";
  EXPECT_EQ(ADO_ListBoxFuellen(adobasis, sql, list, "Name", "", vb::Variant()), -2);
  db::Connection closed;
  // The connection state is checked before any query, so the closed connection returns -1.
  EXPECT_EQ(ADO_ListBoxFuellen(closed, sql, list, "Name", "", vb::Variant()), -1);
}

}  // namespace
}  // namespace orvo
