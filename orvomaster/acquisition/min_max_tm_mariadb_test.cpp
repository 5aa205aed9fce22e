// MinMaxTm, the raw-table positions and the memory-file table on the private MariaDB server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/memory_file_table.h"
#include "orvomaster/acquisition/min_max_tm.h"
#include "orvomaster/acquisition/min_max_tm_repair.h"
#include "orvomaster/acquisition/raw_table_positions.h"
#include "orvomaster/acquisition/testing/raw_data_mariadb.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// MinMaxTm as the raw-data update creates it, and raw table Z1 with memory files 0 and 1;
// file 1 holds a row with file 0's newest Tm.
class MinMaxTmMariaDbTest : public RawDataMariaDbTest {
 protected:
  // When the base fixture skipped the test or failed, no tables are created and the test body runs
  // against nothing set up here.
  void SetUp() override {
    RawDataMariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // MinMaxTm exists only after the raw-data update; every call below books into or reads from
    // it.
    ADO_RohdatenbankUpdate(rohdaten, true);
    // Z2 stays empty so that the fallback can be asked about a raw table without rows.
    Sql({"CREATE TABLE Z1 (DateiNr INT, SatzNr INT, Tm INT)",
         "INSERT INTO Z1 VALUES (1, 77, 3000), (0, 10, 1000), (0, 12, 3000), (1, 78, 9000)",
         "CREATE TABLE Z2 (DateiNr INT, SatzNr INT, Tm INT)"});
  }
  // Each MinMaxTm row comes back as one pipe-joined string in Tabelle, DateiNr order, so a whole
  // table compares as one vector.
  static std::vector<std::string> Booked() {
    return RawRows(rohdaten,
                   "SELECT Tabelle, DateiNr, MinTm, MaxTm, HS_SatzNr, MaxNr FROM MinMaxTm "
                   "ORDER BY Tabelle, DateiNr");
  }
};

TEST_F(MinMaxTmMariaDbTest, SetGetFallbackAndRepairPasses) {
  int32_t tm = 0;
  int32_t satz_nr = 0;
  // The fallback books what it finds; the setter overwrites; both read back.
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(5, 0, "Z1", tm, satz_nr), 0);
  // File 0's newest row is SatzNr 12 at Tm 3000; row 10 at Tm 1000 is older.
  EXPECT_EQ(satz_nr, 12);
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(4, 1, "Z1", tm, satz_nr), 0);
  // 78 at Tm 9000, not 77: row 77 shares Tm 3000 with file 0's newest, so the lookup keeps to file
  // 1's rows.
  EXPECT_EQ(satz_nr, 78);
  // Z2 has no rows at all: -2.
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(5, 0, "Z2", tm, satz_nr), -2);
  // Z1 has no rows in file 5; the code here is -3, not Z2's -2.
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(3, 5, "Z1", tm, satz_nr), -3);
  EXPECT_EQ(ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(1, "Z1", 9900, 79), 0);
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(1, "Z1", tm, satz_nr), 0);
  EXPECT_EQ(tm, 9900);
  EXPECT_EQ(satz_nr, 79);
  // The fallback wrote file 0 as MaxTm 3000 with 12 in both HS_SatzNr and MaxNr and left MinTm
  // NULL; file 1 shows the setter's 9900 and 79 in place of the booked 9000 and 78.
  EXPECT_EQ(Booked(), (std::vector<std::string>{"Z1|0|NULL|3000|12|12", "Z1|1|NULL|9900|79|79"}));

  // Rows of an older version: each pass fills its column from the row's own file.
  Sql({"INSERT INTO MinMaxTm (Tabelle, DateiNr) VALUES ('Z2', 0), ('Z1', 3)",
       "UPDATE MinMaxTm SET MaxNr = NULL WHERE Tabelle = 'Z1' AND DateiNr = 1"});
  // Three rows lack MaxNr: Z1 file 1 (just cleared), Z2 file 0 and Z1 file 3.
  EXPECT_EQ(vb::CStr(ADO_SetMaxSpPlatzInTabelleMinMaxTm(rohdaten)), "3");
  // All four rows still have MinTm NULL.
  EXPECT_EQ(vb::CStr(ADO_SetMinTmInTabelleMinMaxTm(rohdaten)), "4");
  // Z1 file 1 gets 9000 and 78 back from the raw table, replacing 9900 and 79; files without raw
  // rows get MinTm -99 and 0 for the three max columns.
  EXPECT_EQ(Booked(), (std::vector<std::string>{"Z1|0|1000|3000|12|12", "Z1|1|3000|9000|78|78",
                                                "Z1|3|-99|0|0|0", "Z2|0|-99|0|0|0"}));
  // Every row now has both columns, so neither pass picks one again.
  EXPECT_EQ(vb::CStr(ADO_SetMaxSpPlatzInTabelleMinMaxTm(rohdaten)), "0");
  EXPECT_EQ(vb::CStr(ADO_SetMinTmInTabelleMinMaxTm(rohdaten)), "0");
}

