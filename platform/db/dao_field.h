#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/data_types.h"
#include "platform/vb/variant.h"

namespace platform::db {
class Cursor;
struct ColumnInfo;
}  // namespace platform::db

namespace platform::db::dao {

// DAO's Field. Bound to a recordset it is a column seen at the recordset's current row
// (Value, SetValue). Made by CreateField it is a column definition (name, DAO type code,
// size, attributes) waiting to be appended to a table definition; read from TableDef.Fields
// it describes a column of an existing table.
class Field {
 public:
  Field() = default;

  const std::string& Name() const { return name_; }
  int Type() const { return type_; }  // DAO code: dbLong, dbText, ...
  int32_t Size() const { return size_; }
  int32_t Attributes() const { return attributes_; }
  // dbAutoIncrField (16) on a Long makes it the table's counter. Only before appending.
  void SetAttributes(int32_t attributes) { attributes_ = attributes; }

  // The value at the recordset's current row; 3021 without one, 3219 for a definition.
  vb::Variant Value() const;
  // Sets the value of the row being edited or added: 3020 without Edit or AddNew, 3421
  // for a value of the wrong kind, 3163 for one too large.
  void SetValue(const vb::Variant& value) const;

 private:
  friend class Recordset;
  friend class TableDef;
  friend class FieldList;
  Field(std::string name, int type, int32_t size, int32_t attributes)
      : name_(std::move(name)), type_(type), size_(size), attributes_(attributes) {}
  // The description DAO gave of a column: its DAO type, the size (characters of a text,
  // bytes of a number) and the attribute bits.
  static Field ForColumn(const ColumnInfo& column, DataTypeEnum type, int64_t size, bool updatable);

  std::shared_ptr<Cursor> cursor_;  // set when bound to a recordset
  int index_ = -1;
  std::string name_;
  int type_ = 0;
  int32_t size_ = 0;
  int32_t attributes_ = 0;
};

}  // namespace platform::db::dao
