#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/ado_enums.h"
#include "platform/db/field.h"
#include "platform/vb/variant.h"

namespace platform::db {

class Connection;
class ConnectionCore;
class Cursor;
class Statement;

// An ADO Recordset with a client-side cursor: Open reads every row of the result (held
// compactly, each value converted to its field's type when it is read); moving, Find and
// Filter work on those rows; AddNew, Update and Delete write the change back to the result's
// table by its primary key (by every original value where it has none), at once.
// Lock types 2 to 4 allow changes; -1 and 1 are read-only (AddNew and Update raise 3251).
// Rows added are kept by their key only (SQLite's rowid, a server's autoincrement key), so a
// long run of AddNew/Update keeps its memory; a row is read back when it is visited again.
// Only on a server table without an autoincrement key are added rows kept whole.
//
// Errors raise platform::vb::VbError: 3705 when opened twice, 3704 when closed, 3021 with
// no current row, 3265 for an unknown field, 3001 for a condition that cannot be read, and
// the statement errors of db_errors.h with the driver's text.
class Recordset {
 public:
  Recordset();
  ~Recordset();
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;

  // Opens on an SQL text or a table name. Cursor types 0 (forward-only: RecordCount -1
  // unless the connection's cursors are client-side), 1 (keyset) and 3 (static).
  void Open(std::string_view source, const Connection& connection,
            int cursor_type = adOpenForwardOnly, int lock_type = adLockReadOnly,
            int options = adCmdUnspecified);
  // Closes; a pending change is dropped. Closing a closed recordset raises 3704.
  void Close();
  int State() const;

  int CursorType() const { return cursor_type_; }
  int LockType() const { return lock_type_; }

  bool Eof() const;
  bool Bof() const;
  int32_t RecordCount() const;
  // Moves; a pending change is stored first, as ADO does.
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();

  // ADO's Find: the first row from the current one (after `skip_records` rows) that
  // matches a condition of one field ("TM=1700000000", "Name LIKE 'M*'"); without one the
  // recordset stands at EOF (forward) or BOF (backward).
  void Find(std::string_view criteria, int32_t skip_records = 0,
            int search_direction = adSearchForward);
  // Filter: a condition text shows only the rows that match and stands on the first;
  // "" or adFilterNone (0) shows all rows again.
  vb::Variant Filter() const;
  void SetFilter(const vb::Variant& criteria);

  // GetRows: up to `rows` rows (-1: all) from the current one, indexed [field][row]; the
  // recordset then stands after them. 3021 at EOF.
  std::vector<std::vector<vb::Variant>> GetRows(int32_t rows = -1);

  void AddNew();
  void Update();
  void CancelUpdate();
  void Delete();
  int EditMode() const;

  // Saves the visible rows in ADO's XML rowset format (adPersistXML). 58 when the file
  // exists, 3001 for another format.
  void Save(std::string_view path, int persist_format = adPersistXML);

  // Fields: by name without regard to case (3265 when there is none) or by index from 0.
  int FieldCount() const;
  Field Fields(std::string_view name) const;
  Field Fields(int index) const;

 private:
  friend class Connection;
  friend class Command;
  // Reads the result of an executed statement (of a connection, a command or Open).
  void Load(std::shared_ptr<ConnectionCore> core, Statement& statement, int cursor_type,
            int lock_type, int cursor_location);
  // A rowset made here (OpenSchema).
  void LoadMade(std::unique_ptr<Cursor> cursor);
  Cursor& Open_() const;

  std::unique_ptr<Cursor> cursor_;
  int cursor_type_ = adOpenForwardOnly;
  int lock_type_ = adLockReadOnly;
};

}  // namespace platform::db
