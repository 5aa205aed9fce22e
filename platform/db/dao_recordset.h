#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/dao_field.h"

namespace platform::db {
class ConnectionCore;
class Statement;
}  // namespace platform::db

namespace platform::db::dao {

// DAO's recordset types and options.
enum RecordsetTypeEnum : int {
  dbOpenTable = 1,
  dbOpenDynaset = 2,
  dbOpenSnapshot = 4,
  dbOpenForwardOnly = 8,
};
enum RecordsetOptionEnum : int {
  dbReadOnly = 4,
  dbFailOnError = 128,
};

// DAO's Recordset over a client-side cursor (cursor.h): every row is read at open;
// changes need Edit or AddNew, are stored by Update and written back at once by the table's
// key. After AddNew and Update the recordset stands where it stood before, as DAO does.
// Like a VB object variable it is a reference: copies, and the entries of
// Database::Recordsets(), share one recordset.
//
// Errors raise platform::vb::VbError with DAO's numbers: 91 on a recordset never opened,
// 3420 once closed, 3021 without a current row, 3020 for Update without Edit or AddNew,
// 3027 for a change to a snapshot, 3265 for an unknown field, the engine's errors as
// db_errors.h maps them.
class Recordset {
 public:
  Recordset();
  ~Recordset();

  bool Eof() const;
  bool Bof() const;
  // The number of rows (DAO counted only the rows visited; all of them are read here).
  int32_t RecordCount() const;
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();

  // FindFirst/Next/Previous/Last with a condition as a WHERE clause writes it
  // ("ta_grpnr=3", "Nr = 5 AND Name LIKE 'M*'"); NoMatch tells whether none matched, and
  // then the recordset stays where it was.
  void FindFirst(std::string_view criteria);
  void FindNext(std::string_view criteria);
  void FindPrevious(std::string_view criteria);
  void FindLast(std::string_view criteria);
  bool NoMatch() const;

  void Edit();
  void AddNew();
  void Update();
  void CancelUpdate();
  void Delete();
  int EditMode() const;

  int FieldCount() const;
  Field Fields(std::string_view name) const;
  Field Fields(int index) const;

  // The table name or SQL text the recordset was opened on.
  std::string Name() const;
  void Close();
  bool IsOpen() const;

  // For Database: a recordset over an executed statement.
  static Recordset Open(std::shared_ptr<ConnectionCore> core, Statement& statement,
                        std::string name, bool updatable);

  struct Data;

 private:
  friend class Database;
  explicit Recordset(std::shared_ptr<Data> data) : data_(std::move(data)) {}
  Cursor& Open_() const;
  void Find(std::string_view criteria, int64_t start, int direction);

  std::shared_ptr<Data> data_;
};

}  // namespace platform::db::dao
