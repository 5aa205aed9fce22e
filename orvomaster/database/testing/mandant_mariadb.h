#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"

// For tests on the private MariaDB server (engine type 5): the start folder of Mandant 005
// around a scratch database, with the database globals reset when the test starts and ends.
// The test opens the connections it needs on ConnectionText().
namespace orvo {

class MandantMariaDbTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
  }
  void TearDown() override {
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  // Opens the raw data (rohdaten) on the scratch database; with `zeitzone` (e.g. "+05:00") its
  // session runs in that time zone, so that a statement relying on UTC shows.
  void RohdatenOeffnen(const std::string& zeitzone = "") {
    rohdaten.Open(ConnectionText());
    if (!zeitzone.empty()) rohdaten.Execute("SET time_zone = '" + zeitzone + "'");
  }

  // Runs native statements on the scratch database.
  void Sql(std::initializer_list<std::string> statements) {
    auto session = Open();
    for (const std::string& sql : statements) Run(*session, sql);
  }

  std::unique_ptr<MandantStartFolder> folder_;
};

}  // namespace orvo
