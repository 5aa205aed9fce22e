/*
 * Implements TableDef, its FieldList and the TableDefs collection over SQLite. A TableDef is
 * either a definition still being built, holding its fields in memory with no core, or, once
 * appended or fetched from TableDefs, a link to an existing table through the core; whether the
 * core is set decides which path each FieldList member takes. Appending writes Jet DDL with
 * bracketed names and Jet type names and runs it in the DAO dialect, except a counter added to an
 * existing table, which rebuilds the table in native SQL. Each schema change through this layer
 * ends with ForgetTables on the core so its table information is read again.
 */
#include "platform/db/dao_tabledef.h"

#include <vector>

#include "platform/db/backend.h"
#include "platform/db/connection_core.h"
#include "platform/db/db_errors.h"
#include "platform/db/declared_type.h"
#include "platform/fs/path_map.h"
#include "platform/vb/error.h"

namespace platform::db::dao {

// Shared by copies of a TableDef and by its FieldList, so fields appended through Fields() land in
// the same definition.
struct TableDef::Data {
  std::string name;
  std::shared_ptr<ConnectionCore> core;  // set once the table exists
  std::vector<Field> fields;             // of a definition not yet appended
};

namespace {

constexpr int32_t kInvalidFieldType = 3259;
constexpr int32_t kNoFieldDefined = 3264;

constexpr int32_t kInvalidName = 3125;

// A table or field name as Jet SQL writes it; a name that could end the brackets is no
// valid name.
std::string Bracketed(std::string_view name) {
  // An empty name or one holding a bracket raises 3125; otherwise "Kunden" becomes "[Kunden]".
  if (name.empty() || name.find_first_of("[]") != std::string_view::npos) {
    vb::Raise(kInvalidName, "'" + std::string(name) + "' ist kein gültiger Name.");
  }
  return "[" + std::string(name) + "]";
}

// The Jet DDL type of a field definition.
std::string JetType(const Field& field) {
  // A Long carrying dbAutoIncrField becomes COUNTER before the type table is consulted.
  if (field.Type() == dbLong && (field.Attributes() & dbAutoIncrField)) return "COUNTER";
  const char* name = JetTypeName(field.Type());
  // JetTypeName gives an empty text for a code it does not know, which raises kInvalidFieldType.
  if (*name == '\0') vb::Raise(kInvalidFieldType);
  if (field.Type() == dbText) {
    // A size of 0 or less becomes TEXT(255); a size of 50 becomes TEXT(50).
    return "TEXT(" + std::to_string(field.Size() > 0 ? field.Size() : 255) + ")";
  }
  return name;
}

// Runs a statement of this layer written in Jet SQL (names in brackets, Jet types).
void RunJet(ConnectionCore& core, const std::string& sql) {
  // Prepared in the DAO dialect, so the Jet names and types are translated for the backend.
  std::unique_ptr<Statement> statement = core.session().Prepare(sql, SqlDialect::kProgramDao);
  statement->Execute();
}

void RunNative(ConnectionCore& core, const std::string& sql) {
  std::unique_ptr<Statement> statement = core.session().Prepare(sql, SqlDialect::kNative);
  statement->Execute();
}

// The first column of a native query with one bound text.
std::vector<std::string> Texts(ConnectionCore& core, const std::string& sql,
                               const std::string& argument) {
  std::unique_ptr<Statement> statement = core.session().Prepare(sql, SqlDialect::kNative);
  // The single parameter is bound at position 1; rows whose first value is not a string, such as
  // NULL, are skipped.
  statement->Bind(1, vb::Variant(argument));
  statement->Execute();
  std::vector<std::string> texts;
  while (statement->Fetch()) {
    vb::Variant v = statement->Value(0);
    if (v.IsString()) texts.push_back(v.StringValue());
  }
  return texts;
}

// SQLite adds no key column to an existing table: the table is built anew with the
// counter in front, its rows copied in their order (numbered 1, 2, ...), and its indexes
// made again, in one transaction.
void AddCounterColumn(ConnectionCore& core, const std::string& table, const std::string& column) {
  Session& session = core.session();
  // The new counter becomes the table's primary key, so a table that already has one is refused.
  if (!session.PrimaryKey(table).empty()) {
    ThrowEngineError(Failure::kStatement,
                     "Die Tabelle '" + table + "' hat bereits einen Primärschlüssel.");
  }
  std::vector<std::string> create =
      Texts(core, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
            table);
  std::vector<std::string> indexes =
      Texts(core,
            "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
            "tbl_name = ? COLLATE NOCASE",
            table);
  // The stored CREATE text is cut after its first "(", so the rebuilt table reads CREATE TABLE
  // scratch (counter INTEGER PRIMARY KEY AUTOINCREMENT, followed by the old column definitions and
  // the closing bracket.
  size_t open = create.empty() ? std::string::npos : create[0].find('(');
  // A missing table, or stored text with no "(", raises kUnknownTable.
  if (open == std::string::npos) {
    ThrowEngineError(Failure::kUnknownTable, "no such table: " + table);
  }
  std::string columns;
  // Only the old columns are listed for the copy, so the counter is filled by AUTOINCREMENT, and
  // ORDER BY rowid numbers the rows 1, 2, ... in their stored order.
  for (const ColumnInfo& c : session.Columns(table)) {
    if (!columns.empty()) columns += ", ";
    columns += session.QuoteName(c.name);
  }
  // A scratch name, dropped first in case an earlier run left it behind.
  const std::string rebuilt = "orvo_rebuilt_table";
  // A transaction already pending, such as a workspace transaction, is joined rather than begun
  // and committed here.
  bool own_transaction = !session.InTransaction();
  if (own_transaction) session.BeginTransaction();
  try {
    RunNative(core, "DROP TABLE IF EXISTS " + session.QuoteName(rebuilt));
    RunNative(core, "CREATE TABLE " + session.QuoteName(rebuilt) + " (" +
                        session.QuoteName(column) + " INTEGER PRIMARY KEY AUTOINCREMENT, " +
                        create[0].substr(open + 1));
    RunNative(core, "INSERT INTO " + session.QuoteName(rebuilt) + " (" + columns + ") SELECT " +
                        columns + " FROM " + session.QuoteName(table) + " ORDER BY rowid");
    RunNative(core, "DROP TABLE " + session.QuoteName(table));
    RunNative(core, "ALTER TABLE " + session.QuoteName(rebuilt) + " RENAME TO " +
                        session.QuoteName(table));
    // The index texts were read before the old table was dropped, since dropping a table drops its
    // indexes; "sql IS NOT NULL" leaves out indexes SQLite made itself.
    for (const std::string& index : indexes) RunNative(core, index);
    if (own_transaction) session.Commit();
  } catch (...) {
    if (own_transaction) session.Rollback();
    throw;
  }
}

bool SameName(std::string_view a, std::string_view b) { return fs::NamesEqualIgnoringCase(a, b); }

std::vector<std::string> TableNames(ConnectionCore& core) {
  std::vector<std::string> names;
  for (const TableEntry& entry : core.session().Tables()) {
    // Only entries of type TABLE count; views and other entries are left out.
    if (entry.type == "TABLE") names.push_back(entry.name);
  }
  return names;
}

}  // namespace

// Each new TableDef gets its own Data; only copies share one.
TableDef::TableDef() : data_(std::make_shared<Data>()) {}
TableDef::~TableDef() = default;

std::string TableDef::Name() const { return data_->name; }

void TableDef::SetName(std::string_view name) {
  // The name is fixed once the definition is linked to a table.
  if (data_->core) vb::Raise(kDaoOperationInvalid);
  data_->name = std::string(name);
}

Field TableDef::CreateField(std::string_view name, int type, int32_t size) const {
  DeclaredType declared = TypeFromDao(type, size);
  // For Text the size comes from the declared type TypeFromDao gives; other types keep the size
  // passed in. The field starts with attributes 0 and no cursor.
  int32_t defined = type == dbText ? static_cast<int32_t>(declared.size) : size;
  return Field(std::string(name), type, defined, 0);
}

FieldList TableDef::Fields() const { return FieldList(data_); }

int FieldList::Count() const {
  // A definition counts its in-memory fields; a linked table asks the session on every call.
  if (!table_->core) return static_cast<int>(table_->fields.size());
  try {
    return static_cast<int>(table_->core->session().Columns(table_->name).size());
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
}

Field FieldList::Item(int index) const {
  if (!table_->core) {
    if (index < 0 || index >= Count()) vb::Raise(kDaoItemNotFound);
    return table_->fields[index];
  }
  std::vector<ColumnInfo> columns;
  try {
    columns = table_->core->session().Columns(table_->name);
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
  if (index < 0 || index >= static_cast<int>(columns.size())) vb::Raise(kDaoItemNotFound);
  // Columns of an existing table are described as updatable.
  return Field::ForColumn(columns[index], columns[index].type, columns[index].size, true);
}

Field FieldList::Item(std::string_view name) const {
  int count = Count();
  // The lookup walks the items and compares names without regard to case.
  for (int i = 0; i < count; ++i) {
    Field field = Item(i);
    if (SameName(field.Name(), name)) return field;
  }
  vb::Raise(kDaoItemNotFound, "Element in dieser Auflistung nicht gefunden: " + std::string(name));
}

void FieldList::Append(const Field& field) {
  // Duplicates are found case-insensitively, against the in-memory fields or the table's columns.
  for (int i = 0, count = Count(); i < count; ++i) {
    if (SameName(Item(i).Name(), field.Name())) {
      vb::Raise(kDaoFieldExists, "Feld '" + field.Name() + "' mehrfach definiert.");
    }
  }
  std::string type = JetType(field);  // 3259 for an unknown type, before anything changes
  if (!table_->core) {
    table_->fields.push_back(field);
    return;
  }
  ConnectionCore& core = *table_->core;
  // A linked table whose database was closed raises kDaoObjectInvalid before any SQL runs.
  if (!core.open()) vb::Raise(kDaoObjectInvalid);
  try {
    if (type == "COUNTER") {
      AddCounterColumn(core, table_->name, field.Name());
    } else {
      RunJet(core, "ALTER TABLE " + Bracketed(table_->name) + " ADD " + Bracketed(field.Name()) +
                       " " + type);
    }
  } catch (const EngineError& e) {
    // The core rereads its tables on failure as well, since a rebuild may have got partway.
    core.ForgetTables();
    RaiseDao(e);
  }
  core.ForgetTables();
}

ConnectionCore& TableDefs::Core() const {
  if (!core_ || !core_->open()) vb::Raise(kDaoObjectInvalid);
  return *core_;
}

int TableDefs::Count() const {
  try {
    return static_cast<int>(TableNames(Core()).size());
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
}

TableDef TableDefs::Item(int index) const {
  std::vector<std::string> names;
  try {
    names = TableNames(Core());
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
  if (index < 0 || index >= static_cast<int>(names.size())) vb::Raise(kDaoItemNotFound);
  auto data = std::make_shared<TableDef::Data>();
  data->name = names[index];
  data->core = core_;
  return TableDef(std::move(data));
}

TableDef TableDefs::Item(std::string_view name) const {
  std::vector<std::string> names;
  try {
    names = TableNames(Core());
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
  // The returned TableDef keeps the name as the database stores it, not as it was asked for.
  for (const std::string& candidate : names) {
    if (SameName(candidate, name)) {
      auto data = std::make_shared<TableDef::Data>();
      data->name = candidate;
      data->core = core_;
      return TableDef(std::move(data));
    }
  }
  vb::Raise(kDaoItemNotFound, "Element in dieser Auflistung nicht gefunden: " + std::string(name));
}

void TableDefs::Append(const TableDef& table) {
  ConnectionCore& core = Core();
  TableDef::Data& data = *table.data_;
  // A TableDef already linked to a table cannot be appended again.
  if (data.core) vb::Raise(kDaoOperationInvalid);
  if (data.fields.empty()) vb::Raise(kNoFieldDefined);
  try {
    // The existence check ignores case; the VbError it raises is not an EngineError and passes
    // through the catch.
    for (const std::string& existing : TableNames(core)) {
      if (SameName(existing, data.name)) {
        vb::Raise(kDaoObjectExists, "Tabelle '" + data.name + "' ist bereits vorhanden.");
      }
    }
    std::string columns;
    for (const Field& field : data.fields) {
      if (!columns.empty()) columns += ", ";
      columns += Bracketed(field.Name()) + " " + JetType(field);
    }
    RunJet(core, "CREATE TABLE " + Bracketed(data.name) + " (" + columns + ")");
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
  core.ForgetTables();
  // After success the definition becomes a link to the new table, and its in-memory fields are
  // cleared because FieldList now reads the table's columns.
  data.core = core_;
  data.fields.clear();
}

void TableDefs::Delete(std::string_view name) {
  ConnectionCore& core = Core();
  // Item finds the table case-insensitively, and the DROP uses the name as stored.
  TableDef table = Item(name);  // 3265 when missing
  try {
    RunJet(core, "DROP TABLE " + Bracketed(table.Name()));
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
  core.ForgetTables();
}

}  // namespace platform::db::dao
