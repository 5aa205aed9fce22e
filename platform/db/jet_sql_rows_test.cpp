// Jet SQL of the shapes the program writes, run through the translator on SQLite: SQL in,
// rows out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/testing/jet_test_database.h"

namespace platform::db {
namespace {

using ::testing::ElementsAre;

// A small basis and raw-data database, built with the program's Jet DDL and INSERTs.
class JetRowsTest : public ::testing::Test {
 protected:
  // The fixture's rows feed every expectation below, so changing a value here changes them.
  // Z2520's Nr is an AUTOINCREMENT key, so its rows get Nr 1 to 4 in insert order (Nr = 1 is Tm
  // 1672531200). The zaehler rows never set anl, which stays NULL, while tagrp's anl is 0. Meters
  // 103 and 105 have no TARIFGRP.
  void SetUp() override {
    for (const char* sql : {
             "CREATE TABLE tagrp (TAGRP_NR LONG, TAGRP_NAME TEXT(30), anl LONG, BasisTarif LONG)",
             "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, anl, BasisTarif) VALUES (1, 'Strom', 0, 1)",
             "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, anl, BasisTarif) VALUES (2, 'Temperatur', "
             "0, 3)",
             "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, anl, BasisTarif) VALUES (3, 'Wasser', 0, 1)",
             "CREATE TABLE zaehler (LZNR LONG, ZNAME TEXT(50), ZQUELLE TEXT(20), STUFE LONG, "
             "TARIFGRP LONG, TARIFGRUPPE TEXT(30), anl LONG)",
             "INSERT INTO zaehler (LZNR, ZNAME, ZQUELLE, STUFE, TARIFGRP, TARIFGRUPPE) VALUES "
             "(101, 'Zähler A', 'M-Bus', 0, 1, 'Strom')",
             "INSERT INTO zaehler (LZNR, ZNAME, ZQUELLE, STUFE, TARIFGRP, TARIFGRUPPE) VALUES "
             "(102, 'ZÄHLER b', 'Ausgebaut', 1, 2, 'Temperatur')",
             "INSERT INTO zaehler (LZNR, ZNAME, ZQUELLE, STUFE, TARIFGRP, TARIFGRUPPE) VALUES "
             "(103, 'EVU-Takt 1', 'M-Bus', 1, NULL, 'Wasser')",
             "INSERT INTO zaehler (LZNR, ZNAME, ZQUELLE, STUFE, TARIFGRP, TARIFGRUPPE) VALUES "
             "(104, 'Äpfel', 'virtuell', 2, 3, 'Wasser')",
             "INSERT INTO zaehler (LZNR, ZNAME, ZQUELLE, STUFE, TARIFGRP, TARIFGRUPPE) VALUES "
             "(105, 'Apfel', 'VBZ', 0, NULL, 'STROM')",
             "CREATE TABLE Z2520 (Nr AUTOINCREMENT, CONSTRAINT Z2520 PRIMARY KEY (Nr))",
             "ALTER TABLE Z2520 ADD DateiNr LONG",
             "ALTER TABLE Z2520 ADD Tm LONG",
             "ALTER TABLE Z2520 ADD E010 DOUBLE",
             "ALTER TABLE Z2520 ADD fehler LONG",
             "ALTER TABLE Z2520 ADD TmPeakNr LONG",
             "ALTER TABLE Z2520 ADD TmDiff LONG",
             "INSERT INTO Z2520 (DateiNr, Tm, E010, fehler) VALUES (0, 1672531200, 1.23456, "
             "NULL)",
             "INSERT INTO Z2520 (DateiNr, Tm, E010, fehler) VALUES (0, 1672531650, 2.5, -1)",
             "INSERT INTO Z2520 (DateiNr, Tm, E010, fehler) VALUES (0, 1672532099, NULL, 0)",
             "INSERT INTO Z2520 (DateiNr, Tm, E010, fehler) VALUES (0, 1672617600, 0.1, NULL)",
         }) {
      // Order matters: each ALTER TABLE needs the CREATE before it, and the INSERTs need the added
      // columns.
      db_.Exec(sql);
    }
  }

