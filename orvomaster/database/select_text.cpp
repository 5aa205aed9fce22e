/*
 * Builds the row-lookup SELECT text: clauses are joined with CR LF, and the key value goes in as a
 * literal made by KeyLiteral.
 */
#include "orvomaster/database/select_text.h"

#include <string_view>

#include "orvomaster/database/key_literal.h"
#include "orvomaster/foundation/string_ops.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

constexpr const char* kCrLf = "\r\n";

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool ADO_SelectTextBilden(std::string& sql, const std::string& table, const std::string& keyField,
                          const vb::Variant& keyValue, std::string& fieldList,
                          const std::string& orderBy) {
  sql.clear();
  if (table.empty()) return false;
  // Without a key field, orderBy is ignored and the field list is neither split nor trimmed.
  if (keyField.empty()) {
    sql = "SELECT " + fieldList + kCrLf + " FROM " + table + kCrLf;
    return true;
  }
  // "lznr;Name;" becomes "lznr, Name, ", and the next line cuts it to "lznr, Name".
  ReplaceText(fieldList, ";", ", ", 1000);
  if (EndsWith(fieldList, ", ")) fieldList.resize(fieldList.size() - 2);
  // This catches a list that already ended in a comma, such as "lznr," becoming "lznr".
  if (EndsWith(fieldList, ",")) fieldList.resize(fieldList.size() - 1);
  sql = "SELECT " + fieldList + kCrLf + " FROM " + table + kCrLf + " WHERE " + keyField + " = " +
        KeyLiteral(keyValue, false);
  if (!orderBy.empty()) sql += std::string(kCrLf) + " ORDER BY  " + orderBy;
  return true;
}

}  // namespace orvo
