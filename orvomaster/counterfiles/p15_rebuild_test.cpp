/*
 * Exercises the operations that rebuild a 15-minute series: copying samples into another file with
 * or without filling gaps, resetting a series to a cut time beside a ".sav" backup, resizing its
 * ring, and exporting it as text. The fixture builds each input either by creating a series and
 * patching its bytes (Reihe) or by writing a bare header and slots (Ring). It then reads back
 * slots 0 through PosNeu for comparison. Foundation state is reset around each test, and DBPath
 * points into the temporary folder. One test stops the rebuild at every step and requires the data
 * file to be either untouched or complete.
 */
#include "orvomaster/counterfiles/p15_rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/p15_copy.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/counterfiles/testing/stopping_seam.h"
#include "orvomaster/foundation/state.h"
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
// One quarter hour in seconds: the step between samples and the Laenge every sample carries.
constexpr int32_t Q = 900;

class P15RebuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    // Anything the code under test places under DBPath lands in the per-test temporary folder and
    // disappears with it.
    DBPath = dir_.path() + "/";
  }
  void TearDown() override { ResetFoundationState(); }

  // A series of `tage` days with samples (Tm, 900, value) from slot 1 on; PosNeu at the last.
  std::string Reihe(const std::string& name, int32_t tage, const std::vector<Slot>& proben) {
    const std::string pfad = dir_ / name;
    // Removed first so each call starts from a freshly created series, also when a test reuses the
    // name.
    fs::remove(pfad);
    RB_15pDateiAnlegenMitPfad(pfad, T0, tage, 0);
    std::string bytes = DateiBytes(pfad);
    for (size_t i = 0; i < proben.size(); ++i) {
      // Samples go into slots 1, 2, ..., so slot 0 keeps what creation left there.
      testing::SlotSetzen(bytes, 1 + i, proben[i][0], proben[i][1], proben[i][2]);
    }
    Header15p h = KopfAus(bytes);
    // With samples in slots 1..n the newest lies in slot n. Back is set as the writer sets it: for
    // 3 samples in a one-day ring of 96 slots, 3 + 513 = 516 exceeds 96, reflects to 192 - 516 =
    // -324, and is raised to 1.
    h.PosNeu = static_cast<int32_t>(proben.size());
    h.Back = BackNachSchreiben(h.PosNeu, h.AnzWerte);
    NeuesteZeitSetzen(h, proben.back()[0]);
    testing::KopfSetzen(bytes, h);
    dir_.WriteFile(name, bytes);
    return pfad;
  }
  // A ring of `slots` slots, built directly, with the samples from slot 1 on as Reihe does.
  std::string Ring(const std::string& name, int32_t slots, const std::vector<Slot>& proben) {
    Header15p h;
    h.AnzWerte = slots;
    h.BytesProWert = 12;
    h.PosNeu = static_cast<int32_t>(proben.size());
    h.Back = BackNachSchreiben(h.PosNeu, h.AnzWerte);
    NeuesteZeitSetzen(h, proben.back()[0]);
    // 64 header bytes plus 12 zero bytes per slot, so every slot not set below reads as Tm 0,
    // never written.
    std::string bytes(64 + static_cast<size_t>(slots) * 12, '\0');
    testing::KopfSetzen(bytes, h);
    for (size_t i = 0; i < proben.size(); ++i) {
      testing::SlotSetzen(bytes, 1 + i, proben[i][0], proben[i][1], proben[i][2]);
    }
    dir_.WriteFile(name, bytes);
    return dir_ / name;
  }
  std::vector<Slot> Slots(const std::string& pfad) {
    const std::string bytes = DateiBytes(pfad);
    std::vector<Slot> slots;
    // Slot 0 through PosNeu inclusive, so slot 0 takes part in every comparison.
    for (int32_t j = 0; j <= KopfAus(bytes).PosNeu; ++j) slots.push_back(SlotAus(bytes, j));
    return slots;
  }

  platform::fs::TempFolder dir_;
};

