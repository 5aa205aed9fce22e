/*
 * Creates tables, columns and indexes on an open ADO connection. The SQL for each engine type
 * comes from the Ddl* builders, and the existence checks come from the table_fields helpers.
 * DDL_CreateTableADO first checks that the table is absent, then upper-cases the names and runs
 * the builder's statements in order. AddFieldToTable checks the table, optionally asks SQL
 * Server's column list, then probes the column by reading it, and only after that runs the ALTER
 * and an optional index. Failures are kept in the global LetzterFehler; AddFieldToTable also
 * writes its failures to the daily log while LogSchalter[0] is set.
 */
#include "orvomaster/database/table_definitions.h"

#include <exception>
#include <memory>
#include <vector>

#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/backend.h"
#include "platform/db/connection_core.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/message_box.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// DDL_CreateTableADO returns -99 with this text. AddFieldToTable reports the same text when the
// builder has no ALTER statement for the engine type.
constexpr const char* kWrongEngine = "Kein oder falscher Datenbanktyp(DBTyp) übergeben";
// AddFieldToTable sets this text when the column is already present, and still returns 0, the same
// result as after a successful addition.
constexpr const char* kFieldExists = "Feld existiert bereits";

// Only the exact adStateOpen value counts as open.
bool IsOpen(const db::Connection& connection) { return connection.State() == db::adStateOpen; }

// Only kFailed fills error_text; the other two outcomes leave it as the caller passed it.
enum class Probe { kColumnPresent, kColumnMissing, kFailed };

// Reads the column once. Runs on the connection's session rather than through
// Connection::Execute, because only the layer's failure class tells an unknown column from
// any other failure on every engine (ADO numbers the two alike on the servers).
Probe ProbeColumn(const db::Connection& connection, const std::string& sql,
                  std::string& error_text) {
  try {
    std::shared_ptr<db::ConnectionCore> core = connection.core();
    // A missing or closed core raises kAdoObjectClosed, so nothing is ever prepared on a dead
    // session.
    if (!core || !core->open()) vb::Raise(db::kAdoObjectClosed);
    std::unique_ptr<db::Statement> statement =
        core->session().Prepare(sql, db::SqlDialect::kProgramAdo);
    // Running without an error is all that counts as present, and the rows are not read. An empty
    // table therefore still reports its column.
    statement->Execute();
    return Probe::kColumnPresent;
  } catch (const db::EngineError& error) {
    // Only this classification means missing. A table name with a space, read unquoted as another
    // table, fails in a different way and ends as kFailed, as the "Mess Werte" tests show.
    if (error.failure() == db::Failure::kUnknownColumn) return Probe::kColumnMissing;
    error_text = error.what();
  } catch (const std::exception& error) {
    error_text = error.what();
  }
  return Probe::kFailed;
}

// The failure path of AddFieldToTable: the error kept, and logged while AdminLog is on.
int16_t AddFieldFailed(const std::string& error_text, const std::string& statement) {
  // The error is kept in LetzterFehler even while logging is off.
  LetzterFehler = error_text;
  // The log line is written only while LogSchalter[0] is nonzero; the tests switch it on with -1.
  if (LogSchalter[0] != 0) {
    LogSchreiben("FEHLER AddFieldToTable " + LetzterFehler + "SQL > " + statement);
  }
  // Every failure after the table check returns -2, so callers can tell a failed probe from a
  // failed ALTER only by LetzterFehler.
  return -2;
}

}  // namespace

// The checks and the writes share one try block. Any exception from an existence check, or from a
// statement not marked ignore_error, ends in -1 with its text logged.
int16_t DDL_CreateTableADO(db::Connection& connection, std::string& table, std::string& field,
                           int16_t type_code, int16_t attributes, bool nullable,
                           int16_t& engine_type) {
  try {
    if (!IsOpen(connection)) {
      // The function returns before the provider check, so the caller's engine_type is left
      // unchanged.
      LetzterFehler = "Keine Datenbankverbindung";
      return -1;
    }
    // A SQLOLEDB provider forces engine type 3 whatever the caller passed, and the caller sees the
    // change: passing 2 on such a connection gives 3 back.
    if (vb::InStr(connection.Provider(), "SQLOLEDB") > 0) engine_type = 3;

    const std::string upper_table = vb::UCase(table);
    // For engine type 1, ADO_TabelleExistiert on rohdaten lets its errors through. A closed
    // raw-data database therefore lands in the catch below instead of counting as "not there".
    if (ADO_TabelleVorhanden(upper_table, connection) ||
        (engine_type == 1 && ADO_TabelleExistiert(rohdaten, upper_table))) {
      LetzterFehler = "Tabelle Existiert bereits";
      return -1;
    }
    // The names are written back only after both checks pass, so a refusal leaves the caller's
    // table and field as given.
    table = upper_table;
    field = vb::UCase(field);

    const std::vector<DdlStatement> statements =
        DdlCreateTableStatements(engine_type, table, field, type_code, attributes, nullable);
    // An empty list is how the builder signals an engine type it does not know; the tests use 0
    // and 6.
    if (statements.empty()) {
      LetzterFehler = kWrongEngine;
      return -99;
    }
    for (const DdlStatement& statement : statements) {
      // An error in such a statement ends the loop through the outer catch, and the statements
      // already run stay in effect.
      if (!statement.ignore_error) {
        connection.Execute(statement.sql);
        continue;
      }
      // An error in an ignore_error statement is dropped, and the loop goes on with the next
      // statement.
      try {
        connection.Execute(statement.sql);
      } catch (const std::exception&) {
      }
    }
    return 0;
  } catch (const std::exception& error) {
    // This text is logged whatever LogSchalter holds.
    LetzterFehler = error.what();
    ADO_FehlerProtokollieren(LetzterFehler);
    return -1;
  }
}

