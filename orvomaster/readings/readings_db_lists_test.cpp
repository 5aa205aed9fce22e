/*
 * Checks the delete bound against fixed instants and checks the readings delete against a real
 * table. The fixture creates zaehlerstaende in a fresh database for each test, with meters 1 to 3
 * at tm 100, 200 and 300, and Rest reads back the rows that are left. The delete cases run one
 * after another on the same table, so each expected rest includes what the earlier cases removed.
 * A trigger that refuses meter 3 shows that the whole delete is rolled back, and an unopened
 * connection shows the fixed message.
 */
#include "orvomaster/readings/readings_db_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The UTC bound of a local date: oracle Python zoneinfo, Europe/Berlin.
TEST(ReadingsDbListsTest, DeleteBoundIsTheUtcInstantOfTheLocalDate) {
  // A winter date and a summer date, so the two results differ by the summer-time hour as well.
  EXPECT_EQ(LoeschGrenzeUtc(vb::Variant("15.01.2024 00:00")), 1705273200);
  EXPECT_EQ(LoeschGrenzeUtc(vb::Variant("01.07.2024 00:00")), 1719784800);
}

class ReadingsDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = folder_.Open("zstaende.mdb");
    db_.Execute("CREATE TABLE zaehlerstaende (lznr INTEGER, tm INTEGER, zstand DOUBLE)");
    for (int lznr : {1, 2, 3}) {
      for (int tm : {100, 200, 300}) {
        db_.Execute("INSERT INTO zaehlerstaende (lznr, tm, zstand) VALUES (" +
                    std::to_string(lznr) + ", " + std::to_string(tm) + ", 1)");
      }
    }
  }

  // The rows left, as "lznr:tm" in table order.
  std::string Rest() {
    platform::db::Recordset rs;
    rs.Open("SELECT lznr, tm FROM zaehlerstaende ORDER BY lznr, tm", db_);
    std::string rest;
    // Ordered by lznr and then tm, so the expected strings are stable whatever order the rows were
    // stored in.
    for (; !rs.Eof(); rs.MoveNext()) {
      rest += vb::CStr(rs.Fields("lznr").Value()) + ":" + vb::CStr(rs.Fields("tm").Value()) + " ";
    }
    return rest;
  }

  JetConnectionFolder folder_;
  platform::db::Connection db_;
};

TEST_F(ReadingsDeleteTest, DeletesOnlyTheListedMetersBeyondTheBound) {
  struct Fall {
    bool nach;
    std::vector<double> zaehler;
    std::string rest;
  } faelle[] = {
      {true, {1, 3}, "1:100 1:200 2:100 2:200 2:300 3:100 3:200 "},
      {false, {2}, "1:100 1:200 2:200 2:300 3:100 3:200 "},
      {false, {}, "1:100 1:200 2:200 2:300 3:100 3:200 "},
  };
  // The cases accumulate: the second case's rest already lacks 1:300 and 3:300, removed by the
  // first case.
  for (const Fall& fall : faelle) {
    EXPECT_TRUE(ZaehlerstaendeLoeschen(db_, fall.zaehler, 200, fall.nach)) << LetzterFehler;
    EXPECT_EQ(Rest(), fall.rest);
  }
}

TEST_F(ReadingsDeleteTest, AFailingStatementRollsBackTheWholeClick) {
  // The third meter's delete is refused by the database.
  db_.Execute(
      "CREATE TRIGGER sperre BEFORE DELETE ON zaehlerstaende WHEN old.lznr = 3 "
      "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
  const std::string vorher = Rest();
  // With bound 150 the deletes for meters 1 and 2 succeed before meter 3 aborts, so an unchanged
  // Rest proves that those earlier deletes were rolled back.
  EXPECT_FALSE(ZaehlerstaendeLoeschen(db_, {1, 2, 3}, 150, true));
  EXPECT_NE(LetzterFehler.find("gesperrt"), std::string::npos) << LetzterFehler;
  EXPECT_EQ(Rest(), vorher);

  // Never opened, so the state check fails before any transaction is begun.
  platform::db::Connection zu;
  // Cleared so that the message compared below can only come from this call.
  LetzterFehler.clear();
  EXPECT_FALSE(ZaehlerstaendeLoeschen(zu, {1}, 150, true));
  EXPECT_EQ(LetzterFehler, "Keine Verbindung zur Datenbank");
}

}  // namespace
}  // namespace orvo
