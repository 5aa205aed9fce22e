/*
 * Answers an ADO Field's questions by reading the cursor's column description at the field's
 * index. Values and edits go straight to the cursor for its current row. Attributes builds its bit
 * set from the column's flags and two type classifications.
 */
#include "platform/db/field.h"

#include "platform/db/cursor.h"
#include "platform/db/declared_type.h"

namespace platform::db {
namespace {

// Only variable-length types are listed, so every other type counts as fixed, unknown ones
// included.
bool IsFixedLength(DataTypeEnum type) {
  switch (type) {
    case adVarChar:
    case adVarWChar:
    case adLongVarChar:
    case adLongVarWChar:
    case adVarBinary:
    case adLongVarBinary:
    case adVarNumeric:
      return false;
    default:
      return true;
  }
}

bool IsLong(DataTypeEnum type) {
  return type == adLongVarChar || type == adLongVarWChar || type == adLongVarBinary;
}

}  // namespace

std::string Field::Name() const { return cursor_->Column(index_).info.name; }
DataTypeEnum Field::Type() const { return cursor_->Column(index_).type; }
int Field::DaoType() const { return DaoTypeFromAdo(Type()); }
int64_t Field::DefinedSize() const { return cursor_->Column(index_).size; }

int Field::Attributes() const {
  const CursorColumn& column = cursor_->Column(index_);
  int attributes = 0;
  // An autoincrement column is never reported as updatable, even on a writable cursor.
  if (column.writable && !column.info.autoincrement) attributes |= adFldUpdatable;
  if (IsFixedLength(column.type)) attributes |= adFldFixed;
  // A nullable column sets both nullable bits together.
  if (column.info.nullable) attributes |= adFldIsNullable | adFldMayBeNull;
  if (IsLong(column.type)) attributes |= adFldLong;
  if (column.info.primary_key) attributes |= adFldKeyColumn;
  return attributes;
}

int Field::Precision() const { return cursor_->Column(index_).info.precision; }
int Field::NumericScale() const { return cursor_->Column(index_).info.scale; }

vb::Variant Field::Value() const { return cursor_->Value(index_); }
void Field::SetValue(const vb::Variant& value) const { cursor_->SetValue(index_, value); }
vb::Variant Field::OriginalValue() const { return cursor_->OriginalValue(index_); }

}  // namespace platform::db
