#pragma once

#include <string>

#include "platform/vb/variant.h"

namespace orvo {

// Builds the SELECT text with which one row of a table is looked up (the grid row writer
// uses it): "SELECT " field list CR LF " FROM " table CR LF, and with a key field
// " WHERE " key field " = " key value, and with `orderBy` CR LF " ORDER BY  " orderBy. With a
// key field every ";" of the field list becomes ", " and a trailing ", " or "," is removed
// (written back to `fieldList`); without one the list is used as it stands. The key value is
// written as a literal of its kind (KeyLiteral, key_literal.h), so it cannot change the
// statement. Returns false, with `sql` empty, when `table` is empty.
bool ADO_SelectTextBilden(std::string& sql, const std::string& table, const std::string& keyField,
                          const platform::vb::Variant& keyValue, std::string& fieldList,
                          const std::string& orderBy);

}  // namespace orvo
