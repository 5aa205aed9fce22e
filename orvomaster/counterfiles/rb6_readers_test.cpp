#include "orvomaster/counterfiles/rb6_readers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

class Rb6ReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    MandantNr = "001";
    DBPath = dir_.path() + "/DB001\\";
    std::filesystem::create_directories(dir_ / "DB001/Z1");
  }
  void TearDown() override { ResetFoundationState(); }

  // Writes a 1-block file for meter 4711 tariff 1 with the given data records from record 10
  // and record 2 naming `letzte` as the last position.
  void Datei(const std::vector<RB6Satz>& daten, int64_t letzte, int32_t letzterTm) {
    std::string bytes = testing::FixtureBytes("rb6_neu_1block.orvo");
    testing::SatzSetzen(bytes, 2, {letzterTm, static_cast<double>(letzte)});
    for (size_t i = 0; i < daten.size(); ++i) testing::SatzSetzen(bytes, 10 + i, daten[i]);
    dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  }

  platform::fs::TempFolder dir_;
};

TEST_F(Rb6ReadersTest, TimeRangeComesFromRecordTenAndTheHeader) {
  Datei({{1000, 1.0}, {2000, 2.0}, {3000, 3.5}}, 12, 3000);
  int32_t von = -1, bis = -1;
  std::string pfad;
  EXPECT_EQ(RB6_TmVonBisLesen(4711, von, bis, 1, pfad), 0);
  EXPECT_EQ(von, 1000);
  EXPECT_EQ(bis, 3000);
  EXPECT_EQ(pfad, DBPath + "Z1\\004711001.orvo");
}

TEST_F(Rb6ReadersTest, TimeRangeOfAMissingOrBusyFileIsZero) {
  int32_t von = -1, bis = -1;
  std::string pfad;
  EXPECT_EQ(RB6_TmVonBisLesen(4711, von, bis, 2, pfad), -1);
  EXPECT_EQ(von, 0);
  EXPECT_EQ(bis, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DB001/Z1/004711002.orvo"));

  Datei({{1000, 1.0}}, 10, 1000);
  DateiSperre andere(dir_ / "DB001/Z1/004711001.orvo");
  von = bis = -1;
  EXPECT_EQ(RB6_TmVonBisLesen(4711, von, bis, 1, pfad), -1);
  EXPECT_EQ(von, 0);
}

TEST_F(Rb6ReadersTest, LastValueStepsBackOverUnwrittenRecords) {
  struct Fall {
    std::vector<RB6Satz> daten;
    int64_t letzte;
    RB6Satz erwartet;
  };
  for (const Fall& f : {Fall{{{1000, 1.0}, {2000, 2.5}}, 11, {2000, 2.5}},
                        Fall{{{1000, 1.0}, {2000, 2.5}, {0, 0.0}}, 12, {2000, 2.5}},
                        Fall{{{1000, 1.0}, {0, 0.0}, {0, 0.0}}, 12, {1000, 1.0}},
                        // With the last position at 10 the step back reaches header records.
                        Fall{{{0, 0.0}}, 10, {0, 0.0}}}) {
    Datei(f.daten, f.letzte, 0);
    double wert = -1;
    int32_t tm = -1;
    EXPECT_EQ(RB6_LetztenWertLesen(4711, wert, tm, 1), 0) << f.letzte;
    EXPECT_EQ(tm, f.erwartet.Tm) << f.letzte;
    EXPECT_EQ(wert, f.erwartet.Wert) << f.letzte;
  }
  double wert = 0;
  int32_t tm = 0;
  EXPECT_EQ(RB6_LetztenWertLesen(4711, wert, tm, 3), -1);
}

}  // namespace
}  // namespace orvo
