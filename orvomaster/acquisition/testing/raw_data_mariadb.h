#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/testing/mariadb_test_database.h"

// For tests of the raw-data bookkeeping on the private MariaDB server (engine type 5): the
// start folder of Mandant 005 and a scratch database open as the basis (adobasis), the raw
// data (rohdaten) and the portal (adoExport). The globals are reset when the test ends.
namespace orvo {

class RawDataMariaDbTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
    ResetAcquisitionState();
    adobasis.Open(ConnectionText());
    rohdaten.Open(ConnectionText());
    adoExport.Open(ConnectionText());
    DBTypBasis = 5;
  }
  void TearDown() override {
    ResetAcquisitionState();
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  // Runs native statements on the scratch database.
  void Sql(std::initializer_list<std::string> statements) {
    auto session = Open();
    for (const std::string& sql : statements) Run(*session, sql);
  }

  std::unique_ptr<MandantStartFolder> folder_;
};

}  // namespace orvo
