/*
 * Tests the conversion by reading back the rows of the counter file RB6_DateiName(DBPath, 4711,
 * 1). Each test builds a 15-minute ring in a temporary folder that DBPath points to, runs
 * ViertelstundenDateiNachRB6 and compares the rows. The expectations show one more row than there
 * are samples: a first reading of 0 a quarter hour before the first sample, then a running total
 * of the sample values.
 */
#include "orvomaster/counterfiles/quarter_hours_to_rb6.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::DateiBytes;
using testing::Reihe;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

class QuarterHoursToRb6Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    MandantNr = "001";
    DBPath = dir_.path() + "/";
  }
  void TearDown() override { ResetFoundationState(); }

  // A full ring of `tage` days whose newest sample sits in slot `posNeu`; slot s holds the
  // value 1 and the Tm of its place in time order (the oldest right after the newest).
  std::string VollerRing(int32_t tage, int32_t posNeu) {
    const std::string pfad = dir_ / "00004711.15p";
    RB_15pDateiAnlegenMitPfad(pfad, T0, tage, 0);
    std::string bytes = DateiBytes(pfad);
    const int32_t anz = tage * 96;
    for (int32_t s = 0; s < anz; ++s) {
      // Adding anz before the second modulo keeps the age positive when s is at or below posNeu.
      // With posNeu 100 and anz 960, slot 101 gets age 0 and slot 100 gets 959.
      const int32_t alter = ((s - posNeu - 1) % anz + anz) % anz;  // 0 = oldest
      testing::SlotSetzen(bytes, s, T0 + 900 * (alter + 1), 900, 1);
    }
    Header15p h = testing::KopfAus(bytes);
    h.PosNeu = posNeu;
    // Back is set as the writer leaves it. For posNeu 100 in 960 slots this is slot 613.
    h.Back = BackNachSchreiben(posNeu, anz);
    testing::KopfSetzen(bytes, h);
    dir_.WriteFile("00004711.15p", bytes);
    return pfad;
  }
  std::vector<RB6Satz> Zaehlerdatei() const {
    return Reihe(DateiBytes(platform::fs::ResolvePath(RB6_DateiName(DBPath, 4711, 1))));
  }

  platform::fs::TempFolder dir_;
  platform::ui::FlexGridModel raster_;
};

TEST_F(QuarterHoursToRb6Test, AWrappedRingIsWalkedThroughSlotZeroUpToTheNewestSlot) {
  const std::string pfad = VollerRing(10, 100);  // Back 613
  int32_t von = 0, bis = 0;
  const int32_t n = ViertelstundenDateiNachRB6(raster_, nullptr, 4711, pfad, "", 1, von, bis, 0);
  // Slots 613 .. 959 and 0 .. 99: 447 samples; slot 100 stays for the next conversion.
  EXPECT_EQ(n, 447);
  // The newest sample, slot 100 with age 959, is written back as the end even though it is not
  // converted.
  EXPECT_EQ(bis, T0 + 900 * 960);
  const auto reihe = Zaehlerdatei();
  ASSERT_EQ(reihe.size(), 448u);
  // Slot 613 has age 512 and so Tm T0 + 900 × 513. The zero row sits one quarter hour before it,
  // and each of the 447 samples adds 1 to the total.
  EXPECT_EQ(reihe.front(), (RB6Satz{T0 + 900 * 512, 0.0}));
  EXPECT_EQ(reihe.back(), (RB6Satz{T0 + 900 * 959, 447.0}));
}

TEST_F(QuarterHoursToRb6Test, RefusesCounterFilesTheOtherPathAndMissingFiles) {
  const std::string pfad = VollerRing(1, 10);
  int32_t von = 0, bis = 0;
  EXPECT_EQ(ViertelstundenDateiNachRB6(raster_, nullptr, 4711, pfad, pfad, 1, von, bis, 0), -1);
  dir_.WriteFile("x.ORVO", DateiBytes(pfad));
  EXPECT_EQ(ViertelstundenDateiNachRB6(raster_, nullptr, 4711, dir_ / "x.ORVO", "", 1, von, bis, 0),
            -1);
  EXPECT_EQ(
      ViertelstundenDateiNachRB6(raster_, nullptr, 4711, dir_ / "fehlt.15p", "", 1, von, bis, 0),
      -1);
  // None of the refused calls may create the counter file.
  EXPECT_FALSE(fs::exists(platform::fs::ResolvePath(RB6_DateiName(DBPath, 4711, 1))));
}

TEST_F(QuarterHoursToRb6Test, MandantTexts) {
  struct Fall {
    const char* mandant;
    int32_t ersterTm;
  };
  // Only Mandant 1550 cuts times to the minute; an empty Mandant converts like any other.
  for (const Fall& f : {Fall{"1550", T0 + 900}, Fall{"", T0 + 930}, Fall{"abc", T0 + 930}}) {
    MandantNr = f.mandant;
    const std::string pfad = dir_ / "00004711.15p";
    fs::remove(pfad);
    RB_15pDateiAnlegenMitPfad(pfad, T0, 1, 0);
    std::string bytes = DateiBytes(pfad);
    testing::SlotSetzen(bytes, 1, T0 + 930, 900, 5);
    testing::SlotSetzen(bytes, 2, T0 + 1800, 900, 5);
    testing::SlotSetzen(bytes, 3, T0 + 2700, 900, 5);
    Header15p h = testing::KopfAus(bytes);
    h.PosNeu = 3;
    h.Back = 1;
    testing::KopfSetzen(bytes, h);
    dir_.WriteFile("00004711.15p", bytes);
    int32_t von = T0, bis = 0;
    // Slots 1 and 2 are converted; slot 3 is PosNeu and is not read.
    EXPECT_EQ(ViertelstundenDateiNachRB6(raster_, nullptr, 4711, pfad, "", 1, von, bis, 0), 2)
        << f.mandant;
    const auto reihe = Zaehlerdatei();
    ASSERT_EQ(reihe.size(), 3u) << f.mandant;
    EXPECT_EQ(reihe[1].Tm, f.ersterTm) << f.mandant;
    // Removes the Z folder named for this case's Mandant (1550, else 0) before the next case.
    fs::remove_all(dir_ / ("Z" + std::string(f.mandant == std::string("1550") ? "1550" : "0")));
  }
}

TEST_F(QuarterHoursToRb6Test, LongSeriesGoInBlocksOf30000Rows) {
  // Slot s holds T0 + 900 × (s + 1), so after Back is set to 0 the oldest sample is in slot 0.
  const std::string pfad = VollerRing(313, 30047);  // 30048 slots, oldest in slot 0
  std::string bytes = DateiBytes(pfad);
  Header15p h = testing::KopfAus(bytes);
  h.Back = 0;
  testing::KopfSetzen(bytes, h);
  dir_.WriteFile("00004711.15p", bytes);
  // The range covers slots 45 .. 30045, which is 30001 samples: one full block of 30000 written
  // inside the walk and a last block of one row.
  int32_t von = T0 + 900 * 46, bis = 0;  // 30001 samples from slot 45 to slot 30045
  bis = T0 + 900 * 30046;
  EXPECT_EQ(ViertelstundenDateiNachRB6(raster_, nullptr, 4711, pfad, "", 1, von, bis, 0), 30001);
  const auto reihe = Zaehlerdatei();
  ASSERT_EQ(reihe.size(), 30002u);
  // The last row is the running total over all 30001 samples, each of value 1.
  EXPECT_EQ(reihe.back(), (RB6Satz{T0 + 900 * 30046, 30001.0}));
}

}  // namespace
}  // namespace orvo
