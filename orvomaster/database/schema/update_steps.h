#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvomaster/database/dao_savepoint.h"
#include "platform/db/dao_database.h"

// The ordered steps that bring the basis database (daoBasis) to the current layout: table
// creations, column additions, data migrations and the seeding and migration procedures.
// Each creation or addition leaves its outcome in the run's gate; a step written inside
// "if (run.New())" runs only when the operation just before it created its object, so a
// database that has the object already skips what belongs to its creation. No step stops the
// run: every failure is passed over.
//
// Each step is one unit of work on the file: a table or column operation commits together
// with everything that depends on its outcome, so a run that is killed part-way leaves every
// step whole or not begun, and the next start does the missing steps as if for the first time.
namespace orvo {

// A column type for the table-definition operations: the DAO type code and the size (the
// length of a Text; a Long of size 16 becomes an autoincrement counter).
struct ColumnType {
  int16_t type;
  int32_t size;
};

// The state of one run of the step list: the database, the force flag, the gate and the open
// step.
class UpdateRun {
 public:
  UpdateRun(platform::db::dao::Database& database, bool force)
      : database_(database), force_(force) {}

  // Commits the step before and begins step `number`: what follows up to the next Step is
  // committed as one. A step whose condition reads the outcome of the step before it begins
  // no unit of its own.
  void Step(int number);
  // Commits the last step. False when the engine dropped the transaction of a step (a full
  // disk, a failed write): the run then did nothing more after that step.
  bool Finish();

  // Creates `table` with its first column; a counter type makes it autoincrement. Sets the
  // gate (0 when created). Once the transaction is lost, this and the three below do nothing
  // (the gate is then -1).
  void Create(const char* table, const char* firstColumn, ColumnType type);
  // Adds one column to `table`. Sets the gate (0 when added).
  void Add(const char* table, const char* column, ColumnType type);
  // Runs a seeding or migration procedure; an error it does not handle ends it, and the run
  // goes on.
  void Call(void (*procedure)());
  // Runs the in-run data migration `number` (data_migrations.h).
  void Migrate(int number);
  // False, with a log line the first time, once the engine has dropped the open step's
  // transaction: what would follow then reached the file statement by statement.
  bool Intact();

  // True when the last table or column operation created its object.
  bool New() const { return gate_ == 0; }
  bool force() const { return force_; }
  // Some steps put their own outcome into the gate (single-field writes, a reset to 0).
  void SetGate(int32_t gate) { gate_ = gate; }
  platform::db::dao::Database& database() { return database_; }

 private:
  void Abandon(const std::string& reason);

  platform::db::dao::Database& database_;
  bool force_;
  int32_t gate_ = 0;
  int step_ = 0;
  std::optional<DaoSavepoint> unit_;
  bool lost_ = false;
};

// Runs every step in order on the run's database. False when the run ended early because the
// engine dropped its transaction.
bool RunUpdateSteps(UpdateRun& run);

// The three stretches of the list, in order (collectors, users and tariffs; readings, M-Bus
// and calendar; outputs, organisation and Modbus).
void RunUpdateStepsEarly(UpdateRun& run);
void RunUpdateStepsMiddle(UpdateRun& run);
void RunUpdateStepsLate(UpdateRun& run);

}  // namespace orvo
