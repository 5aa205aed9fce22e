/*
 * Runs a command's text on the connection it was given. Execute takes the statement prepared for
 * that text from the connection's shared cache, binds the stored values to its placeholders in
 * order, and then either loads a forward-only, read-only recordset or reports the number of
 * changed rows. SetActiveConnection must come before Execute. It copies the connection's core and
 * cursor location at that moment, so a later change to the connection's cursor location does not
 * reach the command.
 */
#include "platform/db/command.h"

#include "platform/db/backend.h"
#include "platform/db/command_text.h"
#include "platform/db/connection.h"
#include "platform/db/connection_core.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/vb/error.h"

namespace platform::db {

Command::Command() = default;
Command::~Command() = default;

void Command::SetActiveConnection(const Connection& connection) {
  core_ = connection.core();
  cursor_location_ = connection.CursorLocation();
}

void Command::AppendParameter(const vb::Variant& value) { parameters_.push_back(value); }

void Command::SetParameter(int index, const vb::Variant& value) {
  if (index < 0 || index >= ParameterCount()) vb::Raise(kAdoItemNotFound);
  parameters_[index] = value;
}

vb::Variant Command::Parameter(int index) const {
  if (index < 0 || index >= ParameterCount()) vb::Raise(kAdoItemNotFound);
  return parameters_[index];
}

Recordset Command::Execute(vb::Variant* records_affected) {
  if (!core_ || !core_->open()) {
    vb::Raise(kAdoConnectionUnusable,
              "Die Verbindung kann nicht für diesen Vorgang verwendet werden.");
  }
  Recordset result;
  try {
    // The cached statement is reused by every call with the same text, so every parameter is bound
    // again before each run.
    Statement& statement = core_->Cached(text_, SqlDialect::kProgramAdo);
    if (statement.ParameterCount() != ParameterCount()) {
      ThrowEngineError(Failure::kStatement,
                       "Für mindestens einen erforderlichen Parameter wurde kein Wert angegeben.");
    }
    for (int i = 0; i < ParameterCount(); ++i) statement.Bind(i + 1, parameters_[i]);
    statement.Execute();
    if (statement.ColumnCount() > 0) {
      if (records_affected) *records_affected = vb::Variant::Long(-1);
      result.Load(core_, statement, adOpenForwardOnly, adLockReadOnly, cursor_location_);
    } else {
      if (records_affected) {
        *records_affected = vb::Variant::Long(static_cast<int32_t>(statement.RowsAffected()));
      }
      // ForgetTables also destroys the cached statement that was just run, so nothing touches
      // `statement` after this line.
      if (ChangesSchema(text_)) core_->ForgetTables();
    }
  } catch (const EngineError& e) {
    RaiseAdo(e, core_->jet());
  }
  return result;
}

}  // namespace platform::db
