#pragma once

#include <cstdint>

#include "platform/db/data_types.h"
#include "platform/vb/variant.h"

namespace platform::db {

// Converts a value put into a field to the field's type, as Jet's provider did: a text
// put into a number or date column is read under the current culture (German: "2,5",
// "15.08.2021"). A text that is no number or date raises 80020005 (kTypeMismatch); a number
// outside the type's range or a text longer than the field's size raises 80040E21
// (kMultipleStepErrors). Null and Empty give Null. `size` counts characters of a text.
vb::Variant ValueForField(const vb::Variant& value, DataTypeEnum type, int64_t size);

// Turns a value as the engine gave it into the subtype of the field's type: dates from
// their stored text, Booleans from -1/0, Decimal and 64-bit numbers as Double. A value that
// does not convert comes back as it was. For adEmpty (an untyped expression column) only a
// text holding a stored date becomes a Date.
vb::Variant ValueFromEngine(const vb::Variant& raw, DataTypeEnum type);

// The ADO type that a value of an untyped expression column reports.
DataTypeEnum TypeOfValue(const vb::Variant& value);

}  // namespace platform::db
