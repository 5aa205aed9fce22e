#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"

// For tests of the portal code on the embedded engine: Mandant 001's start folder and a portal
// database file in it open as adoExport (engine type 1), with the tables of
// tests/data/portal_schema.sql in Jet SQL and the rows of PortalFixtureRows (portal_schema.h),
// the same as PortalMariaDbTest has on the server.
namespace orvo {

class PortalEmbeddedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<MandantStartFolder>("001");
    ResetDatabaseState();
    OpenPortal("portal.mdb");
  }

  // Opens a new portal file `name` in the Mandant's folder as adoExport, in place of the one
  // open before, with the tables and rows the fixture starts with.
  void OpenPortal(const std::string& name) {
    const std::string file = *folder_ / ("DB001/" + name);
    testing::MakeJetFile(file, {});
    if (adoExport.State() != platform::db::adStateClosed) adoExport.Close();
    adoExport.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    testing::LoadEmbeddedPortalSchema(adoExport);
    for (const std::string& sql : testing::PortalFixtureRows()) adoExport.Execute(sql);
  }
  void TearDown() override {
    ResetDatabaseState();
    folder_.reset();
  }

  static void Portal(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) adoExport.Execute(sql);
  }
  std::string Log() const { return folder_->Log(); }

  std::unique_ptr<MandantStartFolder> folder_;
};

}  // namespace orvo
