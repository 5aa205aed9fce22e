/*
 * Checks that ResetDatabaseState empties the setting slots, zeroes the engine-type globals and
 * DBTypBasis, clears the raw-data file name and leaves adobasis closed.
 */
#include "orvomaster/database/state.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(ResetDatabaseStateTest, ClearsSettingsAndEngineTypes) {
  DBTyp[3] = "05";
  DBPasswort[1] = "geheim";
  AktMySQLTyp = 5;
  adoExportTyp = 5;
  DBTypBasis = 4;
  RohdatenDBName = "Rohdaten.mdb";
  ResetDatabaseState();
  EXPECT_EQ(DBTyp[3], "");
  EXPECT_EQ(DBPasswort[1], "");
  EXPECT_EQ(AktMySQLTyp, 0);
  EXPECT_EQ(adoExportTyp, 0);
  EXPECT_EQ(DBTypBasis, 0);
  EXPECT_EQ(RohdatenDBName, "");
  EXPECT_EQ(adobasis.State(), 0);
}

}  // namespace
}  // namespace orvo
