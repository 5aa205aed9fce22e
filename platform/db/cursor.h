#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/ado_enums.h"
#include "platform/db/backend.h"
#include "platform/db/criteria.h"
#include "platform/db/find_index.h"
#include "platform/db/row_store.h"
#include "platform/vb/variant.h"

namespace platform::db {

class ConnectionCore;
class WriteBack;
struct RowLocator;

// Whose rules a cursor follows where ADO and DAO differ: the error numbers, whether a
// field may be set without Edit, what moving off a changed row does, and where the cursor
// stands after a new row is stored.
enum class CursorFamily { kAdo, kDao };

struct CursorOptions {
  CursorFamily family = CursorFamily::kAdo;
  bool updatable = false;
  bool count_known = true;  // false: RecordCount is -1 (ADO's forward-only server cursor)
};

// A column of a cursor.
struct CursorColumn {
  ColumnInfo info;
  DataTypeEnum type = adEmpty;  // the field's type; an untyped column takes its values' type
  // The type the engine's values are converted by when read: the declared type, adEmpty for
  // an untyped column (only stored dates become Dates there).
  DataTypeEnum read_type = adEmpty;
  int64_t size = 0;       // DefinedSize
  bool writable = false;  // belongs to the table the cursor writes to
};

// The client-side cursor behind an ADO and a DAO recordset: every row of the result is read
// at open and held compactly as the engine gave it (row_store.h); a value is converted to its
// field's type when it is read. Moving, finding and filtering work on those rows; changes
// are written back to the result's table by its key (write_back.h). Rows the cursor adds are
// kept by their id only. Failures raise platform::vb::VbError with the family's numbers.
//
// Every kind of recordset reads its whole result at open, forward-only ones too: a SQLite
// statement left open holds a read lock that keeps other programs from committing, and a
// server result read row by row ties up its connection, while the program runs other
// statements on the same connection as it walks its recordsets.
class Cursor {
 public:
  Cursor(std::shared_ptr<ConnectionCore> core, CursorOptions options);
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // Reads every row of an executed statement and stands on the first.
  void Load(Statement& statement);
  // A read-only rowset made by this layer (the schema rowsets), without a database.
  void LoadRows(std::vector<ColumnInfo> columns, std::vector<std::vector<vb::Variant>> rows);
  // Drops the rows and leaves the connection; a pending change is discarded.
  void Close();
  bool closed() const { return closed_; }
  CursorFamily family() const { return options_.family; }
  bool updatable() const { return options_.updatable; }

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const CursorColumn& Column(int index) const { return columns_.at(index); }
  // The column of a name, letters compared without regard to case; -1 when none.
  int ColumnIndex(std::string_view name) const;

  // The visible rows (those the filter lets through), and where the cursor stands among
  // them: -1 before the first (BOF), RecordCount() after the last (EOF).
  int64_t RecordCount() const;
  int64_t VisibleCount() const;
  int64_t Position() const { return position_; }
  bool Bof() const;
  bool Eof() const;
  // Both raise 3021 on an empty rowset; moving past either end raises 3021 too.
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  // Stands on a position (-1 .. count); a pending change is stored (ADO) or dropped (DAO).
  void MoveTo(int64_t position);

  // The field of the current row (the pending value while a row is edited or added).
  vb::Variant Value(int column);
  // The field as the database holds it (before the pending change).
  vb::Variant OriginalValue(int column);
  // Sets a field of the current row, converting it to the field's type (field_value.h).
  void SetValue(int column, const vb::Variant& value);

  EditModeEnum EditMode() const { return mode_; }
  void Edit();  // DAO: starts changing the current row
  void AddNew();
  void Update();
  void CancelUpdate();
  void Delete();

  // Filters the visible rows; an empty text shows every row again.
  void SetFilter(std::string_view criteria);
  const std::string& Filter() const { return filter_text_; }
  // Parses a condition and ties it to the columns; raises 3001 (ADO) or 3070/3075 (DAO).
  Criteria ParseCriteria(std::string_view text) const;
  // The first visible position from `start` on, stepping by `direction` (+1 or -1), whose
  // row matches; -1 when none does.
  int64_t Search(const Criteria& criteria, int64_t start, int direction);
  // Search for the parsed `criteria` of `text`; a text of one field equal to a whole number
  // ("TM=1700000000") is looked up in an index of that field, built at its first use and
  // kept while rows are added, so that a run of AddNew and Find costs no scan per Find.
  int64_t SearchIndexed(std::string_view text, const Criteria& criteria, int64_t start,
                        int direction);

  // The values of a visible row. Valid until the next call or change of the rows.
  const std::vector<vb::Variant>& RowAt(int64_t position);

 private:
  [[noreturn]] void Fail(int32_t ado_number, int32_t dao_number,
                         const std::string& text = {}) const;
  void RequireOpen() const;
  void RequireCurrentRow() const;
  void RequireUpdatable() const;
  WriteBack& Writer();
  int64_t StorePosition(int64_t visible) const;
  std::vector<vb::Variant> ConvertRaw(std::vector<vb::Variant> raw) const;
  vb::Variant ConvertCell(vb::Variant raw, int column) const;
  // The values of a held row of the store, converted.
  void HeldRow(int64_t row, std::vector<vb::Variant>& out) const;
  // How a row of the store is found in its table (its original values go into `original`).
  RowLocator LocatorFor(const RowStore::Slot& slot, std::vector<vb::Variant>& original) const;
  // The value of a column of the current row as the store holds it, converted.
  vb::Variant StoredValue(int column);
  void LeaveRow();  // what moving off a row with a pending change does
  void IndexNames();
  void StoreNewRow();
  void StoreChangedRow();
  // The value of a column of a visible row, converted.
  vb::Variant CellAt(int64_t position, int column);
  // Builds the index of `column` when it has none; false when the column cannot have one.
  bool IndexColumn(int column);
  // Puts the new row at visible `position` into the index, or drops the index when the
  // row's value cannot be known without reading it back.
  void IndexNewRow(int64_t position);
  void DropIndex();

  std::shared_ptr<ConnectionCore> core_;
  CursorOptions options_;
  bool closed_ = true;
  std::vector<CursorColumn> columns_;
  std::unordered_map<std::string, int> column_by_name_;  // by NameKey (cursor.cpp)
  RowStore rows_;
  std::optional<std::vector<int64_t>> visible_;  // store positions the filter lets through
  std::string filter_text_;
  int64_t position_ = -1;
  bool on_deleted_row_ = false;  // the current row was deleted; the next move leaves it
  bool convert_on_read_ = true;  // false for rows made by this layer (LoadRows)

  // The last whole row RowAt gave, by its visible position.
  int64_t fetched_position_ = -1;
  std::vector<vb::Variant> fetched_;

  EditModeEnum mode_ = adEditNone;
  std::vector<vb::Variant> edit_values_;
  std::vector<bool> changed_;
  int64_t position_before_add_ = -1;

  std::unique_ptr<FindIndex> find_index_;
  int unindexable_column_ = -1;  // a column found to hold values the index cannot key

  std::unique_ptr<WriteBack> writer_;
  std::string table_;  // the table the cursor writes to; "" when it has none
};

}  // namespace platform::db
