/*
 * Table-driven checks that TranslateJetSql turns each Jet statement into exactly the expected
 * SQLite text, grouped by construct, plus SplitSelectInto and TranslateJetSqlSkippingFailedRows,
 * whose results can be empty. The expected strings also fix the output format. Blank runs and line
 * breaks outside literals shrink to one blank, and leading and trailing blanks are dropped. Words
 * that are not rewritten keep their spelling and case.
 */
#include "platform/db/jet_sql.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::db {
namespace {

// what is streamed into a failure to name the case. wildcards is kAdo unless a case asks for DAO's
// "*", "?" and "#".
struct Case {
  const char* what;
  const char* jet;
  const char* sqlite;
  JetWildcards wildcards = JetWildcards::kAdo;
};

void ExpectTranslations(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateJetSql(c.jet, c.wildcards), c.sqlite) << c.what;
  }
}

// LIMIT lands after ORDER BY, before a final ";", and inside a sub-query's parentheses. Tables
// listed first and joined again lose the list, and the ON condition gets parentheses. With two
// joins, the conditions are ANDed after the last one. Parenthesised joins, comma joins without
// repeated tables and LEFT JOIN come back unchanged.
TEST(JetSqlTest, SelectForms) {
  ExpectTranslations({
      {"row limit of ADO_GetRecordset (upper-cased, two blanks)",
       "SELECT Top 5  * FROM T WHERE N = 'A'", "SELECT * FROM T WHERE N = 'A' LIMIT 5"},
      {"table name only", "SELECT Top 1 * from ZAEHLER", "SELECT * from ZAEHLER LIMIT 1"},
      {"lower case, ORDER BY stays before the limit",
       " select top 3000 Nr,Tm,SatzNr from Z2520 where Tm > 5 ORDER BY Tm ",
       "select Nr,Tm,SatzNr from Z2520 where Tm > 5 ORDER BY Tm LIMIT 3000"},
      {"TOP in a sub-query", "SELECT Top 1 * FROM A WHERE x IN (SELECT Top 2 y FROM B ORDER BY y)",
       "SELECT * FROM A WHERE x IN (SELECT y FROM B ORDER BY y LIMIT 2) LIMIT 1"},
      {"limit before the semicolon", "SELECT TOP 1 Min(TM) AS [MinVonTM] FROM Z;",
       "SELECT Min(TM) AS [MinVonTM] FROM Z LIMIT 1;"},
      {"TOP after DISTINCT", "SELECT DISTINCT TOP 2 lznr FROM zaehler",
       "SELECT DISTINCT lznr FROM zaehler LIMIT 2"},
      {"DISTINCTROW and the owner-access option",
       "  SELECT  DISTINCTROW *  From zaehler Where ((zaehler.lznr=5)) WITH OWNERACCESS OPTION;",
       "SELECT * From zaehler Where ((zaehler.lznr=5));"},
      {"column probe of AddFieldToTable", "SELECT  Top 1 F FROM T", "SELECT F FROM T LIMIT 1"},
      {"column probe of ADO_FeldExistiert", "SELECT [F] FROM T", "SELECT [F] FROM T"},
      {"SELECT INTO copies the structure", "SELECT * INTO Z2520_Fehler FROM Z2520 where Nr = 0",
       "CREATE TABLE Z2520_Fehler AS SELECT * FROM Z2520 where Nr = 0"},
      {"tables listed first and joined again",
       " SELECT  vk.lznr, zaehler.TARIFGRP, vk.tarif_grp FROM zaehler, vk, zaehler INNER JOIN "
       "vk ON zaehler.LZNR = vk.lznr GROUP BY vk.lznr, zaehler.TARIFGRP, vk.tarif_grp Having "
       "((Zaehler.TarifGrp <> [tarif_grp])) WITH OWNERACCESS OPTION;",
       "SELECT vk.lznr, zaehler.TARIFGRP, vk.tarif_grp FROM zaehler INNER JOIN vk ON "
       "(zaehler.LZNR = vk.lznr) GROUP BY vk.lznr, zaehler.TARIFGRP, vk.tarif_grp Having "
       "((Zaehler.TarifGrp <> [tarif_grp]));"},
      {"three tables in two joins",
       "SELECT ta.TA_NAME FROM ta, tazuordnung, tagrp, tazuordnung INNER JOIN ta ON "
       "tazuordnung.zta = ta.TA_NR, ta INNER JOIN tagrp ON ta.TA_GRPNR = tagrp.TAGRP_NR Where "
       "((tazuordnung.zlznr = 7)) ORDER BY ta.Ta_Reihenfolge",
       "SELECT ta.TA_NAME FROM ta INNER JOIN tazuordnung INNER JOIN tagrp ON (tazuordnung.zta = "
       "ta.TA_NR) AND (ta.TA_GRPNR = tagrp.TAGRP_NR) Where ((tazuordnung.zlznr = 7)) ORDER BY "
       "ta.Ta_Reihenfolge"},
      {"INSERT from a joined SELECT",
       " INSERT INTO tbZaehlerPlatzZuOrdnung ( LZPlzNr, lznr ) SELECT  tbZaehlerPlatz.LZPlzNr, "
       "zaehler.LZNR FROM tbZaehlerPlatz, zaehler, zaehler INNER JOIN tbZaehlerPlatz ON "
       "zaehler.Zaehlerplatz = tbZaehlerPlatz.ZaehlerPlatz",
       "INSERT INTO tbZaehlerPlatzZuOrdnung ( LZPlzNr, lznr ) SELECT tbZaehlerPlatz.LZPlzNr, "
       "zaehler.LZNR FROM tbZaehlerPlatz INNER JOIN zaehler ON (zaehler.Zaehlerplatz = "
       "tbZaehlerPlatz.ZaehlerPlatz)"},
      {"nested joins SQLite reads as they are",
       "SELECT * FROM (zaehler INNER JOIN VBZListe ON zaehler.ZNR = VBZListe.VBZNr) INNER JOIN "
       "VBZ_Zuordnung ON VBZListe.VBZLNr = VBZ_Zuordnung.VBZNr",
       "SELECT * FROM (zaehler INNER JOIN VBZListe ON zaehler.ZNR = VBZListe.VBZNr) INNER JOIN "
       "VBZ_Zuordnung ON VBZListe.VBZLNr = VBZ_Zuordnung.VBZNr"},
      {"a comma join without repeated tables",
       "SELECT * FROM IER, MODEM WHERE IER.VERBINDUNG = MODEM.ModemName",
       "SELECT * FROM IER, MODEM WHERE IER.VERBINDUNG = MODEM.ModemName"},
      {"outer joins are left to the engine", "SELECT * FROM a, b, a LEFT JOIN b ON a.x = b.x",
       "SELECT * FROM a, b, a LEFT JOIN b ON a.x = b.x"},
  });
}

