/*
 * Drives RB_15pWerteSchreiben and RBwritepeakdatenArrayIER against series created in a temporary
 * folder. The cases cover byte-exact agreement with a fixture, wrapping to slot 0, differences of
 * counter readings, and negative values and Tm 0 entries. They also cover values beyond a Long
 * refusing the whole call, a stop at every step leaving only whole writes, and a device table
 * split into station files. DatenPath and DBPath both point into the folder.
 */
#include "orvomaster/counterfiles/p15_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/counterfiles/testing/stopping_seam.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::DateiBytes;
using testing::FixtureBytes;
using testing::KopfAus;
using testing::SlotAus;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

class P15WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    // DatenPath is the base that the device-table test passes as `basis`.
    DatenPath = dir_.path() + "/";
    DBPath = dir_.path() + "/";
  }
  void TearDown() override { ResetFoundationState(); }

  // A new 10-day series at `name`.
  std::string Neu(const std::string& name) {
    // Creation returns Variant 0 on success.
    EXPECT_EQ(RB_15pDateiAnlegenMitPfad(dir_ / name, T0, 10, 0), platform::vb::Variant(int32_t{0}));
    return dir_ / name;
  }

  platform::fs::TempFolder dir_;
};

TEST_F(P15WriterTest, FourSamplesMatchTheFixture) {
  const std::string pfad = Neu("00004711.15p");
  ASSERT_EQ(RB_15pWerteSchreiben(pfad,
                                 {{T0 + 900, 900, 250},
                                  {T0 + 1800, 900, 300},
                                  {T0 + 2700, 900, 450},
                                  {T0 + 3600, 900, 100}},
                                 false),
            0);
  EXPECT_EQ(DateiBytes(pfad), FixtureBytes("00004711.15p"));
  // Writing the same samples again writes nothing.
  ASSERT_EQ(RB_15pWerteSchreiben(pfad, {{T0 + 3600, 900, 999}}, false), 0);
  EXPECT_EQ(DateiBytes(pfad), FixtureBytes("00004711.15p"));
}

TEST_F(P15WriterTest, TheRingWrapsToSlotZero) {
  const std::string pfad = dir_ / "z.15p";
  std::string bytes = FixtureBytes("p15_1tag.15p");
  Header15p h = KopfAus(bytes);
  // The newest sample sits in slot 95, the last slot, so the next sample wraps to slot 0.
  h.PosNeu = 95;
  testing::KopfSetzen(bytes, h);
  testing::SlotSetzen(bytes, 95, T0, 900, 1);
  dir_.WriteFile("z.15p", bytes);
  ASSERT_EQ(RB_15pWerteSchreiben(pfad, {{T0 + 900, 900, 5}}, false), 0);
  const std::string nachher = DateiBytes(pfad);
  EXPECT_EQ(SlotAus(nachher, 0), (std::array<int32_t, 3>{T0 + 900, 900, 5}));
  EXPECT_EQ(KopfAus(nachher).PosNeu, 0);
  // BackNachSchreiben(0, 96): 513 reflects to 192 - 513 = -321, which is raised to 1.
  EXPECT_EQ(KopfAus(nachher).Back, 1);
}

TEST_F(P15WriterTest, DifferencesOfCounterReadings) {
  struct Fall {
    int32_t letzterWert;
    std::vector<Probe15p> proben;
    std::vector<int32_t> gespeichert;
    int32_t neuerLetzterWert;
  };
  // Rises from 1000: 1010 - 1000 = 10 and 1025 - 1010 = 15. 1020 is below 1025, so it stores 0.
  // 1030 - 1020 = 10, and 1030 becomes the last reading.
  const Fall faelle[] = {
      {1000,
       {{T0 + 900, 900, 1010},
        {T0 + 1800, 900, 1025},
        {T0 + 2700, 900, 1020},
        {T0 + 3600, 900, 1030}},
       {10, 15, 0, 10},
       1030},
      // A new file: the first sample seeds the last value.
      {0, {{T0 + 900, 900, 500}, {T0 + 1800, 900, 520}}, {0, 20}, 520},
      // A sample at the newest time seeds it without being written.
      {0, {{T0, 900, 480}, {T0 + 900, 900, 500}}, {20}, 500},
      // Fractional readings are rounded.
      {1000, {{T0 + 900, 900, 1010.6}}, {11}, 1011},
  };
  for (const Fall& f : faelle) {
    const std::string pfad = dir_ / "d.15p";
    fs::remove(pfad);
    // The last argument gives the new series its starting reading, which the first rise is
    // measured from.
    RB_15pDateiAnlegenMitPfad(pfad, T0, 1, f.letzterWert);
    ASSERT_EQ(RB_15pWerteSchreiben(pfad, f.proben, true), 0);
    const std::string bytes = DateiBytes(pfad);
    for (size_t i = 0; i < f.gespeichert.size(); ++i) {
      // New samples start at slot 1, the slot after PosNeu 0 of a new file.
      EXPECT_EQ(SlotAus(bytes, 1 + i)[2], f.gespeichert[i]) << f.letzterWert << " " << i;
    }
    EXPECT_EQ(KopfAus(bytes).LetzterWert, f.neuerLetzterWert);
  }
}

