/*
 * Checks the naming of the day files and the writing of rows into them. Each test runs in a
 * Mandant start folder "005", with the device state reset before and after. Together the tests
 * cover naming by node and date, refused node names, rows stored exactly as sent, the change at
 * midnight, stations written to in turn with a restart, and the case of a missing template.
 */
#include "orvomaster/devices/quelm_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/database/schema/mandant_install.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/codepage.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Row = std::pair<int32_t, std::string>;

// The times are seconds since 1970, and the date in each comment decides which file gets the row.
constexpr int32_t kMarch5At1015 = 1741169700;  // 05.03.2025 10:15:00
constexpr int32_t kMarch5Last = 1741219199;    // 05.03.2025 23:59:59
// This time is 31 seconds after kMarch5Last, across midnight, so it names the next day's file.
constexpr int32_t kMarch6Early = 1741219230;   // 06.03.2025 00:00:30

// The rows of a day file in the order written.
std::vector<Row> Rows(const std::string& path) {
  // The test opens its own connection, separate from QuelmOnlineLogVerbindung, and closes it
  // before returning.
  platform::db::Connection connection;
  connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
  platform::db::Recordset rs = connection.Execute("SELECT Tm, msg FROM Online ORDER BY rowid");
  std::vector<Row> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    rows.emplace_back(platform::vb::CLng(rs.Fields("Tm").Value()),
                      platform::vb::CStr(rs.Fields("msg").Value()));
  }
  connection.Close();
  return rows;
}

class QuelmLogTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDevicesState(); }
  void TearDown() override { ResetDevicesState(); }
  // Tests that skip this call cover the case of writing with no template.
  void InstallTemplate() { NeueQuelmLogVorlage(DBPath, MandantNr); }
  // Names the day file of `node` for `tm` and writes one row there.
  std::string Write(const std::string& node, int32_t tm, const std::string& answer) {
    std::string name;
    // Only Tm is set, because the writer takes nothing else from the record.
    QuelmMPTyp mp;
    mp.Tm = tm;
    Quelm_OnlineLogDateiName(name, tm, node);
    Quelm_OnlineLogSchreiben(name, answer, mp);
    return name;
  }
  MandantStartFolder folder_{"005"};
};

TEST_F(QuelmLogTest, DayFileNamedByNodeAndTheStationsDate) {
  std::string name;
  int32_t tm = kMarch5At1015;
  Quelm_OnlineLogDateiName(name, tm, "0001");
  EXPECT_EQ(name, ".\\DB005\\LOG005\\QuelmOnline0001_20250305.mdb");
  tm = kMarch6Early;
  Quelm_OnlineLogDateiName(name, tm, "0001");
  EXPECT_EQ(name, ".\\DB005\\LOG005\\QuelmOnline0001_20250306.mdb");

  // A node that would name a file elsewhere gives no name, and the log says so.
  for (const char* node : {"../x", "a\\b", ""}) {
    Quelm_OnlineLogDateiName(name, tm, node);
    EXPECT_EQ(name, "") << node;
  }
  // The log is stored in code page 1252, so it is converted before the umlauts are matched.
  EXPECT_THAT(platform::text::Cp1252ToUtf8(folder_.Log()),
              HasSubstr("Ungültiger Name für eine Datei : ../x"));
}

TEST_F(QuelmLogTest, FirstRowMakesTheDayFileAndAnswersAreStoredAsReceived) {
  InstallTemplate();
  // Apostrophes and commas would break a statement built by joining strings, so this answer checks
  // that the text is bound.
  const std::string quoted = "y0001;1'234,5;O'Brien;123x";
  const std::string file = Write("0001", kMarch5At1015, "y0001;1;2;045x");
  Write("0001", kMarch5At1015 + 60, quoted);
  Write("0001", kMarch5Last, std::string(400, 'z'));
  EXPECT_TRUE(IfExistPath(file));
  EXPECT_THAT(Rows(folder_ / "DB005/LOG005/QuelmOnline0001_20250305.mdb"),
              ElementsAre(Row{kMarch5At1015, "y0001;1;2;045x"}, Row{kMarch5At1015 + 60, quoted},
                          Row{kMarch5Last, std::string(400, 'z')}));
  // The template itself stays empty.
  EXPECT_TRUE(Rows(folder_ / "DB005/LOG005/QuelmLog.mdb").empty());

  // After midnight the rows go to the next day's file.
  Write("0001", kMarch6Early, "y0001;next;000x");
  EXPECT_THAT(Rows(folder_ / "DB005/LOG005/QuelmOnline0001_20250306.mdb"),
              ElementsAre(Row{kMarch6Early, "y0001;next;000x"}));
}

TEST_F(QuelmLogTest, TwoStationsAlternatingAndARestartKeepEveryRow) {
  InstallTemplate();
  // Each write here switches stations, so the connection is closed and reopened every time, and
  // rows written earlier must survive.
  for (int i = 0; i < 3; ++i) {
    Write("0001", kMarch5At1015 + i, "a" + std::to_string(i));
    Write("0002", kMarch5At1015 + i, "b" + std::to_string(i));
  }
  // A restart: the connection is gone, the day files are there already.
  ResetDevicesState();
  Write("0001", kMarch5At1015 + 3, "a3");
  const std::string log = "DB005/LOG005/QuelmOnline000";
  EXPECT_THAT(Rows(folder_ / (log + "1_20250305.mdb")),
              ElementsAre(Row{kMarch5At1015, "a0"}, Row{kMarch5At1015 + 1, "a1"},
                          Row{kMarch5At1015 + 2, "a2"}, Row{kMarch5At1015 + 3, "a3"}));
  EXPECT_THAT(Rows(folder_ / (log + "2_20250305.mdb")),
              ElementsAre(Row{kMarch5At1015, "b0"}, Row{kMarch5At1015 + 1, "b1"},
                          Row{kMarch5At1015 + 2, "b2"}));
}

TEST_F(QuelmLogTest, WithoutTheTemplateNothingIsWritten) {
  const std::string file = Write("0001", kMarch5At1015, "y0001;1;000x");
  // This write names the same file as the last one, so it runs without SkipOnFault and must still
  // return without a fault.
  Write("0001", kMarch5At1015 + 1, "y0001;1;000x");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DB005/LOG005/QuelmOnline0001_20250305.mdb"));
  // When the template copy fails, no ".neu" copy is left behind either.
  EXPECT_FALSE(IfExistPath(file + ".neu"));
  EXPECT_NE(QuelmOnlineLogVerbindung.State(), platform::db::adStateOpen);
}

}  // namespace
}  // namespace orvo
