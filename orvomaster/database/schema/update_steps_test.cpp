#include "orvomaster/database/schema/update_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "orvomaster/database/schema/update_step_support.h"
#include "orvomaster/database/state.h"

namespace orvo {
namespace {

bool HasTable(const std::string& name) {
  platform::db::dao::TableDefs tables = daoBasis.TableDefs();
  for (int i = 0; i < tables.Count(); ++i) {
    if (tables.Item(i).Name() == name) return true;
  }
  return false;
}

TEST(UpdateRunTest, AFailingOperationKeepsTheRestOfItsStep) {
  SeedTestDatabase db;
  UpdateRun run(daoBasis, false);
  run.Step(1);
  run.Create("Eins", "Nr", kLong);
  run.Step(2);
  run.Create("Zwei", "Nr", kLong);
  run.Add("Zwei", "Wert", kLong);
  run.Add("Fehlt", "Wert", kLong);  // a failing operation does not undo its step
  EXPECT_TRUE(run.Finish());
  EXPECT_TRUE(HasTable("Eins"));
  EXPECT_EQ(db.Rows("SELECT Nr, Wert FROM Zwei").size(), 0u);
}

TEST(UpdateRunTest, ATransactionDroppedByTheEngineEndsTheRun) {
  SeedTestDatabase db;
  UpdateRun run(daoBasis, false);
  run.Step(1);
  run.Create("Eins", "Nr", kLong);
  run.Step(2);
  run.Create("Zwei", "Nr", kLong);
  // The engine rolls the whole transaction back by itself, as on a full disk.
  daoBasis.Execute("ROLLBACK");
  run.Add("Zwei", "Wert", kLong);
  run.Create("Drei", "Nr", kLong);
  EXPECT_FALSE(run.New());
  run.Step(3);
  run.Create("Vier", "Nr", kLong);

  EXPECT_FALSE(run.Finish());
  EXPECT_TRUE(HasTable("Eins"));
  // Nothing after the loss reached the file statement by statement.
  EXPECT_FALSE(HasTable("Zwei"));
  EXPECT_FALSE(HasTable("Drei"));
  EXPECT_FALSE(HasTable("Vier"));
  EXPECT_NE(db.folder().Log().find("Update abgebrochen in Schritt 2 : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
