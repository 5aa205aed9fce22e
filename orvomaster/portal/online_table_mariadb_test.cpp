#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/portal/online_table.h"
#include "orvomaster/portal/state.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;

// The online table on the portal's MySQL server (the private MariaDB of the tests).
class OnlineTableMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
    MandantNr = "005";
    connection_.Open(ConnectionText());
  }
  void TearDown() override {
    ResetPortalState();
    connection_.Close();
    AktTolv = TolvTyp{};
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  // One line per column of the table: "name type nullable", in order.
  std::string Layout() {
    db::Recordset rs = connection_.Execute(
        "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'lumio_online_005' "
        "ORDER BY ORDINAL_POSITION");
    std::string layout;
    for (; !rs.Eof(); rs.MoveNext()) {
      layout += platform::vb::CStr(rs.Fields(0).Value()) + " " +
                platform::vb::CStr(rs.Fields(1).Value()) + " " +
                platform::vb::CStr(rs.Fields(2).Value()) + "\n";
    }
    return layout;
  }

  std::unique_ptr<MandantStartFolder> folder_;
  db::Connection connection_;
};

TEST_F(OnlineTableMariaDbTest, CreatesTheTableAndAppendsThroughTheSharedRecordset) {
  int16_t engine = 5;
  ASSERT_EQ(LumioOnlineTabelleAnlegen(connection_, "005", engine), 1) << LetzterFehler;
  const std::string layout = Layout();
  EXPECT_EQ(layout.substr(0, layout.find('\n')), "NR int(11) NO");
  EXPECT_NE(layout.find("\nTm int(11) YES\n"), std::string::npos) << layout;
  EXPECT_NE(layout.find("\nReihenfolge varchar(250) YES\n"), std::string::npos) << layout;
  EXPECT_NE(layout.find("\nSt_b double YES\n"), std::string::npos) << layout;
  EXPECT_NE(layout.find("\nGM_PMomtxt varchar(20) YES\n"), std::string::npos) << layout;
  db::Recordset indexes = connection_.Execute(
      "SELECT COUNT(DISTINCT COLUMN_NAME) FROM information_schema.STATISTICS WHERE "
      "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'lumio_online_005' AND "
      "COLUMN_NAME IN ('Tm', 'TgNr', 'MPNr')");
  EXPECT_EQ(platform::vb::CLng(indexes.Fields(0).Value()), 3);
  EXPECT_EQ(LumioOnlineTabelleAnlegen(connection_, "005", engine), 0);
  EXPECT_EQ(Layout(), layout);

  int16_t unset = 0;
  ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(connection_, rsOnlineLog, unset), 0)
      << LetzterFehler;
  EXPECT_EQ(unset, 5);
  rsOnlineLog.AddNew();
  rsOnlineLog.Fields("Tm").SetValue(platform::vb::Variant(4600));
  rsOnlineLog.Fields("GM_PMomTxt").SetValue(platform::vb::Variant("120\t0\t35\t0\t"));
  rsOnlineLog.Update();
  db::Recordset rs = connection_.Execute("SELECT Tm, GM_PMomtxt FROM Lumio_Online_005");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(platform::vb::CLng(rs.Fields(0).Value()), 4600);
  EXPECT_EQ(platform::vb::CStr(rs.Fields(1).Value()), "120\t0\t35\t0\t");
}

}  // namespace
}  // namespace orvo