TEST_F(MinMaxTmMariaDbTest, StationFilesLoadSaveAndLastPosition) {
  Sql(
      {"CREATE TABLE HS_Dateien (LTolvNr INT, HS_Nr TINYINT UNSIGNED, HS_DName VARCHAR(50), "
       "HS_AnzDaten INT, HS_SpalteTm INT, HS_SpalteSpPlatzNr INT, HS_SpalteStartEing INT, "
       "HS_AnzEing INT, HS_BefRead VARCHAR(2), HS_BefInfo VARCHAR(2), HS_EingOffset INT, "
       "HS_EingVon INT, HS_EingBis INT)"});
  TolvTyp station;
  station.iernr = 4;
  station.iername = "Z1";
  station.HS_AnzDateien = 2;
  station.HS_Datei[0].HS_Nr = 4;
  station.HS_Datei[0].HS_DName = "Zähleingänge";
  station.HS_Datei[1].HS_Nr = 2;
  station.HS_Datei[1].HS_DName = "Schalthandlungen";
  station.HS_Datei[1].HS_BefRead = "r2";
  // The station names two memory files; file 0 has no command strings set.
  ASSERT_EQ(Quelm_HS_DateienSpeichernInTbl(adobasis, station), 0);
  // Saving fills file 0's empty command fields in the station itself as well as in the table.
  EXPECT_EQ(station.HS_Datei[0].HS_BefRead, "r0");
  EXPECT_EQ(station.HS_Datei[0].HS_BefInfo, "g0");

  TolvTyp loaded;
  loaded.iernr = 4;
  // The load finds the station by iernr alone and reports the number of files it read.
  EXPECT_EQ(Quelm_HS_DateienLadenAusTbl(adobasis, loaded), 2);
  EXPECT_EQ(loaded.HS_Datei[0].HS_DName, "Zähleingänge");
  EXPECT_EQ(loaded.HS_Datei[1].HS_BefRead, "r2");
  // File 1 was saved with an empty HS_BefInfo and comes back as "g0".
  EXPECT_EQ(loaded.HS_Datei[1].HS_BefInfo, "g0");

  int32_t tm = -1;
  // Memory file 1 of Z1: newest row 78 at Tm 9000.
  EXPECT_EQ(Quelm_HSGetMaxTmUndPos(rohdaten, station, 1, tm), 78);
  EXPECT_EQ(tm, 9000);
  // File 2 has no rows in Z1: position 0 and tm 0.
  EXPECT_EQ(Quelm_HSGetMaxTmUndPos(rohdaten, station, 2, tm), 0);
  EXPECT_EQ(tm, 0);
  station.iername = "Fehlt";
  // A raw table that does not exist gives -1.
  EXPECT_EQ(Quelm_HSGetMaxTmUndPos(rohdaten, station, 1, tm), -1);
}

}  // namespace
}  // namespace orvo
