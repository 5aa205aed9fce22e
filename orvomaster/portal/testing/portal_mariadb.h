#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/db/ado_enums.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"

// For tests of the portal code on the private MariaDB server: Mandant 001's start folder and
// the portal open as adoExport with the tables of tests/data/portal_schema.sql and the rows of
// PortalFixtureRows (portal_schema.h).
namespace orvo {

class PortalMariaDbTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("001");
    ResetDatabaseState();
    adoExport.SetCursorLocation(platform::db::adUseClient);
    adoExport.Open(ConnectionText());
    testing::LoadPortalSchema(adoExport);
    for (const std::string& sql : testing::PortalFixtureRows()) adoExport.Execute(sql);
  }
  void TearDown() override {
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  static void Portal(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) adoExport.Execute(sql);
  }
  std::string Log() const { return folder_->Log(); }

  std::unique_ptr<MandantStartFolder> folder_;
};

}  // namespace orvo
