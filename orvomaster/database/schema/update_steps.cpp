#include "orvomaster/database/schema/update_steps.h"

#include <exception>

#include "orvomaster/database/dao_ddl.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/data_types.h"

namespace orvo {

void UpdateRun::Create(const char* table, const char* firstColumn, ColumnType type) {
  bool counter = type.type == platform::db::dbLong && type.size == 16;
  gate_ = DDL_CreateTableDAO(database_, table, firstColumn, type.type,
                             counter ? platform::db::dbAutoIncrField : 0);
}

void UpdateRun::Add(const char* table, const char* column, ColumnType type) {
  gate_ = DDL_AddFieldDAO(database_, table, column, type.type, type.size);
}

void UpdateRun::Call(void (*procedure)()) {
  try {
    procedure();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
}

void RunUpdateSteps(UpdateRun& run) {
  RunUpdateStepsEarly(run);
  RunUpdateStepsMiddle(run);
  RunUpdateStepsLate(run);
}

}  // namespace orvo
