// The logger readout with the raw data on the private MariaDB server (engine 5).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/logger_readout.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "platform/db/testing/mariadb_test_database.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

class LoggerReadoutMariaDbTest : public platform::db::testing::MariaDbTest {};

TEST_F(LoggerReadoutMariaDbTest, ReadsTheMemoryThenOnlyTheNewRecordsAcrossTheRingsEnd) {
  testing::LoggerReadoutBasis b(24, ConnectionText());
  b.Records(20);
  ASSERT_EQ(b.Run(), 20);
  b.Records(30);  // positions 1 to 6 are written again
  ASSERT_EQ(b.Run(), 10);
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 29));
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tabelle, DateiNr, HS_SatzNr FROM MinMaxTm"), Rows{"T12|0|6"});
}

}  // namespace
}  // namespace orvo