TEST_F(P15RebuildTest, CopyFillsMissingQuarterHoursAndKeepsTheNewestSample) {
  const std::string quelle =
      Reihe("q.15p", 1, {{T0 + Q, Q, 5}, {T0 + 4 * Q, Q, 6}, {T0 + 5 * Q, Q, 7}});
  for (bool fuellen : {true, false}) {
    const std::string ziel = Reihe("z.15p", 1, {{1, 0, 0}});
    fs::remove(ziel);
    // The target is recreated empty and one day long, so its slots hold only what the copy writes.
    RB_15pDateiAnlegenMitPfad(ziel, T0, 1, 0);
    int32_t von = 0, bis = 0;
    RB_15pWerteKopieren(quelle, ziel, von, bis, 0, fuellen);
    // von and bis report the Tm of the first and the last sample copied, the same with and without
    // filling.
    EXPECT_EQ(von, T0 + Q);
    EXPECT_EQ(bis, T0 + 5 * Q);
    // The copy starts at slot 0: five slots (PosNeu 4) with the two missing quarter hours 2Q and
    // 3Q filled with value 0, or the three source samples alone.
    const std::vector<Slot> erwartet =
        fuellen ? std::vector<Slot>{{T0 + Q, Q, 5},
                                    {T0 + 2 * Q, Q, 0},
                                    {T0 + 3 * Q, Q, 0},
                                    {T0 + 4 * Q, Q, 6},
                                    {T0 + 5 * Q, Q, 7}}
                : std::vector<Slot>{{T0 + Q, Q, 5}, {T0 + 4 * Q, Q, 6}, {T0 + 5 * Q, Q, 7}};
    EXPECT_EQ(Slots(ziel), erwartet) << fuellen;
  }
}

TEST_F(P15RebuildTest, AnOffGridSampleIsMarkedAndTheNextGapCountsFromItsTime) {
  const std::string quelle =
      Reihe("q.15p", 1, {{T0 + 1200, Q, 5}, {T0 + 4 * Q, Q, 6}, {T0 + 5 * Q, Q, 7}});
  const std::string ziel = dir_ / "z.15p";
  RB_15pDateiAnlegenMitPfad(ziel, T0, 1, 0);
  int32_t von = 0, bis = 0;
  RB_15pWerteKopieren(quelle, ziel, von, bis, 0, true);
  // The sample off the quarter-hour grid is stored with the negative Tm -400 instead of its time.
  // Filling resumes on the grid after 1200 s, so 2Q and 3Q are filled before 4Q.
  EXPECT_EQ(Slots(ziel), (std::vector<Slot>{{-400, Q, 5},
                                            {T0 + 2 * Q, Q, 0},
                                            {T0 + 3 * Q, Q, 0},
                                            {T0 + 4 * Q, Q, 6},
                                            {T0 + 5 * Q, Q, 7}}));
}

TEST_F(P15RebuildTest, ResetCutsBesideABackupAndNeverGrows) {
  std::string pfad = Reihe("00004711.15p", 10,
                           {{T0 + Q, Q, 1},
                            {T0 + 2 * Q, Q, 2},
                            {T0 + 4 * Q, Q, 4},
                            {T0 + 5 * Q, Q, 5},
                            {T0 + 6 * Q, Q, 6}});
  const std::string vorher = DateiBytes(pfad);
  int32_t tage = 20;
  // Cutting at 4Q keeps the samples up to and including 4Q and drops 5Q and 6Q. The call returns
  // Variant 0.
  EXPECT_EQ(RB_15pRuecksetzen(pfad, T0 + 4 * Q, tage), platform::vb::Variant(int32_t{0}));
  // The requested 20 days come back as the series' 10: a reset never enlarges the file.
  EXPECT_EQ(tage, 10);
  // The path now names the backup, which holds the unchanged original bytes.
  EXPECT_EQ(pfad, dir_ / "00004711.sav");
  EXPECT_EQ(DateiBytes(pfad), vorher);
  const std::string neu = dir_ / "00004711.15p";
  // 10 days of 96 quarter hours give 960 slots.
  EXPECT_EQ(KopfAus(DateiBytes(neu)).AnzWerte, 960);
  EXPECT_EQ(Slots(neu),
            (std::vector<Slot>{
                {T0 + Q, Q, 1}, {T0 + 2 * Q, Q, 2}, {T0 + 3 * Q, Q, 0}, {T0 + 4 * Q, Q, 4}}));
  // The newest time is now that of the cut, 4Q = 3600 s after T0, hence hour 1.
  EXPECT_EQ(KopfAus(DateiBytes(neu)).Stunde, 1);

  std::string spaeter = neu;
  const std::string jetzt = DateiBytes(neu);
  // A cut after the newest sample (9Q against 4Q) returns an empty Variant and leaves both the
  // file and the path as they were.
  EXPECT_TRUE(RB_15pRuecksetzen(spaeter, T0 + 9 * Q, tage).IsEmpty());
  EXPECT_EQ(DateiBytes(neu), jetzt);
  EXPECT_EQ(spaeter, neu);
}

