/*
 * Reads and writes single rows and values of a table over an ADO connection, copies tables between
 * connections, and tells whether a table or a SQL Server column exists. ADO_GetTabellenFeld builds
 * its key query with TabellenFeldQuery, binds the key as a parameter unless the key text holds
 * LIKE, and joins the requested fields with ";". ADO_SetTabellenFeld opens a keyset recordset,
 * adds a row on request, writes the ";"-separated values, and replaces a zero key with
 * ADO_GetMaxWert + 1. Errors go to the global LetzterFehler, and the writer also logs them;
 * several helpers return a fallback value instead of throwing.
 */
#include "orvomaster/database/table_fields.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/key_literal.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// VB's text of a value inside a concatenation: Null and Empty give "".
std::string TextOf(const vb::Variant& value) {
  // Because Null and Empty give "", a key without text counts as no key; ADO_TabelleKopieren
  // relies on this to skip its filter.
  if (value.IsNull() || value.IsEmpty()) return "";
  return vb::CStr(value);
}

// A number as SQL and filter texts write it: digits, "." as decimal point, no groups.
std::string NumberText(double number) {
  // Whole numbers below 1e15 in magnitude go through int64, so 12.0 is written as "12", with no
  // ".0" and no exponent. Fractions and larger values use the shortest to_chars form, for example
  // 2.5 as "2.5".
  if (std::nearbyint(number) == number && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<int64_t>(number));
  }
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

// The number a numeric key value stands for, as a Long where it is a whole number in range.
vb::Variant NumberValue(const vb::Variant& value) {
  // Numbers and Empty pass through unchanged, and only other types are converted. For example,
  // "42" becomes Long 42, while "3000000000" stays a Double because it lies outside the Int32
  // range.
  if (value.IsNumericType() || value.IsEmpty()) return value;
  double number = vb::CDbl(value);
  if (std::nearbyint(number) == number && number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<int32_t>::max()) {
    return vb::Variant::Long(static_cast<int32_t>(number));
  }
  return vb::Variant(number);
}

// The key value of ADO_SetTabellenFeld as it goes into its query: numbers written by us,
// anything else as the caller gave it.
std::string SetKeyText(const vb::Variant& key_value) {
  // Dates count as numeric but keep their own text form. For example, the Double 3.0 is written as
  // "3".
  if (key_value.IsNumericType() && key_value.Type() != vb::vbDate) {
    return NumberText(vb::CDbl(key_value));
  }
  return TextOf(key_value);
}

// Whether a Variant argument equals False the way VB's `= False` compares it.
bool EqualsFalse(const vb::Variant& value) {
  return vb::IsTrue(vb::Equal(value, vb::Variant(false)));
}

// Opens the query of ADO_GetTabellenFeld: through a command when a key value is bound.
db::Recordset OpenKeyQuery(db::Connection& connection, const KeyQuery& query) {
  // A bound query gets one parameter with query.value. An unbound one, such as a LIKE key or the
  // caller's own SQL, runs as text on a forward-only recordset.
  if (query.bound) {
    db::Command command;
    command.SetActiveConnection(connection);
    command.SetCommandText(query.text);
    command.AppendParameter(query.value);
    return command.Execute();
  }
  db::Recordset recordset;
  recordset.Open(query.text, connection, db::adOpenForwardOnly, db::adLockUnspecified,
                 db::adCmdUnspecified);
  return recordset;
}

}  // namespace

KeyQuery TabellenFeldQuery(std::string_view table, std::string_view key_field,
                           const vb::Variant& key_value, std::string_view field_list,
                           bool text_key) {
  KeyQuery query;
  std::string key_text = TextOf(key_value);
  query.text = " SELECT  " + std::string(field_list) + " From " + std::string(table);
  std::string column = std::string(table) + "." + std::string(key_field);
  // LIKE in any letter case, anywhere in the key text, puts the text straight after the column, so
  // the caller writes the operator: the key " LIKE 'A%'" gives "Where (T.K LIKE 'A%')".
  if (vb::InStr(vb::UCase(key_text), "LIKE") > 0) {
    query.text += " Where (" + column + key_text + ")";
    return query;
  }
  // The key is bound as text when the caller asks for it, when it is not numeric, or when its text
  // holds a ".". So "2.5" binds as the string "2.5", while "17" binds as Long 17.
  bool as_text = text_key || !vb::IsNumeric(key_value) || key_text.find('.') != std::string::npos;
  query.text += " Where (" + column + "=?)";
  query.bound = true;
  query.value = as_text ? vb::Variant(key_text) : NumberValue(key_value);
  return query;
}

