#pragma once

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_backend.h"

// For tests of the raw-data tools on the embedded engine: the start folder of Mandant 005 with
// a new raw-data database Rohdaten.mdb (SQLite) open as rohdaten, the database globals reset
// when the test starts and ends.
namespace orvo {

class SqliteRawDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    const std::string file = folder_ / "Rohdaten.mdb";
    platform::db::OpenSqliteSession(file, /*create=*/true);
    rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  }
  void TearDown() override { ResetDatabaseState(); }

  MandantStartFolder folder_;
};

}  // namespace orvo
