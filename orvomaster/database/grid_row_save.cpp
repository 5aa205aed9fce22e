#include "orvomaster/database/grid_row_save.h"

#include <exception>
#include <vector>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/key_literal.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/select_text.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/data_types.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

constexpr int32_t kRed = 255;

// The statement that selects the row: a table name gets the SELECT of the row by its key; a
// SELECT text without WHERE gets the key condition appended. "" when no table is named.
std::string RowSelect(const std::string& table_or_select, const std::string& key_field,
                      const vb::Variant& key_value) {
  if (vb::InStr(vb::UCase(table_or_select), "SELECT") == 0) {
    std::string sql;
    std::string fields = "*";
    if (!ADO_SelectTextBilden(sql, table_or_select, key_field, key_value, fields, "")) return "";
    return sql;
  }
  if (vb::InStr(vb::UCase(table_or_select), "WHERE") > 0) return table_or_select;
  return table_or_select + " where " + key_field + " = " + KeyLiteral(key_value, false);
}

// VB's `key_value = 0`: Empty and every text or number reading as 0.
bool IsZeroKey(const vb::Variant& key_value) {
  return vb::IsNumeric(key_value) && vb::CDbl(key_value) == 0;
}

// True when Val finds a number at the start of `text`: after blanks, a sign, then a digit, a
// decimal point before a digit, or "&" (a hexadecimal or octal number).
bool BeginsWithNumber(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '&');
}

// The cell text as the field of an Access table takes it: integer and numeric fields read
// the leading number of the text, double fields the German number text. A text that holds no
// number raises a type mismatch, as the field would for it: it is not stored as 0.
vb::Variant JetValue(const db::Field& field, const std::string& text) {
  const auto keine_zahl = [] { vb::Raise(db::kTypeMismatch, vb::ErrorText(vb::kErrTypeMismatch)); };
  switch (field.Type()) {
    case db::adInteger:
    case db::adVarNumeric:
      if (!text.empty() && !BeginsWithNumber(text)) keine_zahl();
      return vb::Val(text);
    case db::adDouble: {
      double zahl = 0;
      if (!ZahlTextLesen(text, zahl) && !text.empty()) keine_zahl();
      return zahl;
    }
    default:
      return text;
  }
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

}  // namespace

int32_t ADO_GridZeileInTabelleSpeichern(db::Connection& connection,
                                        const std::string& table_or_select,
                                        const std::string& key_field, vb::Variant& key_value,
                                        platform::ui::FlexGrid& grid, int32_t row) {
  std::string sql;
  try {
    sql = RowSelect(table_or_select, key_field, key_value);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -2;
  }
  if (sql.empty()) return -2;
  db::Recordset recordset;
  if (!ADO_GetRecordset(connection, recordset, sql, 1, -1, 0, false)) return -2;

  const int32_t columns = grid.Cols();
  // Every cell is tried, so that each one its field refuses is marked and named; the row is
  // then stored whole or not at all.
  std::vector<std::string> refused;
  bool new_key = false;
  try {
    new_key = IsZeroKey(key_value);
    if (new_key || recordset.Eof()) recordset.AddNew();
    const bool jet = vb::InStr(connection.Provider(), "Microsoft.Jet") > 0;

    for (int32_t c = 0; c < columns; ++c) {
      grid.SetCol(c);
      const std::string header = grid.TextMatrix(0, c);
      if (header == key_field) continue;
      const std::string text = grid.TextMatrix(row, c);
      try {
        vb::Variant value = text;
        if (jet) value = JetValue(recordset.Fields(header), text);
        if (!text.empty()) recordset.Fields(header).SetValue(value);
      } catch (const std::exception& error) {
        grid.SetRow(row);
        grid.SetCellBackColor(kRed);
        refused.push_back("Feld " + header + ": Wert '" + text + "' abgelehnt (" + error.what() +
                          ")");
      }
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(recordset);
    return -3;
  }

  if (!refused.empty()) {
    // Closing drops the values set so far: nothing of the row is written.
    LetzterFehler = Joined(refused);
    CloseQuietly(recordset);
    const int32_t errors = static_cast<int32_t>(refused.size());
    return errors >= columns ? -errors : -3;
  }
  try {
    recordset.Update();
    if (new_key) key_value = recordset.Fields(key_field).Value();
    recordset.Close();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(recordset);
    return -1;
  }
  return 0;
}

}  // namespace orvo
