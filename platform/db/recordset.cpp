/*
 * Wraps a Cursor as an ADO-style recordset. Open prepares and executes the source on the
 * connection's session. Load then builds a cursor from the executed statement, deriving the cursor
 * and lock type from the requested options and the connection's cursor location. Reading, moving,
 * searching, filtering, editing, saving and field access all reach the cursor through Open_, so
 * they share one check that raises 3704 when there is no cursor or it has been closed.
 */
#include "platform/db/recordset.h"

#include <sys/stat.h>

#include "platform/db/backend.h"
#include "platform/db/command_text.h"
#include "platform/db/connection.h"
#include "platform/db/connection_core.h"
#include "platform/db/cursor.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset_xml.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace platform::db {

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// Shared gate for every member that needs an open cursor. A cursor can be closed while it is still
// held, so the null check alone would not catch that case.
Cursor& Recordset::Open_() const {
  if (!cursor_ || cursor_->closed()) vb::Raise(kAdoObjectClosed);
  return *cursor_;
}

void Recordset::Load(std::shared_ptr<ConnectionCore> core, Statement& statement, int cursor_type,
                     int lock_type, int cursor_location) {
  CursorOptions options;
  options.family = CursorFamily::kAdo;
  // Only the pessimistic, optimistic and batch optimistic locks make the cursor updatable; -1,
  // read-only or any other value leaves it read-only.
  options.updatable = lock_type == adLockPessimistic || lock_type == adLockOptimistic ||
                      lock_type == adLockBatchOptimistic;
  bool client = cursor_location == adUseClient;
  // A forward-only server cursor does not know its row count. A client cursor or any other cursor
  // type does.
  options.count_known = client || cursor_type != adOpenForwardOnly;
  auto cursor = std::make_unique<Cursor>(std::move(core), options);
  // cursor_ is replaced only after the new cursor has loaded, so a load that throws leaves the
  // member as it was.
  cursor->Load(statement);
  cursor_ = std::move(cursor);
  // A client-side cursor is static whatever was asked; read-only unless a lock allows.
  cursor_type_ =
      client ? adOpenStatic : (cursor_type == adOpenUnspecified ? adOpenForwardOnly : cursor_type);
  // The requested lock type is kept only when it allowed changes, so -1 is stored as
  // adLockReadOnly.
  lock_type_ = options.updatable ? lock_type : adLockReadOnly;
}

// A cursor built elsewhere replaces any previous one and is reported static and read-only whatever
// it holds.
void Recordset::LoadMade(std::unique_ptr<Cursor> cursor) {
  cursor_ = std::move(cursor);
  cursor_type_ = adOpenStatic;
  lock_type_ = adLockReadOnly;
}

void Recordset::Open(std::string_view source, const Connection& connection, int cursor_type,
                     int lock_type, int options) {
  // Raises 3705 when already open; a recordset whose cursor was closed from outside may be opened
  // again.
  if (cursor_ && !cursor_->closed()) vb::Raise(kAdoObjectOpen);
  std::shared_ptr<ConnectionCore> core = connection.core();
  // A missing or closed connection raises here, before any statement is prepared.
  if (!core || !core->open()) {
    vb::Raise(kAdoConnectionUnusable,
              "Die Verbindung kann nicht für diesen Vorgang verwendet werden. Sie ist "
              "entweder geschlossen oder in diesem Zusammenhang ungültig.");
  }
  try {
    std::unique_ptr<Statement> statement =
        core->session().Prepare(SourceText(source, options), SqlDialect::kProgramAdo);
    statement->Execute();
    if (statement->ColumnCount() == 0) {
      // A statement without rows leaves the recordset closed, as ADO did.
      cursor_.reset();
      return;
    }
    Load(core, *statement, cursor_type, lock_type, connection.CursorLocation());
  } catch (const EngineError& e) {
    RaiseAdo(e, core->jet());
  }
}

void Recordset::Close() {
  // Raises 3704 on a closed recordset; otherwise the cursor is closed before it is dropped.
  Open_().Close();
  cursor_.reset();
}

// No cursor and a cursor closed from elsewhere, for example by closing its connection, both read
// as closed.
int Recordset::State() const { return cursor_ && !cursor_->closed() ? adStateOpen : adStateClosed; }

bool Recordset::Eof() const { return Open_().Eof(); }
bool Recordset::Bof() const { return Open_().Bof(); }

int32_t Recordset::RecordCount() const { return static_cast<int32_t>(Open_().RecordCount()); }

void Recordset::MoveFirst() { Open_().MoveFirst(); }
void Recordset::MoveNext() { Open_().MoveNext(); }
void Recordset::MovePrevious() { Open_().MovePrevious(); }
void Recordset::MoveLast() { Open_().MoveLast(); }

