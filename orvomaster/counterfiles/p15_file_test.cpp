/*
 * Checks 15-minute file creation, header reading and header writing against fixture bytes in a
 * temporary folder. DatenPath points at the folder and DBPath at its DB001 subfolder, with the
 * foundation state reset before and after each test. One test stops creation after every possible
 * file operation in turn and accepts only no file or the whole fixture. A free-standing test
 * traces the reflection of Back after writing.
 */
#include "orvomaster/counterfiles/p15_file.h"

#include <gtest/gtest.h>

#include <filesystem>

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

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

class P15FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    MandantNr = "001";
    DatenPath = dir_.path() + "/";
    DBPath = dir_.path() + "/DB001/";
    fs::create_directories(dir_ / "DB001");
  }
  void TearDown() override { ResetFoundationState(); }

  platform::fs::TempFolder dir_;
};

TEST_F(P15FileTest, NewFilesMatchTheFixtures) {
  // A negative station has no folder; its file goes straight under DBPath.
  EXPECT_EQ(RB_15pDateiAnlegen(-1, 4711, 0, T0, 1, 0), platform::vb::Variant(int32_t{0}));
  EXPECT_EQ(DateiBytes(dir_ / "DB001/00004711.15p"), FixtureBytes("p15_1tag.15p"));
  // Station folders are made on demand.
  EXPECT_EQ(RB_15pDateiAnlegen(2519, 3, 60, T0, 2, 0), platform::vb::Variant(int32_t{0}));
  EXPECT_EQ(DateiBytes(dir_ / "S2519/z03a0060.dat"), FixtureBytes("p15_60min_2tage.dat"));
  // Seven minutes a day gives 206 slots (1440 / 7 rounded).
  EXPECT_EQ(RB_15pDateiAnlegen(2519, 3, 7, T0, 1, 0), platform::vb::Variant(int32_t{0}));
  EXPECT_EQ(DateiBytes(dir_ / "S2519/z03a0007.dat"), FixtureBytes("p15_7min_1tag.dat"));
  // Interval 0 with three values gives the same bytes as the station-less call above.
  EXPECT_EQ(RB_15pDateiAnlegenMitPfad(dir_ / "DB001/x.15p", T0, 1, 0),
            platform::vb::Variant(int32_t{0}));
  EXPECT_EQ(DateiBytes(dir_ / "DB001/x.15p"), FixtureBytes("p15_1tag.15p"));
}

TEST_F(P15FileTest, CreationRefusesExistingDataNoDaysAndMissingFolders) {
  dir_.WriteFile("DB001/00004711.15p", "daten");
  EXPECT_EQ(RB_15pDateiAnlegen(-1, 4711, 0, T0, 1, 0), platform::vb::Variant(int32_t{-5}));
  EXPECT_EQ(DateiBytes(dir_ / "DB001/00004711.15p"), "daten");
  // Zero days returns an empty Variant before any path is used.
  EXPECT_TRUE(RB_15pDateiAnlegen(-1, 4712, 0, T0, 0, 0).IsEmpty());
  EXPECT_FALSE(fs::exists(dir_ / "DB001/00004712.15p"));
  // A station folder whose parent is missing cannot be made.
  DatenPath = dir_.path() + "/fehlt/";
  // MkDir makes one level only, so S2519 under the missing "fehlt" folder cannot be made.
  EXPECT_EQ(RB_15pDateiAnlegen(2519, 3, 0, T0, 1, 0), platform::vb::Variant(int32_t{-1}));
  EXPECT_FALSE(fs::exists(dir_ / "fehlt"));
}

TEST_F(P15FileTest, CreationStoppedAnywhereLeavesNoFileOrTheWholeFile) {
  const std::string fertig = FixtureBytes("p15_1tag.15p");
  // `erlaubt` is the number of file operations the seam lets through. The loop ends with the first
  // count that lets creation finish unstopped.
  for (int erlaubt = 0;; ++erlaubt) {
    fs::remove(dir_ / "DB001/00004711.15p");
    bool gestoppt = false;
    {
      testing::StoppingSeam stopp(erlaubt);
      RB_15pDateiAnlegen(-1, 4711, 0, T0, 1, 0);
      gestoppt = stopp.gestoppt();
    }
    const std::string bytes = DateiBytes(dir_ / "DB001/00004711.15p");
    EXPECT_TRUE(bytes.empty() || bytes == fertig) << "stopped after " << erlaubt;
    if (!gestoppt) break;
  }
}

