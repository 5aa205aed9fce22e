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

// A run whose step 1 made the table Eins and whose step 2 has begun with the table Zwei.
class UpdateRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.Step(1);
    run_.Create("Eins", "Nr", kLong);
    run_.Step(2);
    run_.Create("Zwei", "Nr", kLong);
  }

  SeedTestDatabase db_;
  UpdateRun run_{daoBasis, false};
};

TEST_F(UpdateRunTest, AFailingOperationKeepsTheRestOfItsStep) {
  run_.Add("Zwei", "Wert", kLong);
  run_.Add("Fehlt", "Wert", kLong);
  EXPECT_TRUE(run_.Finish());
  EXPECT_TRUE(HasTable("Eins"));
  EXPECT_EQ(db_.Rows("SELECT Nr, Wert FROM Zwei").size(), 0u);
}

TEST_F(UpdateRunTest, ATransactionDroppedByTheEngineEndsTheRun) {
  // The engine rolls the whole transaction back by itself, as on a full disk.
  daoBasis.Execute("ROLLBACK");
  run_.Add("Zwei", "Wert", kLong);
  run_.Create("Drei", "Nr", kLong);
  EXPECT_FALSE(run_.New());
  run_.Step(3);
  run_.Create("Vier", "Nr", kLong);

  EXPECT_FALSE(run_.Finish());
  EXPECT_TRUE(HasTable("Eins"));
  // Nothing after the loss reached the file statement by statement.
  EXPECT_FALSE(HasTable("Zwei"));
  EXPECT_FALSE(HasTable("Drei"));
  EXPECT_FALSE(HasTable("Vier"));
  EXPECT_NE(db_.folder().Log().find("Update abgebrochen in Schritt 2 : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