// Every DELETE form keeps only "DELETE From ...". INSERT coercion touches only text literals of an
// INSERT with a column list, and numbers and expressions like 2 + 3 stay as written.
TEST(JetSqlTest, ChangingStatements) {
  ExpectTranslations({
      {"DELETE *", "Delete * From Z2520 where Tm > 5", "Delete From Z2520 where Tm > 5"},
      {"DELETE DISTINCTROW *",
       " DELETE  DISTINCTROW *  From DiaZuOrdnung Where ((DiaZuOrdnung.LDNr = 3)) WITH "
       "OWNERACCESS OPTION;",
       "DELETE From DiaZuOrdnung Where ((DiaZuOrdnung.LDNr = 3));"},
      {"DELETE t.*", "DELETE t.* FROM t WHERE a = 1", "DELETE FROM t WHERE a = 1"},
      {"plain DELETE", "DELETE FROM MINMAXTM", "DELETE FROM MINMAXTM"},
      {"text values of INSERT are converted by their columns",
       "INSERT INTO zaehlerstaende (lznr, zstand, DT) VALUES ('12', '1234,5', '15.08.2021')",
       "INSERT INTO zaehlerstaende (lznr, zstand, DT) VALUES (jet_coerce('12', "
       "'zaehlerstaende', 'lznr'), jet_coerce('1234,5', 'zaehlerstaende', 'zstand'), "
       "jet_coerce('15.08.2021', 'zaehlerstaende', 'DT'))"},
      {"numbers and expressions are not", "INSERT INTO t ([a], b) VALUES (1, 2 + 3)",
       "INSERT INTO t ([a], b) VALUES (1, 2 + 3)"},
      {"INSERT without a column list", "INSERT INTO MODEM VALUES ('Offline')",
       "INSERT INTO MODEM VALUES ('Offline')"},
  });
}

