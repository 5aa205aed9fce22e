/*
 * Checks the zero fillers on files built in a temporary folder, where DatenPath and DBPath both
 * point at the folder. Reihe turns a freshly created series into one whose only sample sits in
 * slot `pos`, with the header's PosNeu and newest time set to match. The tests trace ring
 * wrap-around, Back reflection, targets off the quarter-hour grid and the stop before the largest
 * 32-bit Tm. They also cover the interval filler, the loop over a collector's inputs, and a stop
 * after each file operation, which must leave the header naming only samples already on disk.
 */
#include "orvomaster/counterfiles/p15_gaps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/counterfiles/testing/stopping_seam.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::DateiBytes;
using testing::KopfAus;
using testing::SlotAus;
using Slot = std::array<int32_t, 3>;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

class P15GapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    DatenPath = dir_.path() + "/";
    DBPath = dir_.path() + "/";
  }
  void TearDown() override { ResetFoundationState(); }

  // A series of `tage` days whose newest sample, in slot `pos`, ends at `neuester`.
  std::string Reihe(const std::string& name, int32_t tage, int32_t pos, int32_t neuester) {
    const std::string pfad = dir_ / name;
    // Day count and T0 go into the new header; PosNeu, the newest time and slot `pos` are
    // overwritten below.
    RB_15pDateiAnlegenMitPfad(pfad, T0, tage, 0);
    std::string bytes = DateiBytes(pfad);
    Header15p h = KopfAus(bytes);
    h.PosNeu = pos;
    NeuesteZeitSetzen(h, neuester);
    testing::KopfSetzen(bytes, h);
    // The single sample: the time `neuester`, length 900 and value 7.
    testing::SlotSetzen(bytes, pos, neuester, 900, 7);
    dir_.WriteFile(name, bytes);
    return pfad;
  }

  platform::fs::TempFolder dir_;
};

TEST_F(P15GapsTest, FillsQuarterHoursAfterTheNewestSample) {
  const int32_t zehn = T0 + 10 * 3600;
  // A ring of 96 slots at its last slot wraps; Back stays at least 1.
  std::string pfad = Reihe("a.15p", 1, 95, zehn);
  ASSERT_EQ(RB_15pLueckenFuellen(pfad, zehn + 1800), 0);
  std::string bytes = DateiBytes(pfad);
  EXPECT_EQ(SlotAus(bytes, 0), (Slot{zehn + 900, 900, 0}));
  EXPECT_EQ(SlotAus(bytes, 1), (Slot{zehn + 1800, 900, 0}));
  EXPECT_EQ(KopfAus(bytes).PosNeu, 1);
  EXPECT_EQ(KopfAus(bytes).Back, 1);

  // From slot 100 of 960, three quarters fill slots 101 to 103; Back is 103 + 513 = 616, and 00:45
  // gives Minute 45.
  pfad = Reihe("b.15p", 10, 100, T0);
  ASSERT_EQ(RB_15pLueckenFuellen(pfad, T0 + 2700), 0);
  bytes = DateiBytes(pfad);
  EXPECT_EQ(SlotAus(bytes, 103), (Slot{T0 + 2700, 900, 0}));
  EXPECT_EQ(KopfAus(bytes).PosNeu, 103);
  EXPECT_EQ(KopfAus(bytes).Back, 616);
  EXPECT_EQ(KopfAus(bytes).Minute, 45);

  // Between grid times: the grid of the newest sample is kept, the header shows the target.
  pfad = Reihe("c.15p", 10, 5, zehn);
  // The loop writes while the last time is before the target: 10:15 goes to slot 6, then 10:30 to
  // slot 7, past 10:20. The header still shows minute 20.
  ASSERT_EQ(RB_15pLueckenFuellen(pfad, zehn + 1200), 0);
  bytes = DateiBytes(pfad);
  EXPECT_EQ(SlotAus(bytes, 7)[0], zehn + 1800);
  EXPECT_EQ(KopfAus(bytes).Minute, 20);

  // Nothing to fill: PosNeu stays, the header shows the target.
  pfad = Reihe("d.15p", 10, 5, zehn);
  // A target an hour before the newest sample writes no slot, yet the header takes hour 9 from the
  // target.
  ASSERT_EQ(RB_15pLueckenFuellen(pfad, zehn - 3600), 0);
  bytes = DateiBytes(pfad);
  EXPECT_EQ(KopfAus(bytes).PosNeu, 5);
  EXPECT_EQ(KopfAus(bytes).Stunde, 9);
  EXPECT_EQ(SlotAus(bytes, 6), (Slot{0, 0, 0}));

  // The header reader's -1 is returned before anything is opened for writing, so no file appears.
  EXPECT_EQ(RB_15pLueckenFuellen(dir_ / "fehlt.15p", zehn), -1);
  EXPECT_FALSE(fs::exists(dir_ / "fehlt.15p"));
}