  // Google Test builds a new fixture for each test, so every test starts from the rows of SetUp.
  JetTestDatabase db_;
};

// wildcards defaults to kAdo, where "%" is the wildcard; the kDao cases read "*" as any text.
// Several expectations rely on case-insensitive text: 'STROM' finds 'Strom', 'zähler a' finds
// 'Zähler A', and "Äpfel" sorts between "Apfel" and "EVU-Takt 1". In the join case, 103 and 105
// have no TARIFGRP and drop out. Quarter numbers: 1672531650 Mod 900 = 450, 1672531650\900 =
// 1858368, and 450\450 adds 1, giving 1858369. Format with '#.000' gives "1,235" and ",100", and
// NULL stays NULL. 320/67 is about 4.78, so the comparison with 4.7 only holds for floating
// division, and 7/2 gives 3.5.
TEST_F(JetRowsTest, Queries) {
  struct Case {
    const char* sql;
    std::vector<std::string> rows;
    JetWildcards wildcards = JetWildcards::kAdo;
  } cases[] = {
      {"SELECT Top 2 LZNR FROM zaehler ORDER BY LZNR DESC", {"105", "104"}},
      {"SELECT Top 5  * FROM TAGRP WHERE TAGRP_NAME = 'STROM'", {"1|Strom|0|1"}},
      {"SELECT Count(*) FROM zaehler WHERE LZNR IN (SELECT Top 2 LZNR FROM zaehler ORDER BY "
       "LZNR)",
       {"2"}},
      {"SELECT LZNR FROM zaehler WHERE ZNAME = 'zähler a'", {"101"}},
      {"Select * from zaehler where zquelle ='m-bus' and ZNAME like '%ähl%'",
       {"101|Zähler A|M-Bus|0|1|Strom|NULL"}},
      {"SELECT LZNR FROM zaehler WHERE ZNAME Like '*ÄHL*' ORDER BY LZNR",
       {"101", "102"},
       JetWildcards::kDao},
      {"SELECT LZNR FROM zaehler WHERE (zaehler.ZNAME Not Like '*EVU-Takt*') ORDER BY LZNR",
       {"101", "102", "104", "105"},
       JetWildcards::kDao},
      {"SELECT ZNAME FROM zaehler ORDER BY ZNAME",
       {"Apfel", "Äpfel", "EVU-Takt 1", "Zähler A", "ZÄHLER b"}},
      {"SELECT LZNR FROM zaehler WHERE IsNull(TARIFGRP) ORDER BY LZNR", {"103", "105"}},
      {"  SELECT  DISTINCTROW *  From tagrp Where ((tagrp.TAGRP_NR=2)) WITH OWNERACCESS "
       "OPTION;",
       {"2|Temperatur|0|3"}},
      {"SELECT ZQUELLE, Count(*) AS Anz, Max(LZNR) AS MaxNr FROM zaehler GROUP BY ZQUELLE "
       "HAVING Count(*) > 1",
       {"M-Bus|2|103"}},
      {" SELECT zaehler.LZNR, tagrp.TAGRP_NAME FROM zaehler, tagrp, zaehler INNER JOIN tagrp ON "
       "zaehler.TARIFGRP = tagrp.TAGRP_NR ORDER BY zaehler.LZNR",
       {"101|Strom", "102|Temperatur", "104|Wasser"}},
      {"SELECT Tm Mod 900, (Tm\\900)+(Tm Mod 900)\\450 FROM Z2520 ORDER BY Tm",
       {"0|1858368", "450|1858369", "899|1858369", "0|1858464"}},
      {"SELECT DateAdd('s',[Tm],'1/1/1970') AS DateTime ,Tm FROM Z2520 WHERE Nr = 1",
       {"2023-01-01 00:00:00|1672531200"}},
      {"SELECT Format(E010,'#.000') FROM Z2520 ORDER BY Tm", {"1,235", "2,500", "NULL", ",100"}},
      {"SELECT Int(([E010]+0.00055)*1000)/1000 FROM Z2520 WHERE Nr = 1", {"1.235"}},
      {"SELECT 320/67 > 4.7, 7/2, True, False", {"1|3.5|-1|0"}},
      {" SELECT  (([tm]\\900)+([tm] Mod 900)\\450)*900\\86400 AS TgNr , Count((([tm]\\900)+"
       "([tm] Mod 900)\\450)*900\\86400) AS AnzTgNr , DateAdd('s',  (((([tm]\\900)+([tm] Mod "
       "900)\\450)*900\\86400)*86400) , '1/1/1970') as DT FROM Z2520 WHERE (((DATEINR)=0) AND "
       "((TM)>=1672531200)) AND Tm < 1672704000 Group By(([Tm] \\ 900) + ([Tm] Mod 900) \\ 450) "
       "* 900 \\ 86400 HAVING (((Count((([tm]\\900)+([tm] Mod 900)\\450)*900\\86400))<96));",
       {"19358|3|2023-01-01 00:00:00", "19359|1|2023-01-02 00:00:00"}},
  };
  // The SQL is streamed into each failure, so a failing case names itself.
  for (const auto& c : cases) {
    EXPECT_EQ(db_.Rows(c.sql, c.wildcards), c.rows) << c.sql;
  }
}

// The target is zaehler, the table of the SET column. 101, 102 and 104 match groups 1, 2 and 3 and
// take BasisTarif 1, 3 and 1, while 103 and 105, with NULL TARIFGRP, are not joined. That gives
// Changes() == 3.
TEST_F(JetRowsTest, JoinedUpdatesChangeTheTargetTable) {
  db_.Exec(
      " UPDATE  DISTINCTROW tagrp, zaehler, zaehler INNER JOIN tagrp ON zaehler.TARIFGRP = "
      "tagrp.TAGRP_NR Set Zaehler.anl = [tagrp].[BasisTarif] WITH OWNERACCESS OPTION;");
  EXPECT_EQ(db_.Changes(), 3);
  EXPECT_THAT(db_.Rows("SELECT LZNR, anl FROM zaehler ORDER BY LZNR"),
              ElementsAre("101|1", "102|3", "103|NULL", "104|1", "105|NULL"));

  // Level-0 meters without a group number take the number of the group they name.
  db_.Exec(
      "   UPDATE  zaehler, tagrp, zaehler INNER JOIN tagrp ON zaehler.TARIFGRUPPE = "
      "tagrp.TAGRP_NAME Set Zaehler.TarifGrp = [TaGrp].[tagrp_nr] Where ((Zaehler.Stufe = "
      "0) And (Zaehler.TarifGrp Is Null)) WITH OWNERACCESS OPTION;");
  // 103 names 'Wasser' but has Stufe 1, so it keeps NULL. 105 names 'STROM', which joins 'Strom'
  // only under case-insensitive comparison, and takes group 1.
  EXPECT_THAT(db_.Rows("SELECT LZNR, TARIFGRP FROM zaehler WHERE LZNR IN (103, 105)"),
              ElementsAre("103|NULL", "105|1"));
  // The joined table must stay unchanged: tagrp's anl is still 0 after both updates.
  EXPECT_THAT(db_.Rows("SELECT TAGRP_NR, anl FROM tagrp ORDER BY TAGRP_NR"),
              ElementsAre("1|0", "2|0", "3|0"));
}

// TmDiff is the distance to the nearest quarter hour. Example: Tm 1672532099 has quarter 1858369,
// and 1858369 * 900 = 1672532100, so Abs(-1) = 1.
TEST_F(JetRowsTest, RawDataUpdates) {
  db_.Exec(
      "UPDATE Z2520 SET Z2520.TmPeakNr = ([tm]\\900)+([tm] Mod 900)\\450, Z2520.TmDiff = "
      "Abs([tm]-(([tm]\\900)+([tm] Mod 900)\\450)*900) where isnull(TMPEAKNR);");
  EXPECT_THAT(db_.Rows("SELECT TmPeakNr, TmDiff FROM Z2520 ORDER BY Tm"),
              ElementsAre("1858368|0", "1858369|450", "1858369|1", "1858464|0"));

  // AND binds tighter than or, so rows 1 and 4 (fehler NULL) and row 2 (fehler -1, DateiNr 0)
  // change, but not row 3 (fehler 0). Example: 1.23456 + 0.00055 = 1.23511, times 1000 is 1235.11,
  // Int gives 1235, and / 1000 gives 1.235.
  db_.Exec(
      " UPDATE Z2520 SET E010 = Int(([E010]+0.00055)*1000)/1000 where IsNull(fehler) or "
      "fehler = -1 AND DateiNr = 0");
  EXPECT_EQ(db_.Changes(), 3);
  EXPECT_THAT(db_.Rows("SELECT E010 FROM Z2520 ORDER BY Tm"),
              ElementsAre("1.235", "2.5", "NULL", "0.1"));

  // Format returns text with a decimal comma. The typeof check shows that storing it in the DOUBLE
  // column E010 gives a real again, with NULL left null.
  db_.Exec("UPDATE Z2520 Set E010 = Format(E010,'#.000') WHERE DateiNr = 0 ");
  EXPECT_THAT(db_.NativeRows("SELECT E010, typeof(E010) FROM Z2520 ORDER BY Tm"),
              ElementsAre("1.235|real", "2.5|real", "NULL|null", "0.1|real"));
}

// Nr starts at 1, so Nr = 0 copies no rows and only the table's structure. The insert then copies
// Tm 1672531650, 1672532099 and 1672617600. The delete removes the last two, leaving the maximum
// 1672531650.
TEST_F(JetRowsTest, CopiesAndDeletes) {
  db_.Exec("SELECT * INTO Z2520_Fehler FROM Z2520 where Nr = 0");
  EXPECT_THAT(db_.Rows("SELECT Count(*) FROM Z2520_Fehler"), ElementsAre("0"));
  db_.Exec(" INSERT INTO Z2520_Fehler  SELECT  * from Z2520 where Tm > 1672531200");
  db_.Exec("Delete * From Z2520_Fehler where Tm > 1672532000");
  EXPECT_THAT(db_.Rows(" SELECT max(tm) as MaxTm from Z2520_Fehler"), ElementsAre("1672531650"));
  // DISTINCTROW, "*" and the owner-access option must all go. Meters 102 and 103 have STUFE 1, so
  // 3 of 5 remain.
  db_.Exec(
      " DELETE  DISTINCTROW *  From zaehler Where ((zaehler.STUFE = 1)) WITH OWNERACCESS "
      "OPTION;");
  EXPECT_THAT(db_.Rows("SELECT Count(*) FROM zaehler"), ElementsAre("3"));
}

// Every value arrives as text, and the stored value depends on the column's type. '1234,5' in a
// SINGLE becomes the real 1234.5, '01.01.2023 00:00:00' becomes '2023-01-01 00:00:00', and columns
// left out stay NULL. The table name is spelled in three cases across the statements.
TEST_F(JetRowsTest, TextValuesAreStoredByColumnType) {
  db_.Exec("CREATE TABLE ZAEHLERSTAENDE (LZNR LONG)");
  for (const char* column : {"ZStand SINGLE", "DT DATE", "Ta LONG", "Tm LONG", "Impulse SINGLE"}) {
    db_.Exec(std::string("ALTER TABLE ZaehlerStaende ADD ") + column);
  }
  db_.Exec(
      "INSERT INTO zaehlerstaende (lznr, zstand, DT, ta, tm, impulse) VALUES ('101', "
      "'1234,5', '2021-08-15 10:00:00', '1', '1629014400', '0,5')");
  db_.Exec(
      "insert into zaehlerstaende (lznr,DT,Tm,Ta)  values('102','01.01.2023 00:00:00',"
      "'1672531200','0')");
  EXPECT_THAT(db_.NativeRows("SELECT lznr, zstand, typeof(zstand), DT, ta, tm, impulse FROM "
                             "zaehlerstaende ORDER BY DT DESC"),
              ElementsAre("102|NULL|null|2023-01-01 00:00:00|0|1672531200|NULL",
                          "101|1234.5|real|2021-08-15 10:00:00|1|1629014400|0.5"));
}

// After NR 2 is deleted, the next row gets 3, not 2, so AUTOINCREMENT numbers are never reused.
// The index name NAME is used on two tables, which only works because each index is named per
// table.
TEST_F(JetRowsTest, TableDefinitions) {
  db_.Exec("CREATE TABLE METER (NR AUTOINCREMENT, CONSTRAINT METER PRIMARY KEY (NR))");
  db_.Exec("ALTER TABLE METER ADD NAME TEXT(50)");
  db_.Exec("Create INDEX NAME ON METER (NAME)");
  db_.Exec("CREATE TABLE OTHER (NAME TEXT(50))");
  db_.Exec("Create INDEX NAME ON OTHER (NAME)");  // Jet's index names are per table
  db_.Exec("INSERT INTO METER (NAME) VALUES ('a')");
  db_.Exec("INSERT INTO METER (NAME) VALUES ('b')");
  db_.Exec("DELETE FROM METER WHERE NR = 2");
  db_.Exec("INSERT INTO METER (NAME) VALUES ('c')");
  EXPECT_THAT(db_.Rows("SELECT NR, NAME FROM METER ORDER BY NR"), ElementsAre("1|a", "3|c"));
  db_.Exec("DROP INDEX NAME ON METER");

  db_.Exec("Create INDEX pk ON OTHER (NAME) WITH PRIMARY");
  db_.Exec("INSERT INTO OTHER (NAME) VALUES ('Zähler')");
  // The WITH PRIMARY index is unique, and 'ZÄHLER' counts as a duplicate of 'Zähler' because NAME
  // compares without case, so the insert must fail with an error text.
  EXPECT_NE(db_.Error("INSERT INTO OTHER (NAME) VALUES ('ZÄHLER')"), "");
}

}  // namespace
}  // namespace platform::db
