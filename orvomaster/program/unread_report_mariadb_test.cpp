// The unread report on the private MariaDB server (scripts/mariadb) as the basis.
#include <gtest/gtest.h>

#include "orvomaster/acquisition/testing/collector_list_mariadb_fixture.h"
#include "orvomaster/database/state.h"
#include "orvomaster/program/testing/unread_report_cases.h"

namespace orvo {
namespace {

class UnreadReportMariaDbTest : public CollectorMariaDbTest {
 protected:
  void SetUp() override {
    SetUpWith({"ALTER TABLE IER ADD Ort VARCHAR(100), ADD ErfassungBis DATETIME"});
  }
};

TEST_F(UnreadReportMariaDbTest, ListsEveryCollectorAndCountsTheUnreadOnes) {
  testing::UnreadReportCases(adobasis, MandantStartFolder::DefaultNow(),
                             [](const std::string& sql) { adobasis.Execute(sql); });
}

}  // namespace
}  // namespace orvo