TEST_F(P15RebuildTest, ResizeKeepsAtLeastTheRingAndTheNewestSample) {
  const std::vector<Slot> proben = {{T0 + Q, Q, 1}, {T0 + 2 * Q, Q, 2}, {T0 + 3 * Q, Q, 3}};
  const std::string pfad = Reihe("00004711.15p", 10, proben);
  int32_t tage = 5;
  // Asking for 5 days on a 10-day series keeps 10 days and 960 slots.
  RB_15pDateiGroesseAendern(pfad, tage, 0, T0, T0 + 3 * Q);
  EXPECT_EQ(tage, 10);
  EXPECT_EQ(KopfAus(DateiBytes(pfad)).AnzWerte, 960);
  EXPECT_EQ(Slots(pfad), proben);
  // The 10-day series is rebuilt before it is grown to 20 days (1920 slots), which leaves a ".sav"
  // backup.
  Reihe("00004711.15p", 10, proben);
  tage = 20;
  RB_15pDateiGroesseAendern(pfad, tage, 0, T0, T0 + 3 * Q);
  EXPECT_EQ(KopfAus(DateiBytes(pfad)).AnzWerte, 1920);
  EXPECT_EQ(Slots(pfad), proben);
  EXPECT_TRUE(fs::exists(dir_ / "00004711.sav"));
}

TEST_F(P15RebuildTest, ASecondRebuildKeepsTheSampleInSlotZero) {
  const std::vector<Slot> proben = {
      {T0 + Q, Q, 1}, {T0 + 2 * Q, Q, 2}, {T0 + 3 * Q, Q, 3}, {T0 + 4 * Q, Q, 4}};
  for (bool reset : {true, false}) {
    const std::string pfad = Reihe("00004711.15p", 1, proben);
    // The first rebuild puts the oldest sample into slot 0, the second one starts from there.
    for (int mal = 1; mal <= 2; ++mal) {
      std::string p = pfad;
      int32_t tage = 1;
      if (reset) {
        RB_15pRuecksetzen(p, T0 + 4 * Q, tage);
      } else {
        RB_15pDateiGroesseAendern(pfad, tage, 0, T0, T0 + 4 * Q);
      }
      // Both passes must leave the four samples in slots 0..3. A pass that began reading at slot 1
      // would lose the sample moved into slot 0.
      EXPECT_EQ(Slots(pfad), proben) << (reset ? "reset " : "resize ") << mal;
    }
  }
}

TEST_F(P15RebuildTest, RingsOfUnderADayKeepTheirSlotsWhenResetOrResized) {
  const std::vector<Slot> proben = {{T0 + Q, Q, 1}, {T0 + 2 * Q, Q, 2}};
  // 40 and 4 slots are both less than one day of 96 quarter hours.
  for (int32_t slots : {40, 4}) {
    for (bool reset : {true, false}) {
      const std::string pfad = Ring("00004711.15p", slots, proben);
      if (reset) {
        std::string p = pfad;
        int32_t tage = 1;
        EXPECT_EQ(RB_15pRuecksetzen(p, T0 + 2 * Q, tage), platform::vb::Variant(int32_t{0}));
      } else {
        // A day count of 0 on resize; the slot count must still stay that of the ring.
        int32_t tage = 0;
        RB_15pDateiGroesseAendern(pfad, tage, 0, T0, T0 + 2 * Q);
      }
      const std::string wie = std::to_string(slots) + (reset ? " reset" : " resize");
      const Header15p neu = KopfAus(DateiBytes(pfad));
      EXPECT_EQ(neu.AnzWerte, slots) << wie;
      // Back must stay a slot position of the ring, 1..AnzWerte. For 4 slots and PosNeu 2,
      // BackNachSchreiben reflects 515 to -507 and raises it to 1.
      EXPECT_GE(neu.Back, 1) << wie;
      EXPECT_LE(neu.Back, slots) << wie;
      EXPECT_EQ(Slots(pfad), proben) << wie;
      Header15p kopf;
      int32_t neuester = 0, aeltester = 0;
      // The header must still read cleanly (code 0), with the newest Tm that of the last sample.
      EXPECT_EQ(RB_15pHeaderLesen(pfad, kopf, neuester, aeltester), 0) << wie;
      EXPECT_EQ(neuester, T0 + 2 * Q) << wie;
    }
  }
}

