#include "orvomaster/acquisition/station_quarter_hour_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_names.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_drive.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using platform::vb::Variant;

constexpr const char* kBase = "D:\\Daten\\";

int32_t NowTm() { return DateToTm(Variant(platform::vb::Now())); }
int32_t DaysAgo(int days) { return (NowTm() - days * 86400) / 900 * 900; }

// The station files live in "D:\Daten\" on a temporary drive (data and database folder
// alike); station 2519 with two inputs, recording since ten days ago.
class StationFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatenPath = kBase;
    DBPath = kBase;
    tolv_.AnzEing = 2;
    int32_t ten_days = DaysAgo(10);
    tolv_.ERFASSUNGAB = platform::vb::CStr(TmToDate(ten_days));
  }
  void TearDown() override {
    ResetFoundationState();
  }
  int32_t Prepare(const Variant& station, int32_t& from, int32_t intervall = 0,
                  int32_t anzahl = 0) {
    tage_ = 0;
    return Tolv_GetFromDate(kBase, station, per_input_, from, intervall, tage_, label_, anzahl,
                            tolv_);
  }
  int32_t Newest(int32_t input, int32_t intervall = 0) {
    Header15p header;
    int32_t newest = 0;
    int32_t oldest = 0;
    RB_HeaderLesen(RB_15pDateiName(kBase, kBase, 2519, input, intervall), header, newest, oldest);
    return newest;
  }

  platform::fs::TempDrive drive_;
  TolvTyp tolv_;
  std::vector<int32_t> per_input_;
  int32_t tage_ = 0;
  PlainStatusLabel label_;
};

TEST_F(StationFilesTest, NoStationOrNoInputsTouchNothing) {
  int32_t from = DaysAgo(1);
  for (const char* station : {"", "0", "S2519"}) {
    EXPECT_EQ(Prepare(Variant(station), from), -1) << station;
  }
  tolv_.AnzEing = 0;
  EXPECT_EQ(Prepare(Variant(2519), from), -1);
  EXPECT_EQ(from, DaysAgo(1));
  EXPECT_TRUE(fs::is_empty(drive_.path() / "Daten"));
}

TEST_F(StationFilesTest, NewFilesStartAtTheRecordingStartOrTheFromDate) {
  // A from-date before the recording start: the files start at the recording start.
  int32_t from = DaysAgo(20);
  EXPECT_EQ(Prepare(Variant(2519), from), DaysAgo(10));
  EXPECT_EQ(from, DaysAgo(10));
  EXPECT_EQ(per_input_, (std::vector<int32_t>{DaysAgo(10), DaysAgo(10), DaysAgo(10)}));
  EXPECT_EQ(tage_, 1000);

  // A later from-date: a file ending before it is filled up to it; a new input starts there.
  int32_t later = DaysAgo(5);
  tolv_.AnzEing = 3;
  EXPECT_EQ(Prepare(Variant("2519"), later), DaysAgo(5));
  EXPECT_EQ(Newest(1), DaysAgo(5));
  EXPECT_EQ(Newest(3), DaysAgo(5));
}

// The button passes the database folder, the files are made in the data folder: they are
// checked and filled there too, and no file of theirs goes to the database folder.
TEST_F(StationFilesTest, FilesAreCheckedAndFilledWhereTheyAreMade) {
  DBPath = "D:\\DB\\";
  fs::create_directories(drive_.path() / "DB");
  int32_t from = DaysAgo(20);
  tage_ = 0;
  int32_t anzahl = 0;
  EXPECT_EQ(
      Tolv_GetFromDate(DBPath, Variant(2519), per_input_, from, 0, tage_, label_, anzahl, tolv_),
      DaysAgo(10));
  int32_t later = DaysAgo(5);
  EXPECT_EQ(
      Tolv_GetFromDate(DBPath, Variant(2519), per_input_, later, 0, tage_, label_, anzahl, tolv_),
      DaysAgo(5));
  EXPECT_EQ(Newest(1), DaysAgo(5));
  EXPECT_EQ(Newest(2), DaysAgo(5));
  for (const auto& entry : fs::recursive_directory_iterator(drive_.path() / "DB")) {
    EXPECT_NE(entry.path().extension(), ".dat") << entry.path();  // the daily log goes there
  }
  EXPECT_EQ(label_.Caption().substr(0, 25), "Bearbeite Datei D:\\Daten\\");
}

TEST_F(StationFilesTest, TheStartIsAtMost400DaysBack) {
  tolv_.ERFASSUNGAB = "01.01.2000";
  int32_t from = 0;
  const int32_t t1 = Prepare(Variant(2519), from);
  EXPECT_LE(std::abs(t1 - (NowTm() - 34'560'000)), 5);
}

TEST_F(StationFilesTest, OneMinuteFilesAreMadeForAHundredDays) {
  int32_t from = DaysAgo(20);
  EXPECT_EQ(Prepare(Variant(2519), from, 1), DaysAgo(10));
  EXPECT_EQ(tage_, 100);
  EXPECT_EQ(Newest(2, 1), DaysAgo(10));
  EXPECT_EQ(RB_15pDateiName(kBase, kBase, 2519, 1, 1).substr(0, 9), "D:\\Daten\\");
}

}  // namespace
}  // namespace orvo
