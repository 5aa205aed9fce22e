#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dao_recordset.h"
#include "platform/db/dao_tabledef.h"

namespace platform::db::dao {

// DAO's Database: an open Jet database, which here is a SQLite file (sqlite_backend.h).
// Like a VB object variable it is a reference; copies share one database. Its SQL is Jet
// SQL with DAO's "*" and "?" wildcards. Errors raise platform::vb::VbError with DAO's
// numbers: 91 on a database never opened, 3420 once closed.
class Database {
 public:
  Database();
  ~Database();

  // The file name it was opened with.
  std::string Name() const;

  // Runs an action statement. Without dbFailOnError a row the statement could not store
  // for a key or a rule is passed over as Jet did; with it the statement fails.
  void Execute(std::string_view sql, int options = 0);
  // Rows changed by the last Execute.
  int32_t RecordsAffected() const;

  // Opens a recordset on a table name or an SQL text; dbOpenSnapshot or dbReadOnly make it
  // read-only.
  Recordset OpenRecordset(std::string_view source, int type = dbOpenDynaset, int options = 0);

  dao::TableDefs TableDefs() const;
  TableDef CreateTableDef(std::string_view name = {}) const;

  // The recordsets open on the database.
  std::vector<Recordset> Recordsets() const;

  // Closes its recordsets and the file; closing again is allowed.
  void Close();
  bool IsOpen() const;

  struct Data;

 private:
  friend class Workspace;
  explicit Database(std::shared_ptr<Data> data) : data_(std::move(data)) {}
  Data& Open_() const;
  std::shared_ptr<Data> data_;
};

}  // namespace platform::db::dao
