/*
 * Tests the loading of a collector's memory-file rows from HS_Dateien into a TolvTyp record, and
 * the creation of the station configuration table, on a CollectorBasis test database. StoreRows
 * writes the rows for collector 1, and MarkedRecord gives a record whose entries all carry marker
 * values. Each test can then tell which entries the load overwrote, which it set free and which it
 * left alone.
 */
#include "orvomaster/acquisition/memory_file_table.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

// Stores `count` rows for collector 1, numbered 1 to count, named "D<n>".
void StoreRows(CollectorBasis& basis, int count) {
  // Rows are numbered from 1 and differ only in number and name: count 3 gives D1, D2 and D3, all
  // with read command "r1" and info command "g1".
  for (int n = 1; n <= count; ++n) {
    basis.Basis(
        {"INSERT INTO HS_Dateien (LTolvNr, HS_Nr, HS_DName, HS_AnzDaten, HS_SpalteTm, "
         "HS_SpalteSpPlatzNr, HS_SpalteStartEing, HS_AnzEing, HS_BefRead, HS_BefInfo, "
         "HS_EingOffset, HS_EingVon, HS_EingBis) VALUES (1, " +
         std::to_string(n) + ", 'D" + std::to_string(n) +
         "', 100, 2, 1, 3, 4, 'r1', 'g1', 0, 1, 4)"});
  }
}

// A record whose every entry is marked, so that what the load leaves alone shows.
TolvTyp MarkedRecord() {
  TolvTyp record;
  record.iernr = 1;
  record.HS_AnzDateien = 5;
  // Every one of the 12 entries gets the same markers. With HS_AnzDateien at 5, the unchanged
  // record in the -2 case shows as well.
  for (TolvHSDatei& entry : record.HS_Datei) {
    entry.HS_Nr = 99;
    entry.HS_DName = "alt";
    entry.HS_BefInfo = "x";
    entry.HS_PosLastRead = 1234;
  }
  return record;
}

TEST(MemoryFileTableTest, LoadSetsTheRestFreeUpToEntry8) {
  CollectorBasis basis;
  StoreRows(basis, 3);
  TolvTyp record = MarkedRecord();
  EXPECT_EQ(Quelm_HS_DateienLadenAusTbl(adobasis, record), 3);
  EXPECT_EQ(record.HS_AnzDateien, 3);
  EXPECT_EQ(record.HS_Datei[2].HS_DName, "D3");
  EXPECT_EQ(record.HS_Datei[2].HS_BefInfo, "g1");
  EXPECT_EQ(record.HS_Datei[2].HS_PosLastRead, 1234);  // positions are not stored
  // Three rows were loaded, so entries 3 to 8 are set free. Entries 9 to 11 lie beyond 8 and keep
  // their "alt" markers.
  for (int i = 3; i <= 8; ++i) {
    EXPECT_EQ(record.HS_Datei[i].HS_Nr, 0);
    EXPECT_EQ(record.HS_Datei[i].HS_DName, "");
    EXPECT_EQ(record.HS_Datei[i].HS_BefInfo, "g");
  }
  for (int i = 9; i <= 11; ++i) EXPECT_EQ(record.HS_Datei[i].HS_DName, "alt");

  // Collector 2 has no rows: the result is -2, and both the count and the entries stay as marked.
  TolvTyp other = MarkedRecord();
  other.iernr = 2;
  EXPECT_EQ(Quelm_HS_DateienLadenAusTbl(adobasis, other), -2);
  EXPECT_EQ(other.HS_AnzDateien, 5);
  EXPECT_EQ(other.HS_Datei[0].HS_DName, "alt");
}

// The record has room for 12 files: the rest is logged and left out, the 12 serve.
TEST(MemoryFileTableTest, RowsBeyondTwelveAreLoggedAndIgnored) {
  CollectorBasis basis;
  // Fourteen rows stored: only the first 12 fit, so D12 lands in entry 11 and the two extra rows
  // show up only in the log.
  StoreRows(basis, 14);
  TolvTyp record = MarkedRecord();
  EXPECT_EQ(Quelm_HS_DateienLadenAusTbl(adobasis, record), 12);
  EXPECT_EQ(record.HS_AnzDateien, 12);
  EXPECT_EQ(record.HS_Datei[11].HS_DName, "D12");
  EXPECT_NE(basis.LogText().find("Quelm_HS_DateienLadenAusTbl : mehr als 12 Speicherdateien für "
                                 "LTolvNr 1, weitere Zeilen werden ignoriert"),
            std::string::npos);
}

// The station configuration table is made once; a second start adds nothing.
TEST(MemoryFileTableTest, ConfigurationTableIsCreatedOnce) {
  CollectorBasis basis;
  Quelm_CfgTabelleErzeugen();
  basis.Basis(
      {"INSERT INTO QuelmCfgTabelle (LTolvNr, CfgName, AnzEintr, BefNr) "
       "VALUES (4, 'Lastabwurf', 3, 2)"});
  // After the column is dropped the table no longer matches the create definition. Four columns
  // and the kept row after the second call show that the existing table was left alone.
  basis.Basis({"ALTER TABLE QuelmCfgTabelle DROP COLUMN BefNr"});
  Quelm_CfgTabelleErzeugen();
  platform::db::Recordset rs;
  rs.Open("SELECT * FROM QuelmCfgTabelle", adobasis);
  EXPECT_EQ(rs.FieldCount(), 4);
  EXPECT_EQ(rs.Fields("nr").Value().Type(), platform::vb::vbLong);
  EXPECT_EQ(platform::vb::CStr(rs.Fields("CfgName").Value()), "Lastabwurf");
}

}  // namespace
}  // namespace orvo