int16_t AddFieldToTable(int16_t engine_type, db::Connection& connection, const std::string& table,
                        const std::string& field, int16_t type_code, int16_t& size, bool nullable,
                        bool with_index, bool test_information_schema) {
  // A closed connection returns -1 without setting LetzterFehler.
  if (!IsOpen(connection)) return -1;

  const std::string upper_table = vb::UCase(table);
  // ADO_TabelleVorhanden turns catalog errors into false, so a failing schema read also gives -2
  // with the "existiert nicht" text.
  if (!ADO_TabelleVorhanden(upper_table, connection)) {
    LetzterFehler = "Tabelle \"" + upper_table + "\" existiert nicht";
    return -2;
  }
  // This check uses the caller's names, not the upper-cased ones. When it fails it answers false,
  // and the probe below runs as usual.
  if (test_information_schema && ADO_SpalteExistiertSQLServer(connection, table, field)) {
    LetzterFehler = kFieldExists;
    return 0;
  }

  const std::string probe = DdlColumnProbe(engine_type, table, field);
  std::string probe_error;
  switch (ProbeColumn(connection, probe, probe_error)) {
    case Probe::kColumnPresent:
      LetzterFehler = kFieldExists;
      return 0;
    case Probe::kFailed:
      return AddFieldFailed(probe_error, probe);
    case Probe::kColumnMissing:
      break;
  }

  // The size is cleared before the statement is built, so both the ALTER and the caller see 0. For
  // example, a Double passed with size 20 comes back with 0.
  if (!DdlTypeKeepsSize(type_code)) size = 0;
  const std::string statement =
      DdlAddColumnStatement(engine_type, table, field, type_code, size, nullable);
  // Without an ALTER statement the probe's SQL is logged, because it is the last statement that
  // was run.
  if (statement.empty()) return AddFieldFailed(kWrongEngine, probe);
  try {
    connection.Execute(statement);
  } catch (const std::exception& error) {
    return AddFieldFailed(error.what(), statement);
  }

  // A failed MySQL index returns -2 although the column was already added.
  if (with_index && engine_type == 5) {
    const std::string index = DdlMySqlAddIndexStatement(table, field);
    try {
      connection.Execute(index);
    } catch (const std::exception& error) {
      return AddFieldFailed(error.what(), index);
    }
  } else if (with_index && engine_type == 1) {
    // The result of DDL_CreateIndexADO is ignored, so its failure shows a message box but
    // AddFieldToTable still returns 0.
    DDL_CreateIndexADO(connection, table, field, 0, 0, "");
  }
  return 0;
}

bool DDL_CreateIndexADO(db::Connection& connection, const std::string& table,
                        const std::string& field, int primary, int unique,
                        const std::string& index_name) {
  try {
    // Nothing checks for an existing index first, so creating a duplicate fails and goes to the
    // message box.
    connection.Execute(DdlCreateIndexStatement(table, field, primary, unique, index_name));
    return true;
  } catch (const vb::VbError& error) {
    platform::ui::MsgBox("Fehler " + std::to_string(error.Number()) + ": " + error.Description(),
                         platform::ui::vbCritical | platform::ui::vbOKOnly,
                         "modKap03.DDL_CreateIndexADO");
  } catch (const std::exception& error) {
    platform::ui::MsgBox("Fehler: " + std::string(error.what()),
                         platform::ui::vbCritical | platform::ui::vbOKOnly,
                         "modKap03.DDL_CreateIndexADO");
  }
  return false;
}

bool ADO_FeldExistiert(const std::string& table, const std::string& field,
                       db::Connection& connection) {
  try {
    // Any failure gives false, including a missing table or a closed connection, so false alone
    // does not prove the column is missing.
    connection.Execute(DdlColumnProbe(EngineTypeOf(connection), table, field));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvo
