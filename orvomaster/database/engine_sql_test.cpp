/*
 * Checks AdaptSqlToEngine and EngineTypeOfProvider against tables of cases. Each row of the first
 * table gives an engine type, a row limit, the keep-aliases flag, an input text and the exact
 * expected text, and one loop runs every row, naming a failing row by its description. A second
 * test feeds the result of one pass back in to show that a second pass finds the TOP or LIMIT it
 * added and adds nothing more. The provider test maps provider texts, lower case and empty text
 * included, to engine types.
 */
#include "orvomaster/database/engine_sql.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo {
namespace {

// One row of the table: `what` is only streamed into the failure message. A `limit` of 0 asks for
// no row limit, because AdaptSqlToEngine limits only above 0. The int16_t value widens to the
// int32_t parameter at the call.
struct AdaptCase {
  const char* what;
  int16_t engine;
  int16_t limit;
  bool keep_aliases;
  const char* sql;
  const char* expected;
};

// Expected texts follow the code to the blank: on types 1 to 3 " Top n " goes in after SELECT and
// the blank already there stays, so "select * from" gives "SELECT Top 5  *" with two blanks. The
// upper-casing comes after the alias brackets, so "AS x" turns into "AS [X]". Text added around a
// bare table name keeps its own case ("SELECT Top 1 * from ZAEHLER"). Unless aliases are kept, the
// ";" is dropped on every engine, native client and MySQL included. With keep_aliases the ";"
// stays, so " limit 10" goes in before it.
const AdaptCase kAdaptCases[] = {
    // Aliases on Access and SQL Server (OLE DB).
    {"count alias, closing ; dropped", 1, 0, false, "SELECT Count(*) AS Anzahl FROM Zaehler;",
     "SELECT Count(*) AS [Anzahl] FROM Zaehler"},
    {"alias before a comma", 3, 0, false, "SELECT a AS x, b AS y FROM t",
     "SELECT a AS [x], b AS [y] FROM t"},
    {"lower-case as, already bracketed", 1, 0, false, "select a as x, b AS [y] from t",
     "select a as [x], b AS [y] from t"},
    {"table alias is no select-list alias", 1, 0, false, "SELECT a FROM t AS x",
     "SELECT a FROM t AS x"},
    {"CAST type is no alias", 1, 0, false, "SELECT CAST(a AS INTEGER) AS n FROM t",
     "SELECT CAST(a AS INTEGER) AS [n] FROM t"},
    {"sub-query lists and union", 1, 0, false,
     "SELECT (SELECT Max(v) AS m FROM u) AS x FROM t UNION SELECT 1 AS y FROM w",
     "SELECT (SELECT Max(v) AS [m] FROM u) AS [x] FROM t UNION SELECT 1 AS [y] FROM w"},
    {"AS inside a literal", 1, 0, false, "SELECT 'a AS b' AS c FROM t WHERE n = ' AS x'",
     "SELECT 'a AS b' AS [c] FROM t WHERE n = ' AS x'"},
    {"SELECT INTO ends the list", 1, 0, false, "SELECT a AS b INTO neu FROM t AS q",
     "SELECT a AS [b] INTO neu FROM t AS q"},
    {"keep aliases", 1, 0, true, "SELECT a AS x FROM t;", "SELECT a AS x FROM t;"},
    {"SQL Server native client untouched", 2, 0, false, "SELECT a AS x FROM t;",
     "SELECT a AS x FROM t"},
    {"MySQL untouched", 5, 0, false, "SELECT a AS x FROM t", "SELECT a AS x FROM t"},
    // Oracle: alias brackets become blanks, also where the name is used again.
    {"oracle unbracket", 4, 0, false, "SELECT a AS [x], b FROM t", "SELECT a AS  x , b FROM t"},
    {"oracle order by alias", 4, 0, false, "SELECT a AS [x] FROM t ORDER BY [x]",
     "SELECT a AS  x  FROM t ORDER BY  x "},
    {"oracle other brackets stay", 4, 0, false, "SELECT [a] AS [x] FROM [t]",
     "SELECT [a] AS  x  FROM [t]"},
    // Row limit on Access and SQL Server: the outer SELECT only, literals keep their case.
    {"top, literal case kept", 1, 5, false, "select * from t where n = 'a'",
     "SELECT Top 5  * FROM T WHERE N = 'a'"},
    {"table name", 1, 1, false, "Zaehler", "SELECT Top 1 * from ZAEHLER"},
    {"sub-query not limited", 3, 3, false,
     "select a from t where b in (select b from u) and c = \"Xy\"",
     "SELECT Top 3  A FROM T WHERE B IN (SELECT B FROM U) AND C = \"Xy\""},
    {"after distinct", 1, 2, false, "SELECT DISTINCT a FROM t", "SELECT DISTINCT Top 2  A FROM T"},
    {"existing top kept", 1, 2, false, "SELECT Top 9 a FROM t", "SELECT TOP 9 A FROM T"},
    {"alias then top", 1, 4, false, "SELECT a AS x FROM t;", "SELECT Top 4  A AS [X] FROM T"},
    {"doubled quote in literal", 1, 1, false, "SELECT a FROM t WHERE n = 'O''Brien'",
     "SELECT Top 1  A FROM T WHERE N = 'O''Brien'"},
    // Row limit on MySQL.
    {"limit", 5, 10, false, "SELECT * FROM t;", "SELECT * FROM t limit 10"},
    {"limit before a kept ;", 5, 10, true, "SELECT * FROM t;", "SELECT * FROM t limit 10;"},
    {"limit kept lower case", 5, 3, false, "select * from t where n = 'a'",
     "select * from t where n = 'a' limit 3"},
    {"existing limit kept", 5, 10, false, "SELECT * FROM t limit 10", "SELECT * FROM t limit 10"},
    {"sub-query limit is not the outer one", 5, 2, false,
     "SELECT * FROM (SELECT a FROM t LIMIT 5) AS q",
     "SELECT * FROM (SELECT a FROM t LIMIT 5) AS q limit 2"},
    {"mysql table name", 5, 1, false, "zaehler", "SELECT * from zaehler limit 1"},
    // SQL Server through the native client limits as through OLE DB, but keeps its aliases.
    {"native client top", 2, 5, false, "select a as x from t where n = 'a';",
     "SELECT Top 5  A AS X FROM T WHERE N = 'a'"},
    {"native client table name", 2, 1, false, "Zaehler", "SELECT Top 1 * from ZAEHLER"},
    {"native client existing top kept", 2, 2, false, "SELECT TOP 9 a FROM t",
     "SELECT TOP 9 A FROM T"},
    // No limit on Oracle.
    {"oracle no limit", 4, 5, false, "SELECT * FROM t", "SELECT * FROM t"},
};

// Every row runs, even after one fails, and `c.what` names the failing row in the output.
TEST(AdaptSqlToEngineTest, RewritesPerEngine) {
  for (const AdaptCase& c : kAdaptCases) {
    EXPECT_EQ(AdaptSqlToEngine(c.sql, c.engine, c.limit, c.keep_aliases), c.expected) << c.what;
  }
}

// A text variable passed a second time gets no second TOP or LIMIT.
TEST(AdaptSqlToEngineTest, SecondPassAddsNoSecondLimit) {
  // `twice` is the text after two passes. On types 1 to 3 the first pass already upper-cased the
  // text and put TOP after SELECT, so the second pass returns it unchanged. On type 3 "[X]" is a
  // bracketed name token, so it is not bracketed again. On type 5 the LIMIT at depth 0 is found.
  struct {
    int16_t engine;
    const char* twice;
  } const cases[] = {
      {1, "SELECT TOP 7  A AS [X] FROM T"},
      {3, "SELECT TOP 7  A AS [X] FROM T"},
      {2, "SELECT TOP 7  A AS X FROM T"},
      {5, "SELECT a AS x FROM t limit 7"},
  };
  for (const auto& c : cases) {
    // The first pass starts from the same plain text for each engine, so one row cannot feed the
    // next.
    std::string once = AdaptSqlToEngine("SELECT a AS x FROM t", c.engine, 7, false);
    EXPECT_EQ(AdaptSqlToEngine(once, c.engine, 7, false), c.twice) << c.engine;
  }
}

// "sqloledb.1" giving 3 shows that the SQLOLEDB prefix is matched regardless of case. Empty text
// is expected to give 5, and an unknown provider falls back to 1.
TEST(EngineTypeOfProviderTest, ProviderDecides) {
  struct {
    const char* provider;
    int16_t engine;
  } const cases[] = {
      {"Microsoft.Jet.OLEDB.4.0", 1}, {"SQLNCLI.1", 2}, {"SQLOLEDB", 3}, {"sqloledb.1", 3},
      {"OraOLEDB.Oracle.1", 4},       {"MSDAORA", 4},   {"MSDASQL", 5},  {"", 5},
      {"Something.Else", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineTypeOfProvider(c.provider), c.engine) << c.provider;
}

}  // namespace
}  // namespace orvo
