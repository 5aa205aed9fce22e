/*
 * Tests appending and lifting in a temporary DB folder with Mandant "001", so every file lives in
 * DB001/Z1. Datei builds a counter file from a one-block fixture. The stop tests let StoppingSeam
 * halt after 0, 1, 2 … calls and require the file to read as before, as after, or, for the lift,
 * to have a whole backup.
 */
#include "orvomaster/counterfiles/rb6_append.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/counterfiles/testing/stopping_seam.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::DateiBytes;
using testing::Reihe;
using testing::SatzAus;

class Rb6AppendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    MandantNr = "001";
    // A stored path ending in a backslash: RB6_DateiName adds "Z1\\004711001.orvo", and
    // ResolvePath maps the result into the temporary folder.
    DBPath = dir_.path() + "/DB001\\";
    fs::create_directories(dir_ / "DB001/Z1");
  }
  void TearDown() override { ResetFoundationState(); }

  // Writes a 1-block file holding `daten` from record 10, record 2 naming their end.
  void Datei(const std::vector<RB6Satz>& daten) {
    std::string bytes = testing::FixtureBytes("rb6_neu_1block.orvo");
    for (size_t i = 0; i < daten.size(); ++i) testing::SatzSetzen(bytes, 10 + i, daten[i]);
    testing::SatzSetzen(
        bytes, 2, {daten.empty() ? 0 : daten.back().Tm, 9.0 + static_cast<double>(daten.size())});
    dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  }
  int32_t Anhaengen(int32_t tm, double wert, double faktor = 1) {
    std::string pfad;
    // Counter 4711 with tarif 1 gives the name 004711001.orvo.
    return RB6_WertAnhaengen(DBPath, 4711, tm, wert, 1, pfad, faktor);
  }
  std::string Nativ() const { return dir_ / "DB001/Z1/004711001.orvo"; }

  platform::fs::TempFolder dir_;
};

TEST_F(Rb6AppendTest, AppendsReplacesOrRefusesByTime) {
  Datei({{1000, 1.0}, {2000, 2.0}});
  // Appends 1.5 × 2 = 3.0 as record 12, which the next call replaces with 3.25 (no factor is
  // applied on replacement); the time 2500 is older and refused.
  EXPECT_EQ(Anhaengen(3000, 1.5, 2), 0);
  EXPECT_EQ(Anhaengen(3000, 3.25), 0);  // same time: the last record's value is replaced
  EXPECT_EQ(Anhaengen(2500, 9.0), -2);
  const std::string bytes = DateiBytes(Nativ());
  EXPECT_EQ(Reihe(bytes), (std::vector<RB6Satz>{{1000, 1.0}, {2000, 2.0}, {3000, 3.25}}));
  EXPECT_EQ(SatzAus(bytes, 2), (RB6Satz{3000, 12.0}));
}

TEST_F(Rb6AppendTest, NothingIsWrittenIntoTheHeaderRecords) {
  struct Fall {
    const char* name;
    RB6Satz ende;  // record 2
    int32_t tm;
  };
  // End 0, end 5 inside the header, and end 9 with tm 0 equal to the last Tm 0: each would write
  // into records 1 to 9.
  for (const Fall& f : {Fall{"end (0, 0)", {0, 0.0}, 1000}, Fall{"end inside", {0, 5.0}, 1000},
                        Fall{"empty file, time 0", {0, 9.0}, 0}}) {
    Datei({});
    std::string bytes = DateiBytes(Nativ());
    testing::SatzSetzen(bytes, 2, f.ende);
    dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
    EXPECT_EQ(Anhaengen(f.tm, 7.0), -2) << f.name;
    EXPECT_TRUE(DateiBytes(Nativ()) == bytes) << f.name;
  }
}

TEST_F(Rb6AppendTest, ANewFileIsCreatedAndTheCapacityFollowsTheEnd) {
  // Without the folder, Erzeugen creates the folder and a 6000-block file: 7,272,000 bytes is 6000
  // blocks of 1212 bytes.
  fs::remove_all(dir_ / "DB001/Z1");
  EXPECT_EQ(Anhaengen(1000, 1.0), 0);
  EXPECT_EQ(fs::file_size(Nativ()), 7'272'000u);
  EXPECT_EQ(Reihe(DateiBytes(Nativ())), (std::vector<RB6Satz>{{1000, 1.0}}));

  std::vector<RB6Satz> voll;
  // Records 10 to 100 fill the one block's capacity of 100, so the append writes position 101.
  for (int i = 1; i <= 91; ++i) voll.push_back({i * 10, 1.0});  // last position 100 = capacity
  Datei(voll);
  EXPECT_EQ(Anhaengen(5000, 2.0), 0);
  EXPECT_EQ(SatzAus(DateiBytes(Nativ()), 5).Tm, 101);
}