TEST_F(P15FileTest, HeaderReadersGiveNewestAndOldest) {
  Header15p header;
  int32_t neu = -1, alt = -1;
  // A fresh file: both times are the creation time.
  dir_.WriteFile("a.15p", FixtureBytes("p15_1tag.15p"));
  // The fixture's ring is empty, so both times fall back to the creation time in the header.
  EXPECT_EQ(RB_15pHeaderLesen(dir_ / "a.15p", header, neu, alt), 0);
  EXPECT_EQ(neu, T0);
  EXPECT_EQ(alt, T0);
  // After four samples in slots 1 to 4.
  dir_.WriteFile("b.15p", FixtureBytes("00004711.15p"));
  EXPECT_EQ(RB_15pHeaderLesen(dir_ / "b.15p", header, neu, alt), 0);
  EXPECT_EQ(neu, T0 + 3600);
  // The oldest comes from slot 1 through the first-slots fallback, because neither the slot Back
  // names nor slot 0 holds a time.
  EXPECT_EQ(alt, T0 + 900);
  RecordFile datei;
  datei.Open(dir_ / "b.15p", false);
  neu = alt = -1;
  // The same file through the open-file reader: no lock, newest from PosNeu, oldest two slots past
  // it.
  EXPECT_EQ(RB_15pHeaderUndWerteLesen(datei, header, neu, alt), 0);
  EXPECT_EQ(neu, T0 + 3600);
  EXPECT_EQ(alt, T0 + 900);
  EXPECT_EQ(header.AnzWerte, 960);
}

TEST_F(P15FileTest, HeaderOfAMissingOrEmptyFileLeavesNoFile) {
  Header15p header;
  int32_t neu = 0, alt = 0;
  EXPECT_EQ(RB_15pHeaderLesen(dir_ / "fehlt.15p", header, neu, alt), -1);
  EXPECT_EQ(LetzterFehler, "Datei existiert nicht!");
  EXPECT_FALSE(fs::exists(dir_ / "fehlt.15p"));
  dir_.WriteFile("leer.15p", "");
  EXPECT_EQ(RB_15pHeaderLesen(dir_ / "leer.15p", header, neu, alt), -1);
  EXPECT_FALSE(fs::exists(dir_ / "leer.15p"));
  EXPECT_EQ(RB_15pHeaderLesen("", header, neu, alt), -1);
}

TEST_F(P15FileTest, HeaderWriterSetsTheGivenFields) {
  dir_.WriteFile("a.15p", FixtureBytes("p15_1tag.15p"));
  // The fields are stored as given. BytesProWert 3 x 4 = 12, and Stunde 1 comes from T0 + 3600.
  EXPECT_EQ(RB_15pHeaderSchreiben(dir_ / "a.15p", T0 + 3600, 96, 4, 517, 0, 3, 1030), 0);
  const Header15p h = testing::KopfAus(DateiBytes(dir_ / "a.15p"));
  EXPECT_EQ(h.PosNeu, 4);
  EXPECT_EQ(h.Back, 517);
  EXPECT_EQ(h.Stunde, 1);
  EXPECT_EQ(h.LetzterWert, 1030);
  EXPECT_EQ(h.BytesProWert, 12);
  // A missing file makes the open for writing fail, giving -2.
  EXPECT_EQ(RB_15pHeaderSchreiben(dir_ / "fehlt.15p", T0, 96, 0, 0, 0, 3, 0), -2);
}

TEST(P15BackTest, ReflectedAtTheEndAndAtLeastOne) {
  // Back is PosNeu + 513, reflected at AnzWerte and at least 1. 900 + 513 = 1413 gives 2000 - 1413
  // = 587, and 0 + 513 = 513 gives 192 - 513 = -321, raised to 1.
  EXPECT_EQ(BackNachSchreiben(900, 1000), 587);
  EXPECT_EQ(BackNachSchreiben(10, 1000), 523);
  EXPECT_EQ(BackNachSchreiben(4, 960), 517);
  EXPECT_EQ(BackNachSchreiben(0, 96), 1);
}

}  // namespace
}  // namespace orvo
