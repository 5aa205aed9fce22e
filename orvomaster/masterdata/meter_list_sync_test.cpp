#include "orvomaster/masterdata/meter_list_sync.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

// The basis database (adobasis) holds the meters 1 and 2 with stufe above 0 and meter 3
// with stufe 0; the readings database (ado_ZStaende, a second file) holds meter 1 in an
// older state, meter 9 that the basis no longer lists and meter 4 with stufe 0.
class MeterListSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Execute(
        {"CREATE TABLE Zaehler (LZNR LONG, stufe LONG, ZName TEXT(40), ZOrt "
         "TEXT(40), NurQuelle TEXT(10))",
         "INSERT INTO Zaehler VALUES (1, 1, 'Neu eins', Null, 'q')",
         "INSERT INTO Zaehler VALUES (2, 2, 'Neu zwei', 'Halle 2', 'q')",
         "INSERT INTO Zaehler VALUES (3, 0, 'Aus', 'Keller', 'q')"});
    adobasis.Open(Jet(folder_.BasisFile()));
    platform::db::OpenSqliteSession(readings_, /*create=*/true);
    ado_ZStaende.Open(Jet(readings_));
    for (const char* sql :
         {"CREATE TABLE zaehler (lznr LONG, stufe LONG, ZName TEXT(8), ZOrt TEXT(40), "
          "NurZiel TEXT(10))",
          "INSERT INTO zaehler VALUES (1, 1, 'Alt eins', 'Alter Ort', 'z')",
          "INSERT INTO zaehler VALUES (9, 1, 'Weg', 'Irgendwo', 'z')",
          "INSERT INTO zaehler VALUES (4, 0, 'Ruht', 'Lager', 'z')"}) {
      ado_ZStaende.Execute(sql);
    }
    Answer(platform::ui::vbNo);
  }
  void TearDown() override { platform::ui::SetMsgBoxAnswerer(nullptr); }

  static std::string Jet(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file;
  }
  // Answers the deletion question with `answer` and collects every message.
  void Answer(int answer) {
    platform::ui::SetMsgBoxAnswerer(
        [this, answer](const std::string& prompt, int, const std::string&) {
          boxes_.push_back(prompt);
          return answer;
        });
  }
  // The target's rows as "lznr stufe ZName ZOrt NurZiel", by lznr.
  std::vector<std::string> TargetRows() {
    platform::db::Recordset rs;
    rs.Open("SELECT * FROM zaehler ORDER BY lznr", ado_ZStaende, 3);
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string row;
      for (const char* name : {"lznr", "stufe", "ZName", "ZOrt", "NurZiel"}) {
        platform::vb::Variant v = rs.Fields(name).Value();
        row += (row.empty() ? "" : " ") + (v.IsNull() ? std::string("-") : platform::vb::CStr(v));
      }
      rows.push_back(row);
    }
    return rows;
  }

  DaoBasisFolder folder_;
  std::string readings_ = folder_ / "DB005/zstaende.mdb";
  std::vector<std::string> boxes_;
};

TEST_F(MeterListSyncTest, KeepingTheListUpdatesAndAddsMeters) {
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), 2);
  EXPECT_EQ(TargetRows(), (std::vector<std::string>{
                              "1 1 Neu eins Alter Ort z",  // a Null never clears a value
                              "2 2 Neu zwei Halle 2 -",
                              "4 0 Ruht Lager z",
                              "9 1 Weg Irgendwo z",
                          }));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Soll die vorhandene Zählerliste vor dem Synchronisieren gelöscht werden?");
}

TEST_F(MeterListSyncTest, DeletingFirstLeavesExactlyTheSourceMeters) {
  Answer(platform::ui::vbYes);
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), 2);
  EXPECT_EQ(TargetRows(), (std::vector<std::string>{"1 1 Neu eins - -", "2 2 Neu zwei Halle 2 -"}));
}

TEST_F(MeterListSyncTest, AnEmptySelectionCopiesNothing) {
  adobasis.Execute("UPDATE Zaehler SET stufe = 0");
  Answer(platform::ui::vbYes);
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), 0);
  EXPECT_TRUE(TargetRows().empty());
}

// A row that cannot be stored (a value too long for its column) undoes the whole copy, the
// deletion the operator asked for included.
TEST_F(MeterListSyncTest, AFailingRowLeavesTheTargetAsItWas) {
  adobasis.Execute("UPDATE Zaehler SET ZName = 'viel zu lang' WHERE LZNR = 2");
  const std::vector<std::string> before = TargetRows();
  for (int answer : {platform::ui::vbNo, platform::ui::vbYes}) {
    Answer(answer);
    LetzterFehler.clear();
    EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), -3);
    EXPECT_FALSE(LetzterFehler.empty());
    EXPECT_EQ(TargetRows(), before);
    EXPECT_EQ(Beschaeftigt, 0);
  }
}

// A target row of stufe 0 is the meter's row too: it is updated, never doubled.
TEST_F(MeterListSyncTest, AMeterIsMatchedOverTheWholeTarget) {
  adobasis.Execute("UPDATE Zaehler SET LZNR = 4, stufe = 3 WHERE LZNR = 3");
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), 3);
  EXPECT_EQ(TargetRows(),
            (std::vector<std::string>{"1 1 Neu eins Alter Ort z", "2 2 Neu zwei Halle 2 -",
                                      "4 3 Aus Keller z", "9 1 Weg Irgendwo z"}));
}

// While busy (a copy or a fetch cycle runs) the copy does not start; during its own run it
// holds the flag.
TEST_F(MeterListSyncTest, ABusyProgramRefusesTheCopy) {
  const std::vector<std::string> before = TargetRows();
  Beschaeftigt = 1;
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), -3);
  EXPECT_EQ(TargetRows(), before);
  EXPECT_TRUE(boxes_.empty());
  Beschaeftigt = 0;
  int32_t busy_while_asked = -1;
  platform::ui::SetMsgBoxAnswerer([&](const std::string&, int, const std::string&) {
    busy_while_asked = Beschaeftigt;
    return platform::ui::vbNo;
  });
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), 2);
  EXPECT_EQ(busy_while_asked, 1);
  EXPECT_EQ(Beschaeftigt, 0);
}

TEST_F(MeterListSyncTest, AMissingTargetTableIsReported) {
  ado_ZStaende.Execute("DROP TABLE zaehler");
  LetzterFehler.clear();
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), -3);
  EXPECT_FALSE(LetzterFehler.empty());
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1], "Fehler beim öffnen der Tabelle Zähler in der Export Datenbank!");
}

TEST_F(MeterListSyncTest, ClosedConnectionsAreOpenedFirst) {
  // The basis reconnects to DBPath & "basis.mdb"; the readings database is not configured.
  adobasis.Close();
  ado_ZStaende.Close();
  BasisDBName = "basis.mdb";
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), -2);
  EXPECT_EQ(adobasis.State(), 1);
  EXPECT_EQ(LetzterFehler, "Keine IP bzw. kein DBName angegeben.");
  EXPECT_TRUE(boxes_.empty());

  adobasis.Close();
  daoBasis.Close();
  std::remove(folder_.BasisFile().c_str());
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), -1);
  EXPECT_EQ(std::fopen(folder_.BasisFile().c_str(), "r"), nullptr);  // not created
}

}  // namespace
}  // namespace orvo
