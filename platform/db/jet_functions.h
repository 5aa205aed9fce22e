#pragma once

#include <string>
#include <string_view>

#include "platform/vb/vb_date.h"

struct sqlite3;

// The SQLite side of the Jet engine type: user functions and a collation that stand in
// for what Jet did at run time, and the way dates are stored.
//
// Dates. A date is stored as the text "YYYY-MM-DD HH:MM:SS" (always with the time,
// 2021-08-15 00:00:00 for a date alone), so that dates sort and compare as dates with
// SQLite's text order, and the program's own "yyyy-mm-dd hh:nn:ss" texts are already
// dates. Columns declared DATETIME (jet_sql.h) hold such texts; jet_dateadd returns one.
// A backend reads a DATETIME column, or a text column value of an expression that
// ParseStoredDate accepts, as a VbDate, and binds a VbDate as StoredDateText.
//
// Booleans are -1 (True) and 0, as Jet stored them; comparisons in SQLite still give 1.
namespace platform::db {

// Installs on the connection:
//   collation NOCASE   replaces SQLite's own: compares as CompareJetText (case and umlauts
//                      as Jet did). Text columns of translated DDL are declared with it, so
//                      =, <, ORDER BY, GROUP BY and indexes on them work that way. A file
//                      stays readable by other SQLite programs (with ASCII-only NOCASE);
//                      REINDEX after they changed text columns.
//   like(p, x), like(p, x, e)   replaces SQLite's LIKE: JetLike (ADO wildcards).
//   jet_int(x)                  VB's Int: the greatest whole number not above x.
//   jet_single(x)               a number rounded to Single precision (a Single column's
//                               value compares with a Single that way); other values as given.
//   jet_intdiv(a, b), jet_mod(a, b)   VB's \ and Mod (operands rounded to whole numbers).
//   jet_format(x, pattern)      VB's Format under the current culture, as text.
//   jet_dateadd(interval, n, d) VB's DateAdd; d is a stored date text, another date text
//                               read under the culture ('1/1/1970') or a date serial;
//                               returns a stored date text.
//   jet_coerce(x, table, column)  a text x converted by the column's declared type as Jet
//                               converted texts put into typed columns: numbers under the
//                               culture ('1,5' is 1.5), whole-number columns rounded, dates
//                               to stored date texts, BIT to -1/0, '' to NULL; other
//                               values, text columns and unknown columns unchanged.
// Null arguments give Null. A value that does not convert fails the statement with VB's
// error text (type mismatch, division by zero, overflow). Throws EngineError (db_errors.h)
// when SQLite refuses a registration.
void RegisterJetFunctions(sqlite3* db);

// The stored text of a date, the time rounded to the second.
std::string StoredDateText(vb::VbDate date);

// Reads a stored date text ("YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD"); false for any other
// text and for dates that do not exist.
bool ParseStoredDate(std::string_view text, vb::VbDate& date);

}  // namespace platform::db
