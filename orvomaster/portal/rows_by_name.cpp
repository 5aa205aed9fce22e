/*
 * Reads portal query rows as one vector of fields per row, and finds rows by name. ReadRowsForName
 * first asks for a narrow name range; only if FirstRowNamed finds nothing there does it query all
 * rows. The remaining helpers turn field Variants into numbers and text and pick rows by their
 * second field.
 */
#include "orvomaster/portal/rows_by_name.h"

#include <exception>

#include "orvomaster/database/bound_rows.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

bool ReadFieldRows(platform::db::Connection& portal, const std::string& sql,
                   const std::vector<vb::Variant>& values, std::vector<FieldRow>& rows) {
  std::vector<std::vector<vb::Variant>> fields;
  try {
    // ReadBoundRows yields the fields as [field][row]; the loop below transposes them into
    // [row][field].
    if (!ReadBoundRows(portal, sql, values, fields)) return false;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
  // rows is cleared only after a successful read, so a failed query leaves the caller's rows as
  // they were.
  rows.clear();
  // With no fields there are no rows. The row count is taken from the first field's vector.
  const size_t count = fields.empty() ? 0 : fields[0].size();
  for (size_t r = 0; r < count; ++r) {
    FieldRow row;
    for (const std::vector<vb::Variant>& field : fields) row.push_back(field[r]);
    rows.push_back(row);
  }
  return true;
}

namespace {

// "a = ? AND b = ?" of `columns`, each led by `sign`.
std::string EqualTerms(const std::vector<std::string>& columns, const std::string& sign) {
  std::string terms;
  for (const std::string& column : columns) {
    // Example: columns {"a", "b"} with sign "+" give "+a = ? AND +b = ?".
    terms += (terms.empty() ? "" : " AND ") + sign + column + " = ?";
  }
  return terms;
}

}  // namespace

bool ReadRowsForName(platform::db::Connection& portal, const std::string& select,
                     const std::vector<std::string>& equal_columns,
                     const std::vector<vb::Variant>& values, const std::string& name_column,
                     const std::string& name, const std::string& order,
                     std::vector<FieldRow>& rows) {
  // Example: the name "S01 " gives the range "S01" up to "S01!", so only the trailing blanks are
  // dropped. A blank name skips the narrow query entirely.
  const std::string from(WithoutTrailingBlanks(name));
  if (!from.empty()) {
    std::vector<vb::Variant> narrowed = values;
    // The two range bounds are appended after the caller's values, matching the placeholder order:
    // equality terms first, then the range.
    narrowed.emplace_back(from);
    narrowed.emplace_back(from + "!");
    std::string where = EqualTerms(equal_columns, "+");
    where += (where.empty() ? "" : " AND ") + name_column + " >= ? AND " + name_column + " < ?";
    if (!ReadFieldRows(portal, select + " where " + where + " ORDER BY " + order, narrowed, rows)) {
      return false;
    }
    // On a miss, rows are read again without the range and overwrite the narrow result.
    if (FirstRowNamed(rows, name) != nullptr) return true;
  }
  const std::string where = EqualTerms(equal_columns, "");
  return ReadFieldRows(
      portal, select + (where.empty() ? std::string() : " where " + where) + " ORDER BY " + order,
      values, rows);
}

bool RowIsNamed(const FieldRow& row, const std::string& name) {
  // A row with fewer than two fields has no name and is never a match.
  return row.size() > 1 && SameName(FieldText(row[1]), name);
}

const FieldRow* FirstRowNamed(const std::vector<FieldRow>& rows, const std::string& name) {
  for (const FieldRow& row : rows) {
    if (RowIsNamed(row, name)) return &row;
  }
  return nullptr;
}

std::vector<NamedRow> NamedRows(const std::vector<FieldRow>& rows) {
  std::vector<NamedRow> named;
  for (const FieldRow& row : rows) {
    if (row.size() < 2) continue;
    const NamedRow next{FieldNumber(row[0]), FieldText(row[1])};
    // Only adjacent repeats of a key are dropped. Keys 5, 5, 7, 5 give 5, 7, 5.
    if (!named.empty() && named.back().id == next.id) continue;
    named.push_back(next);
  }
  return named;
}

int32_t FieldNumber(const vb::Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return 0;
  // The value goes through its text and Val, so a leading number in text counts. Example: "12abc"
  // gives 12.
  return static_cast<int32_t>(vb::Val(vb::CStr(value)));
}

std::string FieldText(const vb::Variant& value) {
  return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value);
}

}  // namespace orvo
