/*
 * Builds DAO field descriptions from column data and, for a field bound to a recordset, hands
 * Value and SetValue to that recordset's cursor at the field's column index.
 */
#include "platform/db/dao_field.h"

#include "platform/db/backend.h"
#include "platform/db/cursor.h"
#include "platform/db/db_errors.h"
#include "platform/db/declared_type.h"
#include "platform/vb/error.h"

namespace platform::db::dao {

Field Field::ForColumn(const ColumnInfo& column, DataTypeEnum type, int64_t size, bool updatable) {
  // The ADO type is mapped to a DAO code first; the byte width follows from that code, e.g. dbLong
  // gives 4.
  int dao_type = DaoTypeFromAdo(type);
  int32_t bytes = 0;
  switch (dao_type) {
    case dbBoolean:
    case dbByte:
      bytes = 1;
      break;
    case dbInteger:
      bytes = 2;
      break;
    case dbLong:
    case dbSingle:
      bytes = 4;
      break;
    case dbCurrency:
    case dbDouble:
    case dbDate:
    case dbBigInt:
      bytes = 8;
      break;
    case dbText:
    case dbBinary:
      // Text and Binary take the column's own size, e.g. a text column of 50 gives 50.
      bytes = static_cast<int32_t>(size);
      break;
    default:
      bytes = 0;  // Memo and Long binary: as long as they hold
  }
  bool variable =
      dao_type == dbText || dao_type == dbBinary || dao_type == dbMemo || dao_type == dbLongBinary;
  int32_t attributes = variable ? dbVariableField : dbFixedField;
  if (column.autoincrement) attributes |= dbAutoIncrField;
  // A counter is never marked updatable, even on an updatable recordset.
  if (updatable && !column.autoincrement) attributes |= dbUpdatableField;
  return Field(column.name, dao_type, bytes, attributes);
}

vb::Variant Field::Value() const {
  // A definition has no cursor and raises kDaoOperationInvalid instead of reading a row.
  if (!cursor_) vb::Raise(kDaoOperationInvalid);
  return cursor_->Value(index_);
}

void Field::SetValue(const vb::Variant& value) const {
  if (!cursor_) vb::Raise(kDaoOperationInvalid);
  cursor_->SetValue(index_, value);
}

}  // namespace platform::db::dao