// The target is the table named by the SET column's qualifier: in the vk case the first listed
// table is vk, but the tables joined again lead with tbZaehlerPlatzZuOrdnung, and the target is
// still vk. The ON condition moves into WHERE in parentheses and is ANDed with the old WHERE, also
// parenthesised. SET columns lose their qualifier. Format becomes jet_format inside jet_coerce.
TEST(JetSqlTest, Updates) {
  ExpectTranslations({
      {"qualified SET column",
       "UPDATE zaehler SET zaehler.TaGemessen = 5 WHERE "
       "(((zaehler.TARIFGRP)=1))",
       "UPDATE zaehler SET TaGemessen = 5 WHERE (((zaehler.TARIFGRP)=1))"},
      {"True", "UPDATE  MB_IndexListe SET MB_IndexListe.Speichern = True",
       "UPDATE MB_IndexListe SET Speichern = -1"},
      {"DISTINCTROW and the owner-access option",
       " UPDATE  DISTINCTROW tagrp SET tagrp.Anl = 0 WITH OWNERACCESS OPTION;",
       "UPDATE tagrp SET Anl = 0;"},
      {"text literals are converted by their columns",
       "UPDATE tagrp SET tagrp.BasisEinheit = '°C', tagrp.BasisEinheitLst = '°C' WHERE "
       "(((tagrp.TAGRP_NAME)='Temperatur'))",
       "UPDATE tagrp SET BasisEinheit = jet_coerce('°C', 'tagrp', 'BasisEinheit'), "
       "BasisEinheitLst = jet_coerce('°C', 'tagrp', 'BasisEinheitLst') WHERE "
       "(((tagrp.TAGRP_NAME)='Temperatur'))"},
      {"so are Format results",
       "UPDATE Z2519 Set E001 = Format(E001,'#.000') , E002 = Format(E002,'#.000') WHERE "
       "DateiNr = 0 ",
       "UPDATE Z2519 Set E001 = jet_coerce(jet_format(E001,'#.000'), 'Z2519', 'E001'), E002 = "
       "jet_coerce(jet_format(E002,'#.000'), 'Z2519', 'E002') WHERE DateiNr = 0"},
      {"tables listed first, then joined",
       " UPDATE  DISTINCTROW tagrp, zaehler, zaehler INNER JOIN tagrp ON zaehler.TARIFGRP = "
       "tagrp.TAGRP_NR Set Zaehler.anl = [tagrp].[anl] WITH OWNERACCESS OPTION;",
       "UPDATE zaehler Set anl = [tagrp].[anl] FROM tagrp WHERE (zaehler.TARIFGRP = "
       "tagrp.TAGRP_NR);"},
      {"joined, with a WHERE",
       "   UPDATE  zaehler, tagrp, zaehler INNER JOIN tagrp ON zaehler.TARIFGRUPPE = "
       "tagrp.TAGRP_NAME Set Zaehler.TarifGrp = [TaGrp].[tagrp_nr] Where ((Zaehler.Stufe = 0) "
       "And (Zaehler.TarifGrp Is Null)) WITH OWNERACCESS OPTION;",
       "UPDATE zaehler Set TarifGrp = [TaGrp].[tagrp_nr] FROM tagrp Where (zaehler.TARIFGRUPPE "
       "= tagrp.TAGRP_NAME) AND (((Zaehler.Stufe = 0) And (Zaehler.TarifGrp Is Null)));"},
      {"the target is the table of the SET column, not the first listed",
       " UPDATE  DISTINCTROW vk, tbZaehlerPlatzZuOrdnung, tbZaehlerPlatzZuOrdnung INNER JOIN vk "
       "ON tbZaehlerPlatzZuOrdnung.lznr = vk.lznr  Set vk.lzplznr = "
       "[tbzaehlerplatzzuordnung].[lzplznr] Where ((vk.satznr >= 0 And vk.satznr <= 20000))",
       "UPDATE vk Set lzplznr = [tbzaehlerplatzzuordnung].[lzplznr] FROM "
       "tbZaehlerPlatzZuOrdnung Where (tbZaehlerPlatzZuOrdnung.lznr = vk.lznr) AND "
       "(((vk.satznr >= 0 And vk.satznr <= 20000)))"},
      {"a join without the list",
       "UPDATE DiaZuOrdnung INNER JOIN zaehler ON DiaZuOrdnung.LZNr = zaehler.LZNR SET "
       "DiaZuOrdnung.meter_id = [zaehler].[meter_id]",
       "UPDATE DiaZuOrdnung SET meter_id = [zaehler].[meter_id] FROM zaehler WHERE "
       "(DiaZuOrdnung.LZNr = zaehler.LZNR)"},
      {"two assignments through a join",
       " UPDATE t INNER JOIN t_temp ON t_temp.Nr = t.Nr -1 SET t.ZStandalt = t_temp.ZStandNeu "
       ", t.Tmalt = t_temp.Tm",
       "UPDATE t SET ZStandalt = t_temp.ZStandNeu, Tmalt = t_temp.Tm FROM t_temp WHERE "
       "(t_temp.Nr = t.Nr -1)"},
  });
}

