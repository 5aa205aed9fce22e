#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/dao_field.h"

namespace platform::db {
class ConnectionCore;
}

namespace platform::db::dao {

class FieldList;

// DAO's TableDef: the definition of a table. A new one (Database::CreateTableDef) collects
// fields until TableDefs::Append creates the table; one read from TableDefs describes an
// existing table, and appending a field to it adds the column at once. A counter (a Long
// with dbAutoIncrField) added to an existing table numbers its rows 1, 2, ... and becomes
// its primary key; a table that has a key already cannot take one.
class TableDef {
 public:
  TableDef();
  ~TableDef();

  std::string Name() const;
  void SetName(std::string_view name);

  // A new field definition: a DAO type code (dbLong, dbText, ...) and, for text, the
  // number of characters (0: 255).
  Field CreateField(std::string_view name, int type, int32_t size = 0) const;
  FieldList Fields() const;

  struct Data;

 private:
  friend class TableDefs;
  friend class FieldList;
  friend class Database;
  explicit TableDef(std::shared_ptr<Data> data) : data_(std::move(data)) {}
  std::shared_ptr<Data> data_;
};

// TableDef.Fields: the fields of a definition or of an existing table.
class FieldList {
 public:
  int Count() const;
  Field Item(int index) const;              // 3265 out of range
  Field Item(std::string_view name) const;  // 3265 when missing
  // Adds a field: to a new definition, or as a column of an existing table (3191 when it
  // exists, 3259 for an unknown type code).
  void Append(const Field& field);

 private:
  friend class TableDef;
  explicit FieldList(std::shared_ptr<TableDef::Data> table) : table_(std::move(table)) {}
  std::shared_ptr<TableDef::Data> table_;
};

// Database.TableDefs: the tables of a database (not views, not system tables), by name.
class TableDefs {
 public:
  int Count() const;
  TableDef Item(int index) const;
  TableDef Item(std::string_view name) const;  // letters without regard to case; 3265
  // Creates the table of a new definition: 3010 when one of that name exists, 3264
  // without fields.
  void Append(const TableDef& table);
  void Delete(std::string_view name);
  void Refresh() {}

 private:
  friend class Database;
  explicit TableDefs(std::shared_ptr<ConnectionCore> core) : core_(std::move(core)) {}
  ConnectionCore& Core() const;
  std::shared_ptr<ConnectionCore> core_;
};

}  // namespace platform::db::dao
