/*
 * Implements DAO's Recordset as a handle on shared Data holding a client-side Cursor, the name it
 * was opened on and the NoMatch flag of the last Find. Open builds a DAO-family cursor and loads
 * the rows of an already executed statement into it; after that each member checks the handle
 * through Open_ and hands navigation and editing to the cursor. The four Find methods differ only
 * in the start row and the direction they pass to Find.
 */
#include "platform/db/dao_recordset.h"

#include <algorithm>

#include "platform/db/connection_core.h"
#include "platform/db/cursor.h"
#include "platform/db/dao_internal.h"
#include "platform/db/db_errors.h"
#include "platform/vb/error.h"

namespace platform::db::dao {

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

Recordset Recordset::Open(std::shared_ptr<ConnectionCore> core, Statement& statement,
                          std::string name, bool updatable) {
  CursorOptions options;
  options.family = CursorFamily::kDao;
  options.updatable = updatable;
  auto data = std::make_shared<Data>();
  // The cursor shares the database's core, so the rows it writes back go through the same session.
  data->cursor = std::make_shared<Cursor>(std::move(core), options);
  data->cursor->Load(statement);
  data->name = std::move(name);
  return Recordset(std::move(data));
}

Cursor& Recordset::Open_() const {
  if (!data_) vb::Raise(vb::kErrObjectVariableNotSet);
  if (data_->cursor->closed()) vb::Raise(kDaoObjectInvalid);
  return *data_->cursor;
}

bool Recordset::Eof() const { return Open_().Eof(); }
bool Recordset::Bof() const { return Open_().Bof(); }
int32_t Recordset::RecordCount() const { return static_cast<int32_t>(Open_().RecordCount()); }
void Recordset::MoveFirst() { Open_().MoveFirst(); }
void Recordset::MoveNext() { Open_().MoveNext(); }
void Recordset::MovePrevious() { Open_().MovePrevious(); }
void Recordset::MoveLast() { Open_().MoveLast(); }

void Recordset::Find(std::string_view criteria, int64_t start, int direction) {
  Cursor& cursor = Open_();
  Criteria condition = cursor.ParseCriteria(criteria);
  int64_t found = cursor.Search(condition, start, direction);
  // NoMatch is set by every Find; when nothing matches the position stays where it was.
  data_->no_match = found < 0;
  if (found >= 0) cursor.MoveTo(found);
}

void Recordset::FindFirst(std::string_view criteria) { Find(criteria, 0, 1); }
void Recordset::FindLast(std::string_view criteria) {
  // Searches backward from the last visible row, e.g. 5 rows start at index 4; with no rows the
  // start is -1.
  Find(criteria, Open_().VisibleCount() - 1, -1);
}
void Recordset::FindNext(std::string_view criteria) {
  // Starts one row after the current one; the clamp turns a position of -1 into a start of 0.
  Find(criteria, std::max<int64_t>(Open_().Position() + 1, 0), 1);
}
void Recordset::FindPrevious(std::string_view criteria) {
  Cursor& cursor = Open_();
  // Starts one row before the current one; the min keeps a position past the end inside, e.g. 5
  // visible rows at position 5 start at 4, at position 2 start at 1.
  Find(criteria, std::min(cursor.Position(), cursor.VisibleCount()) - 1, -1);
}

bool Recordset::NoMatch() const {
  // Called only for its checks, so NoMatch raises on an unbound or closed recordset like every
  // other member.
  Open_();
  return data_->no_match;
}

void Recordset::Edit() { Open_().Edit(); }
void Recordset::AddNew() { Open_().AddNew(); }
void Recordset::Update() { Open_().Update(); }
void Recordset::CancelUpdate() {
  Cursor& cursor = Open_();
  // CancelUpdate without Edit or AddNew raises before the cursor is reached.
  if (cursor.EditMode() == 0) vb::Raise(kDaoUpdateWithoutEdit);
  cursor.CancelUpdate();
}
void Recordset::Delete() { Open_().Delete(); }
int Recordset::EditMode() const { return Open_().EditMode(); }

int Recordset::FieldCount() const { return Open_().ColumnCount(); }

Field Recordset::Fields(std::string_view name) const {
  // A name the cursor does not know gives -1 and raises 3265 with that name.
  int index = Open_().ColumnIndex(name);
  if (index < 0) {
    vb::Raise(kDaoItemNotFound,
              "Element in dieser Auflistung nicht gefunden: " + std::string(name));
  }
  return Fields(index);
}

Field Recordset::Fields(int index) const {
  Cursor& cursor = Open_();
  if (index < 0 || index >= cursor.ColumnCount()) vb::Raise(kDaoItemNotFound);
  const CursorColumn& column = cursor.Column(index);
  Field field = Field::ForColumn(column.info, column.type, column.size,
                                 cursor.updatable() && column.writable);
  // Binding the field to the shared cursor is what lets Value and SetValue reach the current row.
  field.cursor_ = data_->cursor;
  field.index_ = index;
  return field;
}

// Works on a closed recordset and returns an empty text on an unbound handle, without raising.
std::string Recordset::Name() const { return data_ ? data_->name : std::string(); }

void Recordset::Close() { Open_().Close(); }

bool Recordset::IsOpen() const { return data_ && !data_->cursor->closed(); }

}  // namespace platform::db::dao