TEST(JetSqlTest, Expressions) {
  ExpectTranslations({
      {"IsNull", " SELECT Top 3000 *  from MINMAXTM where IsNull(maxnr)",
       "SELECT * from MINMAXTM where ((maxnr) IS NULL) LIMIT 3000"},
      {"Int, floating division and IsNull",
       " UPDATE Z2520 SET E010 = Int(([E010]+0.00055)*1000)/1000 where IsNull(fehler) or "
       "fehler = -1 AND DateiNr = 0",
       "UPDATE Z2520 SET E010 = jet_int(([E010]+0.00055)*1000) * 1.0 / 1000 where ((fehler) IS "
       "NULL) or fehler = -1 AND DateiNr = 0"},
      {"division inside a sum",
       "SELECT Sum(([f])*((([E009]-45)*(320/67))+110)/60) AS kWh FROM Z8195",
       "SELECT Sum(([f])*((([E009]-45)*(320 * 1.0 / 67))+110) * 1.0 / 60) AS kWh FROM Z8195"},
      {"quarter-hour numbers with \\ and Mod",
       "UPDATE T SET T.TmRest = [tm] Mod 900, T.TmPeakNr = ([tm]\\900)+([tm] Mod 900)\\450",
       "UPDATE T SET TmRest = jet_mod([tm], 900), TmPeakNr = (jet_intdiv([tm], 900))+"
       "jet_intdiv((jet_mod([tm], 900)), 450)"},
      {"* binds tighter than \\", "SELECT (a+b)*900\\86400 FROM t",
       "SELECT jet_intdiv((a+b)*900, 86400) FROM t"},
      {"\\ takes a product on its right", "SELECT a \\ b * c FROM t",
       "SELECT jet_intdiv(a, b * c) FROM t"},
      {"\\ binds tighter than Mod", "SELECT a Mod b \\ c FROM t",
       "SELECT jet_mod(a, jet_intdiv(b, c)) FROM t"},
      {"a sign binds tighter, + and - looser", "SELECT a * -b \\ c Mod d - e FROM t",
       "SELECT jet_mod(jet_intdiv(a * -b, c), d) - e FROM t"},
      {"chains nest from the left", "SELECT a \\ b \\ c FROM t",
       "SELECT jet_intdiv(jet_intdiv(a, b), c) FROM t"},
      {"function calls and qualified names as operands", "SELECT Abs(x.tm) Mod t.y FROM t",
       "SELECT jet_mod(Abs(x.tm), t.y) FROM t"},
      {"a call right after a word keeps a blank", "SELECT 1 FROM t GROUP BY([Tm] + 1) \\ 900",
       "SELECT 1 FROM t GROUP BY jet_intdiv(([Tm] + 1), 900)"},
      {"a floating quotient as left operand", "SELECT a / b \\ c FROM t",
       "SELECT jet_intdiv(a * 1.0 / b, c) FROM t"},
      {"DateAdd", "SELECT DateAdd('s',[Tm],'1/1/1970') AS DateTime ,Tm FROM Z",
       "SELECT jet_dateadd('s',[Tm],'1/1/1970') AS DateTime ,Tm FROM Z"},
      {"False", "SELECT * FROM t WHERE Anzeigen = False", "SELECT * FROM t WHERE Anzeigen = 0"},
      {"DAO wildcards",
       "SELECT * FROM zaehler WHERE (zaehler.ZNAME Not Like '*EVU-Takt*') AND x LIKE 'a?#[*]%_'",
       "SELECT * FROM zaehler WHERE (zaehler.ZNAME Not Like '%EVU-Takt%') AND x LIKE "
       "'a_[0-9][*][%][_]'",
       JetWildcards::kDao},
      {"ADO wildcards stay", "SELECT * FROM zaehler where ZQuelle like '%abc*'",
       "SELECT * FROM zaehler where ZQuelle like '%abc*'"},
  });
}