std::string ADO_GetTabellenFeld(db::Connection& connection, std::string_view table,
                                std::string_view key_field, const vb::Variant& key_value,
                                std::string_view field_list, std::string_view sql, bool text_key,
                                bool& not_found) {
  // A closed connection returns "" and leaves not_found unchanged.
  if (connection.State() != db::adStateOpen) {
    LetzterFehler = "Datenbank nicht geöffnet!";
    return "";
  }
  // The field count comes from field_list even when the caller's sql is used; the fields are then
  // read by name from that query.
  int16_t count = TextFieldGetAnz(field_list, ";");
  // A separator follows every value only when there are several fields. For example, "A;B" gives
  // "1;2;", while "A" alone gives "1".
  std::string separator = count > 1 ? ";" : "";
  std::string result;
  // The text is cleared only after the connection check, so "Null" or an error text in
  // LetzterFehler always comes from this call.
  LetzterFehler.clear();
  try {
    KeyQuery query;
    if (sql.empty()) {
      query = TabellenFeldQuery(table, key_field, key_value, field_list, text_key);
    } else {
      query.text = std::string(sql);
    }
    db::Recordset recordset = OpenKeyQuery(connection, query);
    if (recordset.Eof()) {
      // not_found is only ever set to true, never reset, so the caller must start it as false.
      not_found = true;
    } else {
      for (int16_t i = 0; i < count; ++i) {
        vb::Variant value = recordset.Fields(TextFieldGet(field_list, i, ";")).Value();
        if (value.IsNull()) {
          // A Null value adds only its separator and sets LetzterFehler to "Null"; later non-Null
          // values do not clear it.
          LetzterFehler = "Null";
        } else {
          result += vb::CStr(value);
        }
        result += separator;
      }
    }
    recordset.Close();
  } catch (const std::exception& error) {
    // After an error, the fields already joined are still returned.
    LetzterFehler = error.what();
  }
  return result;
}

std::string ADO_GetTabellenFeld(db::Connection& connection, std::string_view table,
                                std::string_view key_field, const vb::Variant& key_value,
                                std::string_view field_list, std::string_view sql, bool text_key) {
  bool not_found = false;
  return ADO_GetTabellenFeld(connection, table, key_field, key_value, field_list, sql, text_key,
                             not_found);
}