TEST_F(Rb6AppendTest, AnInvalidHeaderWritesNothing) {
  Datei({{1000, 1.0}});
  std::string bytes = DateiBytes(Nativ());
  // This record 3 fails the header check, so the file is moved to ".defekt" with its bytes
  // unchanged.
  testing::SatzSetzen(bytes, 3, {-1, 1.0});
  dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  EXPECT_EQ(Anhaengen(2000, 2.0), -2);
  EXPECT_EQ(DateiBytes(Nativ() + ".defekt"), bytes);
}

TEST_F(Rb6AppendTest, StoppedAfterAnyCallTheDataReadsAsBeforeOrAfter) {
  Datei({{1000, 1.0}, {2000, 2.0}});
  const std::string vorher = DateiBytes(Nativ());
  // Allows one more call on each run until a run ends without being stopped.
  for (int erlaubt = 0;; ++erlaubt) {
    dir_.WriteFile("DB001/Z1/004711001.orvo", vorher);
    bool gestoppt = false;
    {
      testing::StoppingSeam stopp(erlaubt);
      Anhaengen(3000, 3.0);
      gestoppt = stopp.gestoppt();
    }
    const auto daten = Reihe(DateiBytes(Nativ()));
    // No stop may leave the header naming a record that is not written.
    EXPECT_TRUE(daten == Reihe(vorher) ||
                daten == (std::vector<RB6Satz>{{1000, 1.0}, {2000, 2.0}, {3000, 3.0}}))
        << "stopped after " << erlaubt;
    if (!gestoppt) break;
  }
}

TEST_F(Rb6AppendTest, ValuesBeforeAPositionAreLiftedByTheJumpBesideABackup) {
  Datei({{1000, 100.0}, {2000, 110.0}, {3000, 120.0}, {4000, 5.0}, {5000, 15.0}});
  const std::string vorher = DateiBytes(Nativ());
  // Pos 10 returns before the backup, which the next check shows.
  RB6_WerteVorPosAngleichen(Nativ(), 10, 10, 1e9, 1, 1);
  EXPECT_FALSE(fs::exists(dir_ / "DB001/Z1/004711001.sav")) << "position 10 does nothing";

  RB6_WerteVorPosAngleichen(Nativ(), 13, 10, 1e9, 1, 1);
  EXPECT_EQ(DateiBytes(dir_ / "DB001/Z1/004711001.sav"), vorher);
  // Record 12 takes record 13's value; earlier ones keep their distances; below 0 rolls over.
  EXPECT_EQ(Reihe(DateiBytes(Nativ())),
            (std::vector<RB6Satz>{
                {1000, 1e9 - 15.0}, {2000, 1e9 - 5.0}, {3000, 5.0}, {4000, 5.0}, {5000, 15.0}}));
}

TEST_F(Rb6AppendTest, LiftStoppedAnywhereLeavesTheFileAsBeforeOrAfterOrItsWholeBackup) {
  Datei({{1000, 100.0}, {2000, 110.0}, {3000, 120.0}, {4000, 5.0}});
  const std::string vorher = DateiBytes(Nativ());
  // One full run gives the expected end state for the stopped runs.
  RB6_WerteVorPosAngleichen(Nativ(), 13, 10, 1e9, 1, 1);
  const std::string nachher = DateiBytes(Nativ());
  const std::string sav = dir_ / "DB001/Z1/004711001.sav";
  for (int erlaubt = 0;; ++erlaubt) {
    dir_.WriteFile("DB001/Z1/004711001.orvo", vorher);
    fs::remove(sav);
    bool gestoppt = false;
    {
      testing::StoppingSeam stopp(erlaubt);
      try {
        RB6_WerteVorPosAngleichen(Nativ(), 13, 10, 1e9, 1, 1);
      } catch (const platform::vb::VbError&) {
      }
      gestoppt = stopp.gestoppt();
    }
    const std::string bytes = DateiBytes(Nativ());
    // A stop during the rewrite may leave mixed records, but only beside a complete backup.
    EXPECT_TRUE(bytes == vorher || bytes == nachher || DateiBytes(sav) == vorher)
        << "stopped after " << erlaubt;
    if (!gestoppt) break;
  }
}

}  // namespace
}  // namespace orvo
