#pragma once

#include <optional>
#include <string>
#include <string_view>

// Translation of the Jet SQL the program writes into SQLite SQL, for the engine type that
// SQLite stands in for. A pure function of the text: no database is consulted. What Jet
// did at run time that SQLite does not (IsNull, Int, Format, DateAdd, \, Mod, LIKE and
// compares without case, converting texts into typed columns) is done by the user
// functions and the collation that RegisterJetFunctions (jet_functions.h) installs on the
// connection; translated SQL runs only on a connection that has them.
//
// Translated:
//   SELECT TOP n ...                   SELECT ... LIMIT n (sub-queries too; Jet's ties of
//                                      the last place are not added)
//   DISTINCTROW, WITH OWNERACCESS OPTION   dropped
//   SELECT ... INTO t FROM ...         CREATE TABLE t AS SELECT ... FROM ... (SQLite types
//                                      the copy by its own rules; SplitSelectInto below
//                                      serves a backend that keeps the source's types)
//   DELETE * FROM t, DELETE t.* FROM t DELETE FROM t
//   FROM a, b, a INNER JOIN b ON c     FROM a INNER JOIN b ON (c)
//   UPDATE a, b, a INNER JOIN b ON c SET a.x = b.y WHERE w
//                                      UPDATE a SET x = b.y FROM b WHERE (c) AND (w)
//   UPDATE t SET t.x = 1               UPDATE t SET x = 1
//   IsNull(x)                          ((x) IS NULL)
//   True, False                        -1, 0
//   a / b                              a * 1.0 / b (Jet divides as floating point)
//   a \ b, a Mod b                     jet_intdiv(a, b), jet_mod(a, b)
//   Int(, Format(, DateAdd(            jet_int(, jet_format(, jet_dateadd(
//   "text"                             'text'
//   LIKE '*a?#' (DAO)                  LIKE '%a_[0-9]'
//   INSERT INTO t (c) VALUES ('1,5'), UPDATE t SET c = '1,5' or = Format(...)
//                                      the text passes through jet_coerce(..., 't', 'c')
//   CREATE INDEX i ON t (c) [WITH PRIMARY]
//                                      CREATE [UNIQUE] INDEX [t_i] ON t (c); DROP INDEX i
//                                      ON t becomes DROP INDEX [t_i]
//   ALTER TABLE t ADD c type           ALTER TABLE t ADD COLUMN c type
// [names] and `names` stay as they are: SQLite reads both.
//
// Column types in CREATE TABLE and ALTER TABLE ADD; the declared type names tell the Jet
// type back (a backend maps them to ADO and DAO types) and carry the SQLite affinity that
// stores the values right:
//   Jet                                          declared in SQLite
//   BIT, BOOLEAN, LOGICAL, YESNO                 BIT                      (True is -1)
//   BYTE, TINYINT                                TINYINT
//   SHORT, SMALLINT                              SMALLINT
//   LONG, INT, INTEGER                           INTEGER
//   COUNTER, AUTOINCREMENT                       INTEGER PRIMARY KEY AUTOINCREMENT when it
//                                                is the key or there is none (a CONSTRAINT
//                                                naming it alone as PRIMARY KEY is dropped);
//                                                else INTEGER, and INTEGER in ALTER TABLE
//   CURRENCY, MONEY                              CURRENCY
//   SINGLE, REAL                                 REAL
//   DOUBLE, FLOAT, NUMBER, NUMERIC, DECIMAL      DOUBLE
//   DATE, DATETIME, TIME, TIMESTAMP              DATETIME  (values as in jet_functions.h)
//   TEXT(n), CHAR(n), VARCHAR(n); TEXT           TEXT(n) COLLATE NOCASE; n = 255 without size
//   MEMO, LONGTEXT, LONGCHAR, NOTE               LONGTEXT COLLATE NOCASE
//   LONGBINARY, OLEOBJECT, GENERAL               LONGBINARY
//   BINARY(n), VARBINARY(n)                      BINARY(n)
// Other types and statements pass unchanged and fail in the engine where SQLite lacks them
// (ALTER COLUMN, ADD CONSTRAINT, several columns in one ADD, TOP n PERCENT, Jet functions
// without a twin such as Nz, Len, Mid, DateDiff, First, Now). A date literal #...# and the
// text operator &, which SQLite would read as a division and a bitwise And, fail the
// translation with an EngineError of class kStatement (db_errors.h).
namespace platform::db {

// Which wildcards the LIKE patterns of a text use: ADO's "%" and "_" (the Jet provider's
// ANSI mode) or DAO's "*", "?" and "#".
enum class JetWildcards { kAdo, kDao };

// The SQLite SQL for a Jet SQL text. Texts it does not recognise come back with their
// tokens unchanged (runs of blanks and line breaks become one blank), so that the engine
// reports its own error.
std::string TranslateJetSql(std::string_view jet_sql, JetWildcards wildcards);

// A SELECT ... INTO t FROM ... taken apart: the new table's name (without brackets) and the
// SELECT that fills it, translated.
struct JetSelectInto {
  std::string table;
  std::string select;
};
// The parts of a SELECT ... INTO; nullopt for any other statement.
std::optional<JetSelectInto> SplitSelectInto(std::string_view jet_sql, JetWildcards wildcards);

// An INSERT or UPDATE as DAO's Execute without dbFailOnError runs it on Jet: rows that break
// a key or a rule are passed over and the others stored (INSERT OR IGNORE, UPDATE OR IGNORE).
// nullopt for any other statement.
std::optional<std::string> TranslateJetSqlSkippingFailedRows(std::string_view jet_sql,
                                                             JetWildcards wildcards);

}  // namespace platform::db
