#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Reading and writing single fields of the row a key selects, the maximum of a column, the
// copy of a whole table between two connections, and the tests whether a table or a column
// exists. Key values that these operations compare themselves reach the engine as bound
// parameters; SQL texts and conditions that a caller passes in stay the caller's SQL.
namespace orvo {

// The query ADO_GetTabellenFeld runs for a key: " SELECT  <fields> From <table> Where
// (<table>.<key field>=?)" with the key value bound to the "?", or, when the key value holds
// "LIKE", the caller's condition " Where (<table>.<key field><key value>)" and nothing bound.
// The value is bound as text when `text_key` is set, when it is no number or when it holds
// a "."; otherwise as the number.
struct KeyQuery {
  std::string text;
  bool bound = false;
  platform::vb::Variant value;
};
KeyQuery TabellenFeldQuery(std::string_view table, std::string_view key_field,
                           const platform::vb::Variant& key_value, std::string_view field_list,
                           bool text_key);

// The fields of `field_list` (";"-separated) from the first row of the key's query, or of
// `sql` when that is given (then table and key are not used). One field: its value as text;
// several: each value followed by ";". A Null field gives an empty value in its place and
// LetzterFehler "Null". No row: "" and `not_found` set to True (never to False). A closed
// connection: "" and LetzterFehler "Datenbank nicht geöffnet!". Another error: the result
// made so far and the error text in LetzterFehler. LetzterFehler is cleared at the start.
std::string ADO_GetTabellenFeld(platform::db::Connection& connection, std::string_view table,
                                std::string_view key_field, const platform::vb::Variant& key_value,
                                std::string_view field_list, std::string_view sql, bool text_key,
                                bool& not_found);
std::string ADO_GetTabellenFeld(platform::db::Connection& connection, std::string_view table,
                                std::string_view key_field, const platform::vb::Variant& key_value,
                                std::string_view field_list, std::string_view sql = "",
                                bool text_key = false);

// Writes the values of `value_list` into the fields of `field_list` (both ";"-separated,
// paired by position; a missing value is empty, a value cannot hold ";") in the first row of
// " SELECT  *  From <table> Where ((<table>.<key field>=<key value>))", or of `table` itself
// when it holds "SELECT". A numeric key value is written as a number; any other key value is
// the caller's SQL and carries its own quotes. With no row: -2 unless `add_missing` is
// anything but False, then a row is added. `field_list` gets a closing ";" when it has none.
// A key value of 0 with a key field named is replaced afterwards by the column's maximum + 1.
// Result 0 written; -1, -2 or -4 for the step that failed, with LetzterFehler, a beep and the
// log line "Fehler in ADO_SetTabellenFeld : Tabelle : ... Feld : ... Errcode ...".
int16_t ADO_SetTabellenFeld(platform::db::Connection& connection, std::string_view table,
                            std::string_view key_field, platform::vb::Variant& key_value,
                            std::string& field_list, const platform::vb::Variant& value_list,
                            const platform::vb::Variant& add_missing);
// The same for a key value and a field list given as values (nothing is written back).
int16_t ADO_SetTabellenFeld(platform::db::Connection& connection, std::string_view table,
                            std::string_view key_field, const platform::vb::Variant& key_value,
                            std::string_view field_list, const platform::vb::Variant& value_list,
                            const platform::vb::Variant& add_missing);

// The largest value of <table>.<field> (`condition` appended to the query as it stands, ""
// or a clause beginning with a blank): the number as stored, fractions kept; a text column's
// value read as a number with "." as decimal point. 0 when there is none (Null); -1 when the
// query failed. Nothing is logged by it apart from ADO_GetRecordset's line.
double ADO_GetMaxWert(platform::db::Connection& connection, std::string_view table,
                      std::string_view field, std::string_view condition);

// Copies the rows of table `table` from `source` into the table of the same name on
// `target`, inside one transaction on `target` (rolled back on an error, which then reaches
// the caller). Without a key field the target table is emptied first and every row added
// with every field. With a key field each source row is matched in the target by its own
// key (a new row when none matches) and every other field copied; a key value given limits
// the copy to the source rows with that key. `spare` is not used. When the source table
// cannot be opened nothing is changed (ADO_GetRecordset logged why).
void ADO_TabelleKopieren(platform::db::Connection& source, platform::db::Connection& target,
                         const std::string& table, std::string_view key_field,
                         const platform::vb::Variant& key_value,
                         const platform::vb::Variant& spare);

// Whether the connection's tables schema lists a table (type exactly "TABLE", not a view or
// system table) named `table` without regard to case; a name in brackets or back quotes is
// looked for without them. Errors reach the caller.
bool ADO_TabelleExistiert(platform::db::Connection& connection, std::string_view table);
// ADO_TabelleExistiert; False on any error.
bool ADO_TabelleVorhanden(std::string_view table, platform::db::Connection& connection);

// Whether SQL Server's Information_Schema lists the column (names matched with LIKE, bound
// as parameters). False on any error, also on engines that do not know the statement.
bool ADO_SpalteExistiertSQLServer(platform::db::Connection& connection, std::string_view table,
                                  std::string_view column);

// `replacement` when `value` is Null, else `value`.
platform::vb::Variant ADO_NullErsetzen(const platform::vb::Variant& value,
                                       const platform::vb::Variant& replacement);

// Writes an error description as one line to the daily log. Without an argument, inside a
// catch handler: the text of the exception being handled (an empty line outside one).
void ADO_FehlerProtokollieren(std::string_view description);
void ADO_FehlerProtokollieren();

}  // namespace orvo
