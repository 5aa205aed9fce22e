#pragma once

#include <string>
#include <vector>

#include "orvomaster/portal/name_match.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Reading the rows of a portal lookup by name at the cost of an indexed query, with the answer
// of the one name rule (name_match.h).
//
// The engine is asked first only for the rows whose name sorts from the searched name without
// its trailing blanks up to that name followed by "!". Every name that is the searched one by
// SameName lies there: it reads the same, up to letter case, and has only blanks after it; the
// embedded engine's text columns sort by the program's own text compare (case ignored), and a
// server's collation that ignores case sorts such names there too. Other names lie there as
// well (accented twins on a server that ignores accents, names followed by a control
// character); SameName drops them afterwards. An index on the name column answers that range:
// the caller's equality terms are written "+column = ?" in that query, which keeps the embedded
// engine from taking their index instead (without statistics it would read all of a customer's
// databoxes through the customer index); a server ignores the sign and plans by its statistics.
// Only when none of those rows is the name is the query asked again without the range: so a
// server whose collation lets case count still gives the rule's answer, and a miss can be
// reported with the names near it. Nothing is kept between calls.
namespace orvo {

// One row of a query: its fields in select order, the key first and the name second.
using FieldRow = std::vector<platform::vb::Variant>;

// The rows of `select` + " where " + each of `equal_columns` + " = ?" (joined by AND; no where
// when there is none) + " ORDER BY " + `order`, the "?" of `select` and of those terms filled
// from `values` in order: those whose `name_column` lies in the range above, when one of them
// is `name`; otherwise all of them. A name that is blank or empty is always looked for among
// all rows (a Null name is the empty name). False when a query fails (LetzterFehler and the
// log line of OpenBoundQuery say why).
bool ReadRowsForName(platform::db::Connection& portal, const std::string& select,
                     const std::vector<std::string>& equal_columns,
                     const std::vector<platform::vb::Variant>& values,
                     const std::string& name_column, const std::string& name,
                     const std::string& order, std::vector<FieldRow>& rows);

// The rows of `sql` ("?" filled from `values`) as [row][field]. False when the query fails.
bool ReadFieldRows(platform::db::Connection& portal, const std::string& sql,
                   const std::vector<platform::vb::Variant>& values, std::vector<FieldRow>& rows);

// Whether the name of `row` (its second field) is `name` by SameName.
bool RowIsNamed(const FieldRow& row, const std::string& name);

// The first of `rows` whose name is `name`; nullptr for none.
const FieldRow* FirstRowNamed(const std::vector<FieldRow>& rows, const std::string& name);

// The key and name of each row (the first two fields), a row whose key equals the one before
// it left out (a join that repeats a row).
std::vector<NamedRow> NamedRows(const std::vector<FieldRow>& rows);

// A field's value as a whole number, as text; Null and Empty give 0 and "".
int32_t FieldNumber(const platform::vb::Variant& value);
std::string FieldText(const platform::vb::Variant& value);

}  // namespace orvo