// A double-quoted string becomes single-quoted with its inner quote doubled. Nothing inside a
// literal or brackets is rewritten, including line breaks. Function names used as plain column
// names stay. Text that cannot be parsed comes back unchanged, and text of blanks gives "".
TEST(JetSqlTest, LexicalDetails) {
  ExpectTranslations({
      {"double-quoted text", "SELECT * FROM t WHERE a = \"O'Brien\"",
       "SELECT * FROM t WHERE a = 'O''Brien'"},
      {"nothing inside a literal is touched",
       "SELECT 'a / b \\ c Mod d True IsNull(x) TOP 1', x FROM t",
       "SELECT 'a / b \\ c Mod d True IsNull(x) TOP 1', x FROM t"},
      {"bracketed names", "SELECT [Anz Tage], [a].[True] FROM [my table]",
       "SELECT [Anz Tage], [a].[True] FROM [my table]"},
      {"names that are also function names", "SELECT Format, t.Int FROM t",
       "SELECT Format, t.Int FROM t"},
      {"line breaks and blank runs", "SELECT *\r\n FROM t\r\n   WHERE a = 'x\r\ny'",
       "SELECT * FROM t WHERE a = 'x\r\ny'"},
      {"parameters", "SELECT * FROM t WHERE a = ? AND b LIKE ?",
       "SELECT * FROM t WHERE a = ? AND b LIKE ?"},
      {"what is not understood comes back", "SELECT FROM WHERE (", "SELECT FROM WHERE ("},
      {"empty text", "  ", ""},
  });
}

// Sized TEXT and VARCHAR get COLLATE NOCASE, and TEXT without a size becomes TEXT(255). An
// AUTOINCREMENT or COUNTER column becomes INTEGER PRIMARY KEY AUTOINCREMENT only when it is itself
// the key, and the separate constraint naming it is dropped. Beside another key, or through ALTER
// TABLE ADD, it is plain INTEGER. Index names become [table_name], so DROP INDEX NR ON METER
// becomes DROP INDEX [METER_NR].
TEST(JetSqlTest, DataDefinition) {
  ExpectTranslations({
      {"autoincrement key of DDL_CreateTableADO",
       "CREATE TABLE METER (NR AUTOINCREMENT, CONSTRAINT METER PRIMARY KEY (NR))",
       "CREATE TABLE METER (NR INTEGER PRIMARY KEY AUTOINCREMENT)"},
      {"COUNTER with its own PRIMARY KEY", "CREATE TABLE t (id COUNTER PRIMARY KEY, v DOUBLE)",
       "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v DOUBLE)"},
      {"COUNTER beside another key",
       "CREATE TABLE t (id COUNTER, code TEXT(10) NOT NULL, CONSTRAINT pk PRIMARY KEY (code))",
       "CREATE TABLE t (id INTEGER, code TEXT(10) COLLATE NOCASE NOT NULL, CONSTRAINT pk "
       "PRIMARY KEY (code))"},
      {"text without a size", "CREATE TABLE MINMAXTM (TABELLE TEXT)",
       "CREATE TABLE MINMAXTM (TABELLE TEXT(255) COLLATE NOCASE)"},
      {"all Jet types",
       "CREATE TABLE t (a BIT, b smallint, c LONG, d CURRENCY, e SINGLE, f DOUBLE, g DATE, h "
       "TEXT (50), i MEMO, j LONGBINARY, k BYTE, l DATETIME, m VARCHAR(20), n BINARY(16))",
       "CREATE TABLE t (a BIT, b SMALLINT, c INTEGER, d CURRENCY, e REAL, f DOUBLE, g DATETIME, "
       "h TEXT(50) COLLATE NOCASE, i LONGTEXT COLLATE NOCASE, j LONGBINARY, k TINYINT, l "
       "DATETIME, m TEXT(20) COLLATE NOCASE, n BINARY(16))"},
      {"ALTER TABLE ADD of AddFieldToTable", "ALTER TABLE T ADD F TEXT(50)",
       "ALTER TABLE T ADD COLUMN F TEXT(50) COLLATE NOCASE"},
      {"ALTER TABLE ADD COLUMN", "ALTER TABLE MinMaxTm ADD COLUMN MaxDatum DATE",
       "ALTER TABLE MinMaxTm ADD COLUMN MaxDatum DATETIME"},
      {"a counter cannot be added as key", "ALTER TABLE t ADD nr COUNTER",
       "ALTER TABLE t ADD COLUMN nr INTEGER"},
      {"DROP COLUMN", "ALTER TABLE T DROP COLUMN E005", "ALTER TABLE T DROP COLUMN E005"},
      {"index named by the field", "Create INDEX NR ON METER (NR)",
       "Create INDEX [METER_NR] ON METER (NR)"},
      {"unique index", "Create UNIQUE INDEX lznr ON zaehler (lznr)",
       "Create UNIQUE INDEX [zaehler_lznr] ON zaehler (lznr)"},
      {"WITH PRIMARY", "Create INDEX pk ON t (a, b DESC) WITH PRIMARY",
       "Create UNIQUE INDEX [t_pk] ON t (a, b DESC)"},
      {"DROP INDEX", "DROP INDEX NR ON METER", "DROP INDEX [METER_NR]"},
      {"DROP TABLE", "DROP TABLE Meter_readings_5", "DROP TABLE Meter_readings_5"},
  });
}

