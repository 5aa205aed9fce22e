/*
 * Tests OpenRawTableRows against a raw table whose name needs quoting. A condition selects only
 * the matching rows, and a name carrying SQL text is refused before any query runs.
 */
#include "orvomaster/acquisition/raw_table_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

// A raw table "T-7" (a name that must be quoted) with rows in memory files 0 and 1.
class RawTableRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateRawTable("[T-7]", 1, false);
    for (const char* row : {"100, 0", "200, 0", "300, 1"}) {
      rohdaten.Execute(std::string("INSERT INTO [T-7] (TM, DateiNr, Databox_ID) VALUES (") + row +
                       ", 0)");
    }
  }

  CollectorBasis b_;
  platform::db::Recordset recordset_;
};

TEST_F(RawTableRowsTest, OpensTheRowsMeetingTheConditionOfAQuotedTable) {
  // Of the three rows, only Tm 200 meets both Tm > 100 and file 0: 100 fails the Tm test, and 300
  // is in file 1.
  ASSERT_TRUE(OpenRawTableRows("T-7", "Tm > 100 and DateiNr = 0", recordset_)) << LetzterFehler;
  ASSERT_FALSE(recordset_.Eof());
  EXPECT_EQ(platform::vb::CLng(recordset_.Fields("TM").Value()), 200);
  recordset_.MoveNext();
  EXPECT_TRUE(recordset_.Eof());
  recordset_.Close();
}

TEST_F(RawTableRowsTest, ANameThatCannotBeARawTableReachesNoSql) {
  LetzterFehler.clear();
  EXPECT_FALSE(OpenRawTableRows("T-7] where 1=1 --", "DateiNr = 0", recordset_));
  EXPECT_EQ(LetzterFehler, "Ungültiger Tabellenname: T-7] where 1=1 --");
  // The recordset is left unopened.
  EXPECT_NE(recordset_.State(), platform::db::adStateOpen);
}

}  // namespace
}  // namespace orvo
