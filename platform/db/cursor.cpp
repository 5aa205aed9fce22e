/*
 * Implements Cursor: Load or LoadRows fills the RowStore and the column list, and position_ then
 * counts among the visible rows, which are every store row or the store positions SetFilter keeps
 * in visible_. Held engine values are converted by their column's read_type when read, while rows
 * added with an id from the insert are fetched back through WriteBack. Edit and AddNew put a row
 * into edit_values_ with changed_ flags; Update hands them to WriteBack and then brings the store,
 * visible_, the fetched_ cache and the FindIndex in line. Each failure goes through Fail, which
 * picks the ADO or DAO number by family.
 */
#include "platform/db/cursor.h"

#include <algorithm>
#include <stdexcept>

#include "platform/db/connection_core.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_value.h"
#include "platform/db/write_back.h"
#include "platform/fs/path_map.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace platform::db {
namespace {

// A field name in one letter case, so that names compare without regard to case (umlauts
// included) by a hash lookup.
std::string NameKey(std::string_view name) {
  // Upper-cases ASCII letters in place; at the first byte of 0x80 or above it returns vb::UCase of
  // the whole original name instead. "Nr" and "nR" both give "NR".
  std::string key(name);
  for (char& c : key) {
    if (static_cast<unsigned char>(c) >= 0x80) return vb::UCase(name);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

// The cursor stays closed (closed_ starts true) until Load or LoadRows.
Cursor::Cursor(std::shared_ptr<ConnectionCore> core, CursorOptions options)
    : core_(std::move(core)), options_(options) {}

Cursor::~Cursor() { Close(); }

// Declared [[noreturn]]; every caller relies on it not returning.
void Cursor::Fail(int32_t ado_number, int32_t dao_number, const std::string& text) const {
  vb::Raise(options_.family == CursorFamily::kAdo ? ado_number : dao_number, text);
}

void Cursor::RequireOpen() const {
  if (closed_) Fail(kAdoObjectClosed, kDaoObjectInvalid);
}

// While a row is being added there is no current position to check, so only the deleted-row test
// applies then.
void Cursor::RequireCurrentRow() const {
  RequireOpen();
  if (on_deleted_row_) Fail(kRowDeleted, kDaoNoCurrentRecord);
  if (mode_ != adEditAdd && (position_ < 0 || position_ >= VisibleCount())) {
    Fail(kAdoBofOrEof, kDaoNoCurrentRecord);
  }
}

void Cursor::RequireUpdatable() const {
  RequireOpen();
  if (!options_.updatable) Fail(kAdoUpdateReadOnly, kDaoReadOnly);
}

// Order matters: the columns are built first so that the store is reset to their count, and the
// names are indexed before the type of an untyped column is taken from its values.
void Cursor::Load(Statement& statement) {
  columns_.clear();
  int count = statement.ColumnCount();
  for (int i = 0; i < count; ++i) {
    CursorColumn column;
    column.info = statement.Column(i);
    column.type = column.info.type;
    column.read_type = column.info.type;
    column.size = column.info.size;
    columns_.push_back(std::move(column));
  }
  rows_.Reset(count);
  DropIndex();
  convert_on_read_ = true;
  fetched_position_ = -1;
  std::vector<vb::Variant> raw(count);
  while (statement.Fetch()) {
    for (int i = 0; i < count; ++i) raw[i] = statement.Value(i);
    rows_.AppendValues(raw);
  }
  IndexNames();
  // An untyped column (an expression on SQLite) takes the type of its first value.
  for (int i = 0; i < count; ++i) {
    CursorColumn& column = columns_[i];
    if (column.type != adEmpty) continue;
    // An untyped column keeps read_type adEmpty, so its type comes from the first value whose
    // converted form TypeOfValue does not call adEmpty. With no such value it is a text of size
    // 255; a column without a size that is not a text gets 8.
    for (int64_t r = 0; r < rows_.size() && column.type == adEmpty; ++r) {
      column.type = TypeOfValue(ConvertCell(rows_.Value(r, i), i));
    }
    if (column.type == adEmpty) column.type = adVarWChar;
    if (column.size == 0) column.size = column.type == adVarWChar ? 255 : 8;
  }
  // The table written back to: the one of the first column that has one.
  table_.clear();
  for (const CursorColumn& column : columns_) {
    if (!column.info.base_table.empty()) {
      table_ = column.info.base_table;
      break;
    }
  }
  // A column is written back only when it has a base column and comes from the chosen table (names
  // compared without regard to case), so columns of a joined table are only read.
  for (CursorColumn& column : columns_) {
    column.writable = !table_.empty() && !column.info.base_column.empty() &&
                      fs::NamesEqualIgnoringCase(column.info.base_table, table_);
  }
  closed_ = false;
  position_ = rows_.size() > 0 ? 0 : -1;
  mode_ = adEditNone;
  if (core_) core_->Register(this);
}

// Rows made here are already of their fields' types and have no table: updatable is forced off and
// table_ cleared, so Writer fails on any change.
void Cursor::LoadRows(std::vector<ColumnInfo> columns, std::vector<std::vector<vb::Variant>> rows) {
  columns_.clear();
  for (ColumnInfo& info : columns) {
    CursorColumn column;
    column.type = info.type;
    column.read_type = info.type;
    column.size = info.size;
    column.info = std::move(info);
    columns_.push_back(std::move(column));
  }
  IndexNames();
  rows_.Reset(static_cast<int>(columns_.size()));
  DropIndex();
  convert_on_read_ = false;  // made here, of the fields' types already
  fetched_position_ = -1;
  for (const auto& row : rows) rows_.AppendValues(row);
  options_.updatable = false;
  table_.clear();
  closed_ = false;
  position_ = rows_.size() > 0 ? 0 : -1;
  mode_ = adEditNone;
}

// closed_ makes a second Close, as from the destructor, do nothing.
void Cursor::Close() {
  if (closed_) return;
  if (core_) core_->Unregister(this);
  writer_.reset();
  DropIndex();
  rows_.Clear();
  visible_.reset();
  filter_text_.clear();
  fetched_.clear();
  fetched_position_ = -1;
  edit_values_.clear();
  mode_ = adEditNone;
  on_deleted_row_ = false;
  position_ = -1;
  closed_ = true;
}

std::vector<vb::Variant> Cursor::ConvertRaw(std::vector<vb::Variant> raw) const {
  for (size_t i = 0; i < raw.size(); ++i)
    raw[i] = ConvertCell(std::move(raw[i]), static_cast<int>(i));
  return raw;
}

vb::Variant Cursor::ConvertCell(vb::Variant raw, int column) const {
  if (!convert_on_read_) return raw;
  return ValueFromEngine(raw, columns_[column].read_type);
}

void Cursor::HeldRow(int64_t row, std::vector<vb::Variant>& out) const {
  rows_.RowValues(row, out);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = ConvertCell(std::move(out[i]), static_cast<int>(i));
}

// A held row is found by its original converted values, a row the cursor added by its id. The
// locator points into `original`, so the caller must keep that vector alive while using it.
RowLocator Cursor::LocatorFor(const RowStore::Slot& slot,
                              std::vector<vb::Variant>& original) const {
  RowLocator locator;
  if (slot.held) {
    HeldRow(slot.row, original);
    locator.original = &original;
  } else {
    locator.id = slot.id;
  }
  return locator;
}

int Cursor::ColumnIndex(std::string_view name) const {
  auto found = column_by_name_.find(NameKey(name));
  return found == column_by_name_.end() ? -1 : found->second;
}

// emplace keeps the first entry on a repeated key, so of two columns with the same name the first
// one wins.
void Cursor::IndexNames() {
  column_by_name_.clear();
  for (size_t i = 0; i < columns_.size(); ++i) {
    column_by_name_.emplace(NameKey(columns_[i].info.name), static_cast<int>(i));
  }
}

int64_t Cursor::VisibleCount() const {
  return visible_ ? static_cast<int64_t>(visible_->size()) : rows_.size();
}

int64_t Cursor::RecordCount() const {
  RequireOpen();
  return options_.count_known ? VisibleCount() : -1;
}

// While a row is added the cursor is neither at BOF nor at EOF.
bool Cursor::Bof() const {
  RequireOpen();
  return mode_ != adEditAdd && (VisibleCount() == 0 || position_ < 0);
}

// After the last row is deleted the position equals the new count but is not EOF until the next
// move. Three rows, delete at 2: count 2, position 2, Eof false; MoveNext clears the flag and then
// Eof is true.
bool Cursor::Eof() const {
  RequireOpen();
  return mode_ != adEditAdd &&
         (VisibleCount() == 0 || (position_ >= VisibleCount() && !on_deleted_row_));
}

int64_t Cursor::StorePosition(int64_t visible) const {
  return visible_ ? (*visible_)[visible] : visible;
}

// Caches one whole row by visible position, so each change of what a position means (Delete,
// SetFilter, a new row) must reset fetched_position_. A row whose id no longer fetches reads as
// all Null.
const std::vector<vb::Variant>& Cursor::RowAt(int64_t position) {
  if (fetched_position_ == position) return fetched_;
  RowStore::Slot slot = rows_.At(StorePosition(position));
  if (slot.held) {
    HeldRow(slot.row, fetched_);
  } else {
    std::vector<vb::Variant> raw;
    if (!Writer().Fetch(slot.id, raw)) {
      raw.assign(columns_.size(), vb::Variant::Null());  // deleted behind the cursor's back
    }
    fetched_ = ConvertRaw(std::move(raw));
  }
  fetched_position_ = position;
  return fetched_;
}

void Cursor::LeaveRow() {
  if (mode_ == adEditNone) return;
  if (options_.family == CursorFamily::kAdo) {
    Update();
  } else {
    CancelUpdate();
  }
}

// With three visible rows, 7 becomes 3 (EOF) and -5 becomes -1 (BOF).
void Cursor::MoveTo(int64_t position) {
  RequireOpen();
  LeaveRow();
  on_deleted_row_ = false;
  position_ = std::clamp<int64_t>(position, -1, VisibleCount());
}

void Cursor::MoveFirst() {
  RequireOpen();
  LeaveRow();
  if (VisibleCount() == 0) Fail(kAdoBofOrEof, kDaoNoCurrentRecord);
  on_deleted_row_ = false;
  position_ = 0;
}

void Cursor::MoveLast() {
  RequireOpen();
  LeaveRow();
  if (VisibleCount() == 0) Fail(kAdoBofOrEof, kDaoNoCurrentRecord);
  on_deleted_row_ = false;
  position_ = VisibleCount() - 1;
}

void Cursor::MoveNext() {
  RequireOpen();
  LeaveRow();
  if (on_deleted_row_) {
    // The rows after the deleted one moved up: the next row stands at its position.
    on_deleted_row_ = false;
    return;
  }
  if (Eof()) Fail(kAdoBofOrEof, kDaoNoCurrentRecord);
  ++position_;
}

// After a delete, position_ holds the row that moved up, so stepping back from it reaches the row
// before the deleted one.
void Cursor::MovePrevious() {
  RequireOpen();
  LeaveRow();
  on_deleted_row_ = false;
  if (Bof()) Fail(kAdoBofOrEof, kDaoNoCurrentRecord);
  --position_;
}

// edit_values_.at throws std::out_of_range for a column outside the row.
vb::Variant Cursor::Value(int column) {
  RequireCurrentRow();
  if (mode_ != adEditNone) return edit_values_.at(column);
  return StoredValue(column);
}

vb::Variant Cursor::OriginalValue(int column) {
  RequireCurrentRow();
  if (mode_ == adEditAdd) return vb::Variant::Null();
  return StoredValue(column);
}

// Takes the cached row when it is the current one, a single value from a held row, and otherwise
// fetches the whole row by its id.
vb::Variant Cursor::StoredValue(int column) {
  if (column < 0 || column >= ColumnCount()) throw std::out_of_range("Cursor column");
  if (fetched_position_ == position_) return fetched_[column];
  // A held row is read a value at a time: walking the rows makes no row of Variants.
  RowStore::Slot slot = rows_.At(StorePosition(position_));
  if (slot.held) return ConvertCell(rows_.Value(slot.row, column), column);
  return RowAt(position_)[column];
}

// ADO starts editing on the first set value; DAO demands Edit first. A value that fails to convert
// leaves edit_values_ and changed_ as they were.
void Cursor::SetValue(int column, const vb::Variant& value) {
  RequireCurrentRow();
  RequireUpdatable();
  if (mode_ == adEditNone) {
    if (options_.family == CursorFamily::kDao) Fail(kAdoUpdateReadOnly, kDaoUpdateWithoutEdit);
    Edit();
  }
  const CursorColumn& c = columns_.at(column);
  vb::Variant converted;
  try {
    converted = ValueForField(value, c.type, c.size);
  } catch (const vb::VbError& e) {
    if (options_.family == CursorFamily::kAdo) throw;
    // DAO's numbers: 3421 for a value of the wrong kind, 3163 for one too large.
    vb::Raise(e.Number() == kTypeMismatch ? kDaoConversionError : kDaoFieldTooSmall);
  }
  edit_values_[column] = std::move(converted);
  changed_[column] = true;
}

// A second Edit keeps the values already changed.
void Cursor::Edit() {
  RequireCurrentRow();
  RequireUpdatable();
  if (mode_ != adEditNone) return;
  edit_values_ = RowAt(position_);
  changed_.assign(columns_.size(), false);
  mode_ = adEditInProgress;
}

// Built at its first use; a column that is not writable is passed as "" in the list of base column
// names.
WriteBack& Cursor::Writer() {
  if (!writer_) {
    if (table_.empty() || !core_ || !core_->open()) {
      Fail(kEFail, kDaoReadOnly, "Die Abfrage kann nicht aktualisiert werden.");
    }
    std::vector<std::string> names;
    for (const CursorColumn& column : columns_) {
      names.push_back(column.writable ? column.info.base_column : "");
    }
    try {
      writer_ = std::make_unique<WriteBack>(*core_, table_, std::move(names));
    } catch (const EngineError& e) {
      if (options_.family == CursorFamily::kAdo) RaiseAdo(e, core_->jet());
      RaiseDao(e);
    }
  }
  return *writer_;
}

// A pending change is left first (stored by ADO, dropped by DAO), and Writer is asked before any
// state changes, so a failure leaves the cursor as it was.
void Cursor::AddNew() {
  RequireUpdatable();
  if (mode_ == adEditInProgress || mode_ == adEditAdd) LeaveRow();
  Writer();  // fails here already when the rows cannot be written back
  position_before_add_ = position_;
  edit_values_.assign(columns_.size(), vb::Variant::Null());
  changed_.assign(columns_.size(), false);
  on_deleted_row_ = false;
  mode_ = adEditAdd;
}

// With an id from Insert the store keeps only the id and the values are fetched back later;
// without one it holds the values. The new row goes to the end of the visible rows even under a
// filter. IndexNewRow must run before edit_values_ is swapped or cleared, since it reads them and
// changed_.
void Cursor::StoreNewRow() {
  WriteBack& writer = Writer();
  std::optional<int64_t> id = writer.Insert(edit_values_, changed_);
  int autoincrement = writer.autoincrement_column();
  // The new id is written into the autoincrement field, converted to that column's type, so the
  // row shows its key without being read back.
  if (id && autoincrement >= 0) {
    edit_values_[autoincrement] =
        ValueFromEngine(vb::Variant(static_cast<double>(*id)), columns_[autoincrement].type);
  }
  int64_t store_position = rows_.size();
  if (id) {
    rows_.AppendId(*id);
  } else {
    rows_.AppendValues(edit_values_);
  }
  fetched_position_ = -1;
  if (visible_) visible_->push_back(store_position);
  IndexNewRow(VisibleCount() - 1);
  mode_ = adEditNone;
  if (options_.family == CursorFamily::kAdo) {
    // ADO stands on the new row; its values are at hand without reading them back.
    position_ = VisibleCount() - 1;
    fetched_.swap(edit_values_);  // the next AddNew reuses the old row's room
    fetched_position_ = position_;
  } else {
    position_ = position_before_add_;
  }
  edit_values_.clear();
}

// An update that changes no row means the row was changed or deleted since it was read. Afterwards
// the edit values become the cached row, and the index is dropped only when its column was
// changed.
void Cursor::StoreChangedRow() {
  WriteBack& writer = Writer();
  RowStore::Slot slot = rows_.At(StorePosition(position_));
  std::vector<vb::Variant> original;
  int64_t changed = writer.Update(LocatorFor(slot, original), edit_values_, changed_);
  if (changed == 0) {
    Fail(kRowNotFound, kDaoRowChanged,
         "Der zu aktualisierende Datensatz wurde nicht gefunden. Einige Werte wurden "
         "möglicherweise seit dem letzten Lesen geändert.");
  }
  if (slot.held) rows_.Replace(StorePosition(position_), edit_values_);
  if (find_index_ && changed_[find_index_->column()]) DropIndex();
  fetched_ = std::move(edit_values_);
  fetched_position_ = position_;
  edit_values_.clear();
  mode_ = adEditNone;
}

void Cursor::Update() {
  RequireOpen();
  // With nothing pending, DAO raises; ADO only checks that the cursor is updatable.
  if (mode_ == adEditNone) {
    if (options_.family == CursorFamily::kDao) Fail(kAdoUpdateReadOnly, kDaoUpdateWithoutEdit);
    RequireUpdatable();
    return;
  }
  try {
    if (mode_ == adEditAdd) {
      StoreNewRow();
    } else {
      StoreChangedRow();
    }
  } catch (const EngineError& e) {
    if (options_.family == CursorFamily::kAdo) RaiseAdo(e, core_->jet());
    RaiseDao(e);
  }
}

// Only an added row moves the cursor back to where it stood before AddNew.
void Cursor::CancelUpdate() {
  RequireOpen();
  if (mode_ == adEditAdd) position_ = position_before_add_;
  mode_ = adEditNone;
  edit_values_.clear();
}

// Deleting during AddNew only cancels the new row. Afterwards every visible entry above the erased
// store position moves down by one: visible {0, 2, 5}, delete at position 1 (store 2), gives {0,
// 4}. position_ stays and now holds the next row.
void Cursor::Delete() {
  RequireUpdatable();
  if (mode_ == adEditAdd) {
    CancelUpdate();
    return;
  }
  mode_ = adEditNone;
  RequireCurrentRow();
  int64_t store_position = StorePosition(position_);
  RowStore::Slot slot = rows_.At(store_position);
  std::vector<vb::Variant> original;
  try {
    if (Writer().Delete(LocatorFor(slot, original)) == 0) {
      Fail(kRowNotFound, kDaoRowChanged, "Der zu löschende Datensatz wurde nicht gefunden.");
    }
  } catch (const EngineError& e) {
    if (options_.family == CursorFamily::kAdo) RaiseAdo(e, core_->jet());
    RaiseDao(e);
  }
  rows_.Erase(store_position);
  DropIndex();  // the rows after it moved up
  if (visible_) {
    visible_->erase(visible_->begin() + position_);
    for (int64_t& p : *visible_) {
      if (p > store_position) --p;
    }
  }
  fetched_position_ = -1;
  on_deleted_row_ = true;
}

// A text that is no condition raises the syntax number; a name that is no column raises the
// unknown-name number with that name.
Criteria Cursor::ParseCriteria(std::string_view text) const {
  Criteria criteria;
  std::string error;
  if (!Criteria::Parse(text, criteria, error)) Fail(kAdoArgumentsWrong, kDaoSyntaxError, error);
  std::string unknown =
      criteria.Resolve([this](std::string_view name) { return ColumnIndex(name); });
  if (!unknown.empty()) {
    Fail(kAdoArgumentsWrong, kDaoUnknownName, "Unbekanntes Feld '" + unknown + "'");
  }
  return criteria;
}

// visible_ is reset before the scan so that RowAt positions are store positions; those that pass
// become the visible rows, and the cursor stands on the first.
void Cursor::SetFilter(std::string_view text) {
  RequireOpen();
  LeaveRow();
  DropIndex();
  if (text.empty()) {
    visible_.reset();
    filter_text_.clear();
  } else {
    Criteria criteria = ParseCriteria(text);
    visible_.reset();  // evaluate against every row
    std::vector<int64_t> passing;
    for (int64_t p = 0; p < rows_.size(); ++p) {
      if (criteria.Matches(RowAt(p))) passing.push_back(p);
    }
    visible_ = std::move(passing);
    filter_text_ = std::string(text);
  }
  fetched_position_ = -1;
  on_deleted_row_ = false;
  position_ = VisibleCount() > 0 ? 0 : -1;
}

// A start outside the visible rows gives -1 at once.
int64_t Cursor::Search(const Criteria& criteria, int64_t start, int direction) {
  RequireOpen();
  for (int64_t p = start; p >= 0 && p < VisibleCount(); p += direction) {
    if (criteria.Matches(RowAt(p))) return p;
  }
  return -1;
}

// Only a text of one field equal to a whole number uses the index; anything else, or a column that
// cannot be indexed, is searched row by row. A hit is checked against the row itself and, when it
// no longer matches, the index is dropped and the rows are searched.
int64_t Cursor::SearchIndexed(std::string_view text, const Criteria& criteria, int64_t start,
                              int direction) {
  RequireOpen();
  std::string field;
  int64_t value = 0;
  if (!ParseWholeNumberEquality(text, field, value)) return Search(criteria, start, direction);
  int column = ColumnIndex(field);
  if (column < 0 || !IndexColumn(column)) return Search(criteria, start, direction);
  int64_t found = find_index_->Find(value, start, direction);
  if (found >= 0 && !criteria.Matches(RowAt(found))) {
    // A row read back by its key changed behind the cursor's back: the index no longer
    // tells, the rows themselves do.
    DropIndex();
    return Search(criteria, start, direction);
  }
  return found;
}

// Reads a single value of a held row without building the whole row.
vb::Variant Cursor::CellAt(int64_t position, int column) {
  RowStore::Slot slot = rows_.At(StorePosition(position));
  if (slot.held) return ConvertCell(rows_.Value(slot.row, column), column);
  return RowAt(position)[column];
}

// One index is kept at a time, so indexing another column replaces it. A column that met a value
// the index cannot key is remembered and not tried again until DropIndex; rows that give kNever
// are left out of the index.
bool Cursor::IndexColumn(int column) {
  if (find_index_ && find_index_->column() == column) return true;
  if (unindexable_column_ == column) return false;
  auto index = std::make_unique<FindIndex>(column);
  index->Reserve(VisibleCount());
  int64_t key = 0;
  for (int64_t p = 0; p < VisibleCount(); ++p) {
    switch (WholeNumberKey(CellAt(p, column), key)) {
      case IndexKey::kKey:
        index->Add(key, p);
        break;
      case IndexKey::kNever:
        break;
      case IndexKey::kUnindexable:
        DropIndex();
        unindexable_column_ = column;
        return false;
    }
  }
  find_index_ = std::move(index);
  unindexable_column_ = -1;
  return true;
}

// After an AddNew that set TM=5 the row is added under key 5; when TM was left unset and is not
// the autoincrement column, the index is dropped.
void Cursor::IndexNewRow(int64_t position) {
  if (!find_index_) return;
  int column = find_index_->column();
  // A field left unset takes the table's default, which is known only by reading it back.
  bool known = changed_[column] || column == Writer().autoincrement_column();
  int64_t key = 0;
  IndexKey kind = known ? WholeNumberKey(edit_values_[column], key) : IndexKey::kUnindexable;
  if (kind == IndexKey::kKey) {
    find_index_->Add(key, position);
  } else if (kind == IndexKey::kUnindexable) {
    DropIndex();
  }
}

// Also forgets the column found unindexable, so it is tried again at its next use.
void Cursor::DropIndex() {
  find_index_.reset();
  unindexable_column_ = -1;
}

}  // namespace platform::db