// The table name comes back without its brackets ("Neu Tab"), and the rest is the fully translated
// SELECT. TOP 5 before DISTINCTROW still becomes LIMIT 5 once DISTINCTROW is removed.
TEST(JetSqlTest, SelectIntoSplitsIntoTableAndTranslatedSelect) {
  struct SplitCase {
    const char* jet;
    const char* table;
    const char* select;
  };
  const SplitCase cases[] = {
      {"SELECT * INTO Z2520_Fehler FROM Z2520 where Nr = 0", "Z2520_Fehler",
       "SELECT * FROM Z2520 where Nr = 0"},
      {"SELECT TOP 5 DISTINCTROW a / 2 AS h INTO [Neu Tab] FROM t WHERE IsNull(b)", "Neu Tab",
       "SELECT a * 1.0 / 2 AS h FROM t WHERE ((b) IS NULL) LIMIT 5"},
  };
  for (const SplitCase& c : cases) {
    std::optional<JetSelectInto> split = SplitSelectInto(c.jet, JetWildcards::kAdo);
    ASSERT_TRUE(split) << c.jet;
    EXPECT_EQ(split->table, c.table);
    EXPECT_EQ(split->select, c.select);
  }
  // An INSERT INTO or an INTO inside a sub-query gives no split.
  for (const char* other : {"SELECT * FROM t", "INSERT INTO t SELECT * FROM s",
                            "SELECT a FROM t WHERE b IN (SELECT c INTO x FROM y)"}) {
    EXPECT_FALSE(SplitSelectInto(other, JetWildcards::kAdo)) << other;
  }
}

// INSERT and UPDATE get "OR IGNORE" after their first word, after the other rewrites (DAO LIKE,
// True, DISTINCTROW) have run. DELETE, SELECT INTO and DDL give no result.
TEST(JetSqlTest, SkippingFailedRowsIgnoresRowsOfInsertsAndUpdatesOnly) {
  EXPECT_EQ(TranslateJetSqlSkippingFailedRows("INSERT INTO t SELECT * FROM s WHERE a LIKE 'x*'",
                                              JetWildcards::kDao),
            "INSERT OR IGNORE INTO t SELECT * FROM s WHERE a LIKE 'x%'");
  EXPECT_EQ(
      TranslateJetSqlSkippingFailedRows("UPDATE DISTINCTROW t SET t.a = True", JetWildcards::kDao),
      "UPDATE OR IGNORE t SET a = -1");
  for (const char* other :
       {"DELETE * FROM t", "SELECT * INTO x FROM t", "CREATE TABLE x (a LONG)"}) {
    EXPECT_FALSE(TranslateJetSqlSkippingFailedRows(other, JetWildcards::kDao)) << other;
  }
}

}  // namespace
}  // namespace platform::db
