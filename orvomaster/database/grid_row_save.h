#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

namespace platform::ui {
class FlexGrid;
}

// Storing one grid row in a table row: the grid's row-0 headers name the fields.
namespace orvo {

// Writes row `row` of `grid` into the table row whose `key_field` equals `key_value`, or into a
// new row when `key_value` is 0 or no row has that key. `table_or_select` is a table name or
// a SELECT text (then " where <key_field> = <key value>" is appended when it has no WHERE).
// Every column but the key column (header equal to `key_field`) whose cell is not empty sets
// the field its header names; on an Access connection the text is first read as a number
// for integer, numeric and double fields, and a text that holds no number is refused there.
// For a new row `key_value` receives the key the database gave it.
// The row is stored whole or not at all: every cell its field refuses (a value it cannot take,
// a header naming no field) is painted red (CellBackColor 255) and named with its field and
// text in LetzterFehler, and then nothing of the row is written.
// Result: 0 stored; -2 the statement could not be made or the recordset not opened; -3 cells
// were refused or an error stopped it; minus the number of refused cells when every column
// was refused; -1 when the database did not take the row.
int32_t ADO_GridZeileInTabelleSpeichern(platform::db::Connection& connection,
                                        const std::string& table_or_select,
                                        const std::string& key_field,
                                        platform::vb::Variant& key_value,
                                        platform::ui::FlexGrid& grid, int32_t row);

}  // namespace orvo
