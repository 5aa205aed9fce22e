#pragma once

#include <cstdint>
#include <string>

#include "platform/db/data_types.h"
#include "platform/vb/variant.h"

namespace platform::db {

class Cursor;

// An ADO Field: one column of a recordset, seen at the recordset's current row. A Field is
// a view: it is valid while its recordset is open and follows the recordset's moves.
class Field {
 public:
  std::string Name() const;
  DataTypeEnum Type() const;
  // DAO's type code of the same column (dbLong for adInteger, dbText, dbMemo, ...).
  int DaoType() const;
  int64_t DefinedSize() const;
  int Attributes() const;  // FieldAttributeEnum bits
  int Precision() const;
  int NumericScale() const;

  // The value at the current row; 3021 when there is none.
  vb::Variant Value() const;
  // Sets the value of the current row (starting an edit), converted to the field's type:
  // 80020005 for a text that is no number or date, 80040E21 for one that does not fit.
  void SetValue(const vb::Variant& value) const;
  // The value as read from the database, before a pending change.
  vb::Variant OriginalValue() const;
  bool IsNull() const { return Value().IsNull(); }

 private:
  friend class Recordset;
  Field(Cursor* cursor, int index) : cursor_(cursor), index_(index) {}

  Cursor* cursor_;
  int index_;
};

}  // namespace platform::db