TEST_F(P15WriterTest, NegativeValuesOnlyInMeterFilesAndEmptyTimesEndTheArray) {
  const std::string zaehler = Neu("00004711.15p");
  fs::create_directories(dir_ / "S2519");
  const std::string station = Neu("S2519/z03a015p.dat");
  for (const std::string& pfad : {zaehler, station}) {
    // Index 0 (Tm 0) is skipped, index 1 is written, index 2 is skipped, and index 3 ends the
    // array, so index 4 is never written.
    ASSERT_EQ(RB_15pWerteSchreiben(
                  pfad, {{0, 0, 0}, {T0 + 900, 900, -5}, {0, 0, 0}, {0, 0, 0}, {T0 + 1800, 900, 7}},
                  false),
              0);
  }
  EXPECT_EQ(SlotAus(DateiBytes(zaehler), 1)[2], -5);
  // The station file's name lacks ".15p", so -5 is stored as 0.
  EXPECT_EQ(SlotAus(DateiBytes(station), 1)[2], 0);
  EXPECT_EQ(KopfAus(DateiBytes(station)).PosNeu, 1) << "index 3 with Tm 0 ends the array";
}

// A slot holds a Long: ±2147483647 are stored, a value beyond refuses the whole call with an
// overflow, and the file stays as it was.
TEST_F(P15WriterTest, AValueNoSlotHoldsRefusesTheCallAndChangesNothing) {
  const std::string pfad = Neu("00004711.15p");
  ASSERT_EQ(RB_15pWerteSchreiben(pfad, {{T0 + 900, 900, 2147483647}, {T0 + 1800, 900, -2147483647}},
                                 false),
            0);
  EXPECT_EQ(SlotAus(DateiBytes(pfad), 1)[2], 2147483647);
  EXPECT_EQ(SlotAus(DateiBytes(pfad), 2)[2], -2147483647);
  const std::string vorher = DateiBytes(pfad);
  struct Fall {
    std::vector<Probe15p> proben;
    bool differenzen;
  };
  // Every case overflows. 2147483647.5 rounds half to even to 2147483648. -2147483648 lies beyond
  // the symmetric bound. 1E300 is far beyond. With differences, the last reading is 0, so 100
  // yields 0 and 3E9 - 100 overflows. A valid earlier sample such as 250 is refused along with the
  // rest.
  const Fall faelle[] = {
      {{{T0 + 2700, 900, 250}, {T0 + 3600, 900, 2147483647.5}}, false},
      {{{T0 + 2700, 900, -2147483648.0}}, false},
      {{{T0 + 2700, 900, 1E300}}, false},
      // The rise over the last reading, and the reading itself for the header.
      {{{T0 + 2700, 900, 100}, {T0 + 3600, 900, 3E9}}, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.proben.back().Wert);
    LetzterFehler.clear();
    EXPECT_EQ(RB_15pWerteSchreiben(pfad, f.proben, f.differenzen), -1);
    // LetzterFehler must begin with the overflow text that Ganz raises.
    EXPECT_EQ(LetzterFehler.rfind("Überlauf", 0), 0u) << LetzterFehler;
    EXPECT_EQ(DateiBytes(pfad), vorher);
  }
}

TEST_F(P15WriterTest, StoppedAnywhereTheHeaderNamesOnlyWrittenSamples) {
  const std::string pfad = Neu("00004711.15p");
  const std::string vorher = DateiBytes(pfad);
  const std::vector<Probe15p> proben = {
      {T0 + 900, 900, 250}, {T0 + 1800, 900, 300}, {T0 + 2700, 900, 450}, {T0 + 3600, 900, 100}};
  // Each pass allows one more step before stopping, until a run completes unstopped.
  for (int erlaubt = 0;; ++erlaubt) {
    dir_.WriteFile("00004711.15p", vorher);
    bool gestoppt = false;
    {
      testing::StoppingSeam stopp(erlaubt);
      RB_15pWerteSchreiben(pfad, proben, false);
      gestoppt = stopp.gestoppt();
    }
    const std::string bytes = DateiBytes(pfad);
    const Header15p h = KopfAus(bytes);
    // A stopped write leaves either the header of the new file (PosNeu 0) or the complete fixture
    // bytes. The slots are flushed before the header, so the header never names an unwritten slot.
    EXPECT_TRUE(h.PosNeu == 0 || bytes == FixtureBytes("00004711.15p")) << erlaubt;
    if (!gestoppt) break;
  }
}

TEST_F(P15WriterTest, DeviceTableWritesActiveInputsIntoStationFiles) {
  fs::create_directories(dir_ / "S2519");
  Neu("S2519/z01a015p.dat");
  Neu("S2519/z02a015p.dat");
  const std::vector<std::vector<double>> tabelle = {
      {T0 + 900, 10, 20}, {0, 99, 99}, {T0 + 1800, -3, 30.4}};
  EXPECT_EQ(RBwritepeakdatenArrayIER(DatenPath, "S2519", tabelle, {0, 1, 0}, nullptr, false), 0);
  const std::string eins = DateiBytes(dir_ / "S2519/z01a015p.dat");
  // Row 0 gets length 0. Row 2's length is its Tm minus the skipped row 1's Tm of 0, hence T0 +
  // 1800.
  EXPECT_EQ(SlotAus(eins, 1), (std::array<int32_t, 3>{T0 + 900, 0, 10}));
  EXPECT_EQ(SlotAus(eins, 2), (std::array<int32_t, 3>{T0 + 1800, T0 + 1800, 0}));
  // aktiv[2] is 0, so input 2's file stays as created.
  EXPECT_EQ(KopfAus(DateiBytes(dir_ / "S2519/z02a015p.dat")).PosNeu, 0) << "inactive input";
  EXPECT_EQ(RBwritepeakdatenArrayIER(DatenPath, "S2519", tabelle, {0, 0, 1}, nullptr, false), 0);
  EXPECT_EQ(SlotAus(DateiBytes(dir_ / "S2519/z02a015p.dat"), 2)[2], 30);
}

}  // namespace
}  // namespace orvo