TEST_F(P15RebuildTest, StoppedAnywhereTheDataFileIsAsBeforeOrAfter) {
  const std::vector<Slot> proben = {{T0 + Q, Q, 1}, {T0 + 3 * Q, Q, 3}, {T0 + 4 * Q, Q, 4}};
  const std::string pfad = Reihe("00004711.15p", 1, proben);
  const std::string vorher = DateiBytes(pfad);
  std::string kopie = pfad;
  int32_t tage = 1;
  // Unstopped reference runs first: these give the bytes a complete reset and a complete resize
  // produce.
  RB_15pRuecksetzen(kopie, T0 + 3 * Q, tage);
  const std::string nachReset = DateiBytes(pfad);
  // The original bytes are restored, so both references start from the same file.
  dir_.WriteFile("00004711.15p", vorher);
  tage = 2;
  RB_15pDateiGroesseAendern(pfad, tage, 0, T0, T0 + 4 * Q);
  const std::string nachResize = DateiBytes(pfad);
  for (int art = 0; art < 2; ++art) {
    // Each pass lets the seam allow one more step before it stops. The loop ends with the first
    // run that finishes unstopped.
    for (int erlaubt = 0;; ++erlaubt) {
      dir_.WriteFile("00004711.15p", vorher);
      bool gestoppt = false;
      {
        testing::StoppingSeam stopp(erlaubt);
        try {
          std::string p = pfad;
          int32_t t = art == 0 ? 1 : 2;
          if (art == 0) {
            RB_15pRuecksetzen(p, T0 + 3 * Q, t);
          } else {
            RB_15pDateiGroesseAendern(pfad, t, 0, T0, T0 + 4 * Q);
          }
        } catch (const platform::vb::VbError&) {
        }
        gestoppt = stopp.gestoppt();
      }
      const std::string bytes = DateiBytes(pfad);
      // A stopped rebuild must leave either the original bytes or exactly the complete result,
      // never a mixture.
      EXPECT_TRUE(bytes == vorher || bytes == (art == 0 ? nachReset : nachResize))
          << art << " stopped after " << erlaubt;
      if (!gestoppt) break;
    }
  }
}

TEST_F(P15RebuildTest, TextExportListsTheSlotsBeforeTheNewest) {
  const std::string pfad =
      Reihe("00004711.15p", 1, {{T0 + Q, Q, 250}, {T0 + 2 * Q, Q, 300}, {T0 + 96 * Q, Q, 7}});
  std::string text;
  int32_t von = 0, bis = 0;
  RB_15pDateiAlsTextExportieren(pfad, text, von, bis);
  // The text goes beside the series under the same name with ".txt", and that name is returned in
  // `text`.
  EXPECT_EQ(text, dir_ / "00004711.txt");
  // One line per slot before the newest, numbered from 1 as "n;time;value;length;". Slot 0, never
  // written, shows Tm 0 and zeros. The newest sample at 96Q is not listed, but its Tm comes back
  // in bis.
  EXPECT_EQ(DateiBytes(text),
            "1;01.01.1970;0;0;\r\n2;01.01.2024 00:15:00;250;900;\r\n"
            "3;01.01.2024 00:30:00;300;900;\r\n");
  EXPECT_EQ(bis, T0 + 96 * Q);

  const std::string leer = dir_ / "leer.dat";
  RB_15pDateiAnlegenMitPfad(leer, T0, 1, 0);
  RB_15pDateiAlsTextExportieren(leer, text, von, bis);
  // A series with nothing written still produces a text file, empty.
  EXPECT_EQ(DateiBytes(dir_ / "leer.txt"), "");
  EXPECT_TRUE(fs::exists(dir_ / "leer.txt"));

  dir_.WriteFile("ohne", DateiBytes(pfad));
  RB_15pDateiAlsTextExportieren(dir_ / "ohne", text, von, bis);
  // For a path without an extension no export name is formed: text comes back empty and the source
  // stays unchanged.
  EXPECT_EQ(text, "");
  EXPECT_EQ(DateiBytes(dir_ / "ohne"), DateiBytes(pfad));
}

}  // namespace
}  // namespace orvo
