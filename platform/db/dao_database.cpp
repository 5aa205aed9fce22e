/*
 * Implements the DAO Database handle as a reference to shared Database::Data, which holds the
 * connection core, the name, the row count of the last Execute and weak links to the recordsets it
 * opened. Every member first checks the handle through Open_, which raises 91 when it was never
 * bound and kDaoObjectInvalid when the core is gone or closed. Execute and OpenRecordset prepare
 * statements on the core's session and turn any EngineError into a DAO error with RaiseDao. Close
 * closes the core, drops it and the recordset list, and removes the data from its workspace
 * through ForgetDatabase.
 */
#include "platform/db/dao_database.h"

#include <optional>
#include <string>

#include "platform/db/backend.h"
#include "platform/db/command_text.h"
#include "platform/db/connection_core.h"
#include "platform/db/dao_internal.h"
#include "platform/db/db_errors.h"
#include "platform/db/jet_sql.h"
#include "platform/vb/error.h"

namespace platform::db::dao {

Database::Database() = default;
Database::~Database() = default;

Database::Data& Database::Open_() const {
  if (!data_) vb::Raise(vb::kErrObjectVariableNotSet);
  if (!data_->core || !data_->core->open()) vb::Raise(kDaoObjectInvalid);
  return *data_;
}

std::string Database::Name() const { return Open_().name; }

void Database::Execute(std::string_view sql, int options) {
  Data& data = Open_();
  ConnectionCore& core = *data.core;
  // Reset before the try, so a statement that fails, or whose row error is passed over, leaves
  // RecordsAffected at 0.
  data.records_affected = 0;
  try {
    // Without dbFailOnError Jet stores the rows of an INSERT or UPDATE that fit and passes
    // over those that break a key or a rule.
    std::optional<std::string> skipping;
    // Only a Jet core gets the rewritten text; it is already native SQL, so it is prepared as
    // kNative, while the untouched text is prepared in the DAO dialect.
    if (!(options & dbFailOnError) && core.jet()) {
      skipping = TranslateJetSqlSkippingFailedRows(sql, JetWildcards::kDao);
    }
    std::unique_ptr<Statement> statement =
        skipping ? core.session().Prepare(*skipping, SqlDialect::kNative)
                 : core.session().Prepare(sql, SqlDialect::kProgramDao);
    // A statement that returns columns is a select query and is refused before it runs.
    if (statement->ColumnCount() > 0) {
      vb::Raise(3065, "Eine Auswahlabfrage kann nicht ausgeführt werden.");
    }
    statement->Execute();
    data.records_affected = static_cast<int32_t>(statement->RowsAffected());
  } catch (const EngineError& e) {
    // With dbFailOnError every engine error is raised; without it only a duplicate key or
    // constraint failure is swallowed.
    bool row_rule = e.failure() == Failure::kDuplicateKey || e.failure() == Failure::kConstraint;
    if (!(row_rule && !(options & dbFailOnError))) RaiseDao(e);
  }
  // Runs after a swallowed row error too, so the core rereads its tables after any schema change.
  if (ChangesSchema(sql)) core.ForgetTables();
}

int32_t Database::RecordsAffected() const { return Open_().records_affected; }

Recordset Database::OpenRecordset(std::string_view source, int type, int options) {
  Data& data = Open_();
  // Example: dbOpenDynaset or dbOpenTable with options 0 is updatable; dbOpenSnapshot,
  // dbOpenForwardOnly or dbReadOnly (4) in options is not.
  bool updatable = type != dbOpenSnapshot && type != dbOpenForwardOnly && !(options & dbReadOnly);
  Recordset recordset;
  try {
    std::unique_ptr<Statement> statement =
        data.core->session().Prepare(SourceText(source, -1), SqlDialect::kProgramDao);
    statement->Execute();
    recordset = Recordset::Open(data.core, *statement, std::string(source), updatable);
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
  // Closed recordsets leave the list when the next one is opened.
  std::erase_if(data.recordsets, [](const auto& weak) {
    auto open = weak.lock();
    return !open || open->cursor->closed();
  });
  data.recordsets.push_back(recordset.data_);
  return recordset;
}

dao::TableDefs Database::TableDefs() const { return dao::TableDefs(Open_().core); }

TableDef Database::CreateTableDef(std::string_view name) const {
  Open_();
  TableDef table;
  table.SetName(name);
  return table;
}

std::vector<Recordset> Database::Recordsets() const {
  Data& data = Open_();
  std::vector<Recordset> open;
  for (const auto& weak : data.recordsets) {
    auto recordset = weak.lock();
    // The list can still hold recordsets closed since the last OpenRecordset, so they are filtered
    // again here.
    if (recordset && !recordset->cursor->closed()) open.push_back(Recordset(recordset));
  }
  return open;
}

void Database::Close() {
  if (!data_) vb::Raise(vb::kErrObjectVariableNotSet);
  // A handle already closed has no core and returns quietly, which is what allows a second Close.
  if (!data_->core) return;
  data_->core->Close();  // closes the recordsets' cursors first
  data_->core.reset();
  data_->recordsets.clear();
  ForgetDatabase(*data_);
}

bool Database::IsOpen() const { return data_ && data_->core && data_->core->open(); }

}  // namespace platform::db::dao
