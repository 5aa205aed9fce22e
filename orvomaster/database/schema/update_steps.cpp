/*
 * Wraps each numbered step of the basis update in one savepoint named by kStepSavepoint. Step
 * releases the open savepoint and opens the next, and Finish releases the last. Create, Add, Call
 * and Migrate first ask Intact whether the engine still holds that savepoint's transaction. After
 * the first loss, Abandon sets lost_ and logs once, and every later call does nothing. Create and
 * Add then set the gate to -1, so New() is false.
 */
#include "orvomaster/database/schema/update_steps.h"

#include <exception>

#include "orvomaster/database/dao_ddl.h"
#include "orvomaster/database/schema/data_migrations.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/data_types.h"

namespace orvo {
namespace {

// One name serves every step, since Step always releases the open unit before it opens the next,
// so at most one unit is open at a time.
constexpr const char* kStepSavepoint = "orvo_update_step";

}  // namespace

void UpdateRun::Step(int number) {
  if (lost_) return;
  if (unit_) {
    try {
      unit_->Release();
    } catch (const std::exception& error) {
      unit_.reset();
      Abandon(error.what());
      return;
    }
    unit_.reset();
  }
  step_ = number;
  try {
    unit_.emplace(database_, kStepSavepoint);
  } catch (const std::exception& error) {
    // Without a transaction of its own the step would commit statement by statement.
    Abandon(error.what());
  }
}

bool UpdateRun::Finish() {
  if (!lost_ && unit_) {
    try {
      unit_->Release();
    } catch (const std::exception& error) {
      Abandon(error.what());
    }
  }
  unit_.reset();
  return !lost_;
}

bool UpdateRun::Intact() {
  if (lost_) return false;
  if (!unit_) return true;
  // BEGIN fails while the step's transaction is open; when it succeeds, the engine has rolled
  // the step back by itself, and what follows would be committed statement by statement.
  try {
    database_.Execute("BEGIN");
  } catch (const std::exception&) {
    return true;
  }
  try {
    database_.Execute("ROLLBACK");
  } catch (const std::exception&) {
  }
  Abandon("Transaktion vom Datenbankmodul zurückgesetzt");
  return false;
}

void UpdateRun::Abandon(const std::string& reason) {
  lost_ = true;
  LetzterFehler = reason;
  LogSchreiben("Update abgebrochen in Schritt " + std::to_string(step_) + " : " + reason, "", true,
               "yymmdd");
}

void UpdateRun::Create(const char* table, const char* firstColumn, ColumnType type) {
  if (!Intact()) {
    gate_ = -1;
    return;
  }
  // Example: kCounter {dbLong, 16} gives dbAutoIncrField and kLong {dbLong, 0} gives 0; the size
  // itself is not passed on here.
  bool counter = type.type == platform::db::dbLong && type.size == 16;
  gate_ = DDL_CreateTableDAO(database_, table, firstColumn, type.type,
                             counter ? platform::db::dbAutoIncrField : 0);
}

void UpdateRun::Add(const char* table, const char* column, ColumnType type) {
  if (!Intact()) {
    gate_ = -1;
    return;
  }
  gate_ = DDL_AddFieldDAO(database_, table, column, type.type, type.size);
}

void UpdateRun::Call(void (*procedure)()) {
  if (!Intact()) return;
  try {
    procedure();
  } catch (const std::exception& error) {
    // The gate is left as it was, so a New() after a Call still reads the last Create or Add.
    LetzterFehler = error.what();
  }
}

void UpdateRun::Migrate(int number) {
  if (Intact()) RunDataMigration(number);
}

bool RunUpdateSteps(UpdateRun& run) {
  RunUpdateStepsEarly(run);
  RunUpdateStepsMiddle(run);
  RunUpdateStepsLate(run);
  return run.Finish();
}

}  // namespace orvo
