#pragma once

#include <string>

namespace platform::db {

class Cursor;

// Writes the visible rows of a cursor to a file in ADO's XML rowset format (what
// Recordset.Save with adPersistXML wrote): the rowset schema with one AttributeType per
// field (type, size, nullability, base table and column, key and autoincrement marks),
// then one z:row element per row with a field's value as an attribute, Null fields left
// out. Numbers use "." as decimal point, dates are written as 2021-08-15T10:00:00. A name
// that is no XML name is written as c0, c1, ... with rs:name giving the field's name. The
// cursor's position is not changed. Raises 76 when the file cannot be written.
void WriteRowsetXml(Cursor& cursor, const std::string& path);

}  // namespace platform::db