int16_t ADO_SetTabellenFeld(db::Connection& connection, std::string_view table,
                            std::string_view key_field, vb::Variant& key_value,
                            std::string& field_list, const vb::Variant& value_list,
                            const vb::Variant& add_missing) {
  // result records how far the function got: -1 while building, -2 from opening on, and -4 while
  // writing. An exception returns the stage it reached.
  int16_t result = -1;
  try {
    // The caller's field_list is extended in place, so "A;B" comes back as "A;B;".
    if (field_list.empty() || field_list.back() != ';') field_list += ";";
    int16_t count = TextFieldGetAnz(field_list, ";");
    std::string sql;
    // A table argument containing SELECT is taken as the whole query, and key_field and key_value
    // do not go into it.
    if (vb::InStr(vb::UCase(table), "SELECT") > 0) {
      sql = std::string(table);
    } else {
      // The key is not quoted: numbers go through SetKeyText, and text keys must bring their own
      // quotes.
      sql = " SELECT  * " + std::string(" From ") + std::string(table) + " Where ((" +
            std::string(table) + "." + std::string(key_field) + "=" + SetKeyText(key_value) + "))";
    }
    result = -2;
    if (LogSchalter[0] != 0) LogSchreiben("ADO_SetTabellenfeld sql = " + sql);
    db::Recordset recordset;
    recordset.Open(sql, connection, db::adOpenKeyset, db::adLockOptimistic, db::adCmdUnspecified);
    if (recordset.Eof()) {
      // Only an add_missing that compares equal to False returns -2 for a missing row; any other
      // value appends a new row.
      if (EqualsFalse(add_missing)) {
        recordset.Close();
        return result;
      }
      recordset.AddNew();
    }
    result = -4;
    // Names and values are matched by position, and a field with an empty name skips its value.
    for (int16_t i = 0; i < count; ++i) {
      std::string name = TextFieldGet(field_list, i, ";");
      std::string value = TextFieldGet(value_list, i, ";");
      if (LogSchalter[0] != 0) LogSchreiben("FieldTxt = " + value);
      if (!name.empty()) recordset.Fields(name).SetValue(vb::Variant(value));
    }
    recordset.Update();

    // The key of a row written with key 0 (a new row): what the next one would get.
    try {
      // If the maximum key is 7, the caller gets 8. ADO_GetMaxWert returns -1 on failure, which
      // gives 0, and errors here still leave the row written and the result 0.
      if (!key_field.empty() && vb::IsTrue(vb::Equal(key_value, vb::Variant::Integer(0)))) {
        key_value = ADO_GetMaxWert(connection, table, key_field, "") + 1;
      }
    } catch (const std::exception&) {
    }
    recordset.Close();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // This log line is written whatever LogSchalter holds.
    LogSchreiben("Fehler in ADO_SetTabellenFeld : Tabelle : " + std::string(table) +
                 " Feld : " + field_list + " Errcode " + LetzterFehler);
    platform::ui::Beep();
    return result;
  }
}

int16_t ADO_SetTabellenFeld(db::Connection& connection, std::string_view table,
                            std::string_view key_field, const vb::Variant& key_value,
                            std::string_view field_list, const vb::Variant& value_list,
                            const vb::Variant& add_missing) {
  // The function works on copies, so the caller's key and field list stay unchanged.
  vb::Variant key = key_value;
  std::string fields(field_list);
  return ADO_SetTabellenFeld(connection, table, key_field, key, fields, value_list, add_missing);
}

double ADO_GetMaxWert(db::Connection& connection, std::string_view table, std::string_view field,
                      std::string_view condition) {
  // The result is -1 when the query cannot be opened or throws, and 0 when the maximum is Null, as
  // on an empty table. The condition is appended straight after the table name, so it must begin
  // with its own " Where".
  double result = -1;
  try {
    std::string sql = " SELECT Max(" + std::string(table) + "." + std::string(field) +
                      ") AS MaxWert " + " from " + std::string(table) + std::string(condition);
    db::Recordset recordset;
    if (!ADO_GetRecordset(connection, recordset, sql, 0, -1, 0, false)) return result;
    if (!recordset.Eof()) {
      vb::Variant value = recordset.Fields("MaxWert").Value();
      if (value.IsNull()) {
        result = 0;
      } else if (value.IsString()) {
        // Text results go through Val, which reads the leading number, so "12abc" gives 12.
        result = vb::Val(value.StringValue());
      } else {
        result = vb::CDbl(value);
      }
    }
    recordset.Close();
  } catch (const std::exception&) {
  }
  return result;
}