void Recordset::Find(std::string_view criteria, int32_t skip_records, int search_direction) {
  Cursor& cursor = Open_();
  Criteria condition = cursor.ParseCriteria(criteria);
  // Any direction value other than adSearchBackward searches forward.
  int direction = search_direction == adSearchBackward ? -1 : 1;
  int64_t count = cursor.VisibleCount();
  int64_t start = cursor.Position();
  // At BOF (position -1) a forward search starts at row 0. At EOF (position == count) a backward
  // search starts at count - 1, so with 3 rows it starts at row 2.
  if (start < 0) start = direction > 0 ? 0 : -1;
  if (start >= count) start = direction > 0 ? count : count - 1;
  // With no skip the current row itself is searched. With rows Anna, Bert, Bernd standing on Anna,
  // Find("Anzahl=10", 1) starts at row 1 and stops on Bernd at row 2.
  start += static_cast<int64_t>(skip_records) * direction;
  int64_t found = cursor.SearchIndexed(criteria, condition, start, direction);
  // Without a match the cursor is left at EOF (count) when searching forward, or at BOF (-1) when
  // searching backward.
  cursor.MoveTo(found >= 0 ? found : (direction > 0 ? count : -1));
}

vb::Variant Recordset::Filter() const {
  const std::string& text = Open_().Filter();
  // An empty filter text reads back as the number adFilterNone, not as "".
  if (text.empty()) return vb::Variant::Long(adFilterNone);
  return vb::Variant(text);
}

void Recordset::SetFilter(const vb::Variant& criteria) {
  Cursor& cursor = Open_();
  if (criteria.IsString()) {
    cursor.SetFilter(criteria.StringValue());
  } else if (criteria.IsNumericType() && !criteria.IsNull()) {
    if (vb::CDbl(criteria) != static_cast<double>(adFilterNone)) {
      vb::Raise(kAdoArgumentsWrong);
    }
    // Clearing uses the empty text, the same state that a "" filter gives.
    cursor.SetFilter("");
  } else {
    vb::Raise(kAdoArgumentsWrong);
  }
}

std::vector<std::vector<vb::Variant>> Recordset::GetRows(int32_t rows) {
  Cursor& cursor = Open_();
  // Raises 3021 at either end, so an empty result raises too.
  if (cursor.Eof() || cursor.Bof()) vb::Raise(kAdoBofOrEof);
  int64_t first = cursor.Position();
  int64_t last = cursor.VisibleCount();
  // A rows value of -1, or one that reaches past the end, takes every remaining visible row. With
  // 3 rows standing on row 0, GetRows(2) gives rows 0 and 1.
  if (rows >= 0 && first + rows < last) last = first + rows;
  // One vector is made per column and filled row by row, so the result is indexed [column][row].
  std::vector<std::vector<vb::Variant>> result(cursor.ColumnCount());
  for (auto& column : result) column.reserve(static_cast<size_t>(last - first));
  for (int64_t p = first; p < last; ++p) {
    const std::vector<vb::Variant>& row = cursor.RowAt(p);
    for (size_t c = 0; c < result.size(); ++c) result[c].push_back(row[c]);
  }
  // Moves past the rows returned; this is EOF when all the remaining rows were taken.
  cursor.MoveTo(last);
  return result;
}

void Recordset::AddNew() { Open_().AddNew(); }
void Recordset::Update() { Open_().Update(); }
void Recordset::CancelUpdate() { Open_().CancelUpdate(); }
void Recordset::Delete() { Open_().Delete(); }
int Recordset::EditMode() const { return Open_().EditMode(); }

void Recordset::Save(std::string_view path, int persist_format) {
  Cursor& cursor = Open_();
  if (persist_format != adPersistXML) {
    vb::Raise(kAdoArgumentsWrong, "Nur das XML-Format wird unterstützt.");
  }
  std::string file = fs::ResolvePath(path);
  struct stat info;
  // An existing file raises 58 rather than being overwritten; the check is made on the resolved
  // path.
  if (stat(file.c_str(), &info) == 0) vb::Raise(vb::kErrFileAlreadyExists);
  WriteRowsetXml(cursor, file);
}

int Recordset::FieldCount() const { return Open_().ColumnCount(); }

Field Recordset::Fields(std::string_view name) const {
  Cursor& cursor = Open_();
  // ColumnIndex returns a negative index when no column has the name.
  int index = cursor.ColumnIndex(name);
  if (index < 0) {
    vb::Raise(kAdoItemNotFound,
              "Das Element '" + std::string(name) + "' wurde in der Auflistung nicht gefunden.");
  }
  return Field(&cursor, index);
}

Field Recordset::Fields(int index) const {
  Cursor& cursor = Open_();
  // Valid indexes run from 0 to FieldCount() - 1.
  if (index < 0 || index >= cursor.ColumnCount()) vb::Raise(kAdoItemNotFound);
  return Field(&cursor, index);
}

}  // namespace platform::db