// Near the largest Tm the next quarter hour has no 32-bit time: the fill ends there instead of
// counting on past it. A bound on the file writes turns an endless fill into a failure.
TEST_F(P15GapsTest, FillEndsBeforeTheLargestTm) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t neuester;
    int32_t ziel;
    std::vector<Slot> gefuellt;  // the slots after PosNeu 5, in order
  };
  const Case cases[] = {
      {kMax - 500, kMax - 100, {}},
      {kMax - 500, kMax, {}},
      {kMax - 1400, kMax, {Slot{kMax - 500, 900, 0}}},
      {kMax - 2300, kMax - 1000, {Slot{kMax - 1400, 900, 0}, Slot{kMax - 500, 900, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.neuester);
    const std::string pfad = Reihe("a.15p", 10, 5, c.neuester);
    {
      // A limit of 100 file operations is far above what these few slots need.
      testing::StoppingSeam grenze(100);
      ASSERT_EQ(RB_15pLueckenFuellen(pfad, c.ziel), 0);
    }
    const std::string bytes = DateiBytes(pfad);
    for (size_t i = 0; i < c.gefuellt.size(); ++i) {
      EXPECT_EQ(SlotAus(bytes, 6 + static_cast<int32_t>(i)), c.gefuellt[i]) << i;
    }
    EXPECT_EQ(SlotAus(bytes, 6 + static_cast<int32_t>(c.gefuellt.size())), (Slot{0, 0, 0}));
    EXPECT_EQ(KopfAus(bytes).PosNeu, 5 + static_cast<int32_t>(c.gefuellt.size()));
    // The header year comes from the target near 2^31 - 1, in 2038.
    EXPECT_EQ(KopfAus(bytes).Jahr, 2038);
  }
}

TEST_F(P15GapsTest, IntervalFilesGetOneZeroPerInterval) {
  fs::create_directories(dir_ / "S2519");
  // Two days at 60 minutes is 48 one-Long slots, created with 10:00 as newest time.
  ASSERT_EQ(RB_15pDateiAnlegen(2519, 3, 60, T0 + 10 * 3600, 2, 0),
            platform::vb::Variant(int32_t{0}));
  const std::string pfad = dir_ / "S2519/z03a0060.dat";
  std::string bytes = DateiBytes(pfad);
  // Every Long after the 64-byte header becomes 5, so each zero the filler writes stands out.
  for (size_t i = 64; i < bytes.size(); i += 4) PutLong(bytes, i, 5);
  dir_.WriteFile("S2519/z03a0060.dat", bytes);
  ASSERT_EQ(RB_15pLueckenFuellenIntervall(pfad, T0 + 9 * 3600), 0);
  EXPECT_EQ(DateiBytes(pfad), bytes) << "a target before the newest time changes nothing";
  // (12:00 - 10:00) / 3600, rounded up, is 2 steps. They zero slots 1 and 2 and leave slot 3 at 5;
  // Back is 2 + 2 = 4.
  ASSERT_EQ(RB_15pLueckenFuellenIntervall(pfad, T0 + 12 * 3600), 0);
  const std::string nachher = DateiBytes(pfad);
  EXPECT_EQ(GetLong(nachher, 64 + 4), 0);
  EXPECT_EQ(GetLong(nachher, 64 + 8), 0);
  EXPECT_EQ(GetLong(nachher, 64 + 12), 5);
  EXPECT_EQ(KopfAus(nachher).PosNeu, 2);
  EXPECT_EQ(KopfAus(nachher).Back, 4);
  EXPECT_EQ(KopfAus(nachher).Stunde, 12);

  // A file without an interval is refused rather than filled for ever.
  const std::string ohne = Reihe("z03a0001.dat", 1, 0, T0);
  EXPECT_EQ(RB_15pLueckenFuellenIntervall(ohne, T0 + 3600), -1);
}

TEST_F(P15GapsTest, AllInputsOfACollector) {
  fs::create_directories(dir_ / "S2519");
  // Input 3 gets no file, so its fill returns an error code.
  for (int32_t eingang : {1, 2, 4}) {
    ASSERT_EQ(RB_15pDateiAnlegen(2519, eingang, 0, T0, 1, 0), platform::vb::Variant(int32_t{0}));
  }
  // T0 + 1800 is two quarters past T0, moving PosNeu from 0 to 2. The code from missing input 3
  // does not change the 0 returned.
  EXPECT_EQ(DatenAuffuellenTolv(DatenPath, DBPath, "S2519", 4, 0, T0 + 1800), 0);
  for (const char* name : {"S2519/z01a015p.dat", "S2519/z02a015p.dat", "S2519/z04a015p.dat"}) {
    EXPECT_EQ(KopfAus(DateiBytes(dir_ / name)).PosNeu, 2) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "S2519/z03a015p.dat"));
}

TEST_F(P15GapsTest, StoppedAnywhereTheHeaderNamesOnlyWrittenSamples) {
  const std::string pfad = Reihe("a.15p", 10, 100, T0);
  const std::string vorher = DateiBytes(pfad);
  ASSERT_EQ(RB_15pLueckenFuellen(pfad, T0 + 2700), 0);
  const std::string danach = DateiBytes(pfad);
  // Each round restores the original bytes and lets one more file operation through. A stop can
  // raise a VbError, which is swallowed.
  for (int erlaubt = 0;; ++erlaubt) {
    dir_.WriteFile("a.15p", vorher);
    bool gestoppt = false;
    {
      testing::StoppingSeam stopp(erlaubt);
      try {
        RB_15pLueckenFuellen(pfad, T0 + 2700);
      } catch (const platform::vb::VbError&) {
      }
      gestoppt = stopp.gestoppt();
    }
    const std::string bytes = DateiBytes(pfad);
    // The header is written only after the flushed samples, so a stop leaves PosNeu 100 or the
    // complete result.
    EXPECT_TRUE(KopfAus(bytes).PosNeu == 100 || bytes == danach) << erlaubt;
    if (!gestoppt) break;
  }
}

}  // namespace
}  // namespace orvo