void ADO_TabelleKopieren(db::Connection& source, db::Connection& target, const std::string& table,
                         std::string_view key_field, const vb::Variant& key_value,
                         const vb::Variant& /*spare*/) {
  std::string source_sql = table;
  db::Recordset from;
  if (!ADO_GetRecordset(source, from, source_sql, 1, -1, 0, false)) return;
  bool keyed = !key_field.empty();
  // The filter is set only when the copy is keyed and the key text is not empty; a keyed copy with
  // an empty key merges every source row.
  if (keyed && !TextOf(key_value).empty()) from.SetFilter(KeyCriteria(key_field, key_value, false));

  // All writes to the target run in one transaction; the source is opened before it starts.
  target.BeginTrans();
  try {
    // An unkeyed copy first empties the target and then appends every source row.
    if (!keyed) target.Execute("Delete from " + table, nullptr, db::adCmdUnspecified);
    std::string target_sql = table;
    db::Recordset to;
    ADO_GetRecordset(target, to, target_sql, 1, -1, 0, false);
    int field_count = from.FieldCount();
    while (!from.Eof()) {
      if (keyed) {
        vb::Variant key = from.Fields(key_field).Value();
        // Each source key looks up its target row: a found row is updated in place, and a missing
        // one is appended with that key.
        to.SetFilter(KeyCriteria(key_field, key, false));
        if (to.Eof()) {
          to.AddNew();
          to.Fields(key_field).SetValue(key);
        }
      } else {
        to.AddNew();
      }
      for (int i = 0; i < field_count; ++i) {
        db::Field field = from.Fields(i);
        std::string name = field.Name();
        // Columns are matched by name. The key column is skipped because it was set when the row
        // was added; in an unkeyed copy, where key_field is empty, every column is copied.
        if (name != key_field) to.Fields(name).SetValue(field.Value());
      }
      to.Update();
      from.MoveNext();
    }
    to.Close();
    from.Close();
    target.CommitTrans();
  } catch (...) {
    // The rollback runs quietly, so the original exception is the one rethrown.
    RollbackQuietly(target);
    throw;
  }
}

bool ADO_TabelleExistiert(db::Connection& connection, std::string_view table) {
  // Errors from OpenSchema reach the caller; ADO_TabelleVorhanden is the variant that turns them
  // into false.
  db::Recordset schema = connection.OpenSchema(db::adSchemaTables);
  // A raw table's name may come quoted for its engine ([name] or `name`); the schema lists
  // it bare.
  if (table.size() > 2 && ((table.front() == '[' && table.back() == ']') ||
                           (table.front() == '`' && table.back() == '`'))) {
    table = table.substr(1, table.size() - 2);
  }
  std::string wanted = vb::UCase(table);
  bool found = false;
  while (!found && !schema.Eof()) {
    vb::Variant type = schema.Fields("TABLE_TYPE").Value();
    vb::Variant name = schema.Fields("TABLE_NAME").Value();
    // Only entries of type TABLE count, so views are skipped; the names are compared upper-cased
    // on both sides.
    found = type.IsString() && type.StringValue() == "TABLE" && vb::UCase(TextOf(name)) == wanted;
    schema.MoveNext();
  }
  schema.Close();
  return found;
}

bool ADO_TabelleVorhanden(std::string_view table, db::Connection& connection) {
  try {
    return ADO_TabelleExistiert(connection, table);
  } catch (const std::exception&) {
    return false;
  }
}

bool ADO_SpalteExistiertSQLServer(db::Connection& connection, std::string_view table,
                                  std::string_view column) {
  try {
    db::Command command;
    command.SetActiveConnection(connection);
    // LIKE makes "%" and "_" in the names act as wildcards, and no schema restricts the match.
    command.SetCommandText(
        "IF EXISTS (SELECT * FROM Information_Schema.Columns WHERE Table_Name LIKE ? AND "
        "Column_Name LIKE ?) SELECT 1 ELSE SELECT 0");
    command.AppendParameter(vb::Variant(table));
    command.AppendParameter(vb::Variant(column));
    db::Recordset answer = command.Execute();
    bool exists = false;
    if (!answer.Eof()) {
      // A Null answer counts as 0, meaning absent.
      exists = vb::CDbl(ADO_NullErsetzen(answer.Fields(0).Value(), vb::Variant::Integer(0))) > 0;
    }
    answer.Close();
    return exists;
  } catch (const std::exception&) {
    // An error answers false, so AddFieldToTable goes on to its own probe.
    return false;
  }
}

vb::Variant ADO_NullErsetzen(const vb::Variant& value, const vb::Variant& replacement) {
  // Only Null is replaced; Empty passes through unchanged.
  return value.IsNull() ? replacement : value;
}

void ADO_FehlerProtokollieren(std::string_view description) { LogSchreiben(description); }

void ADO_FehlerProtokollieren() {
  std::string description;
  // Called outside a handler there is no current exception, and an empty line is logged; the same
  // happens for exceptions not derived from std::exception.
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      description = error.what();
    } catch (...) {
    }
  }
  LogSchreiben(description);
}

}  // namespace orvo
