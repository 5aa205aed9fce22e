#include "orvomaster/virtualmeters/period_computation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/virtualmeters/list_computation.h"
#include "orvomaster/virtualmeters/state.h"
#include "orvomaster/virtualmeters/testing/vbz_basis.h"

namespace orvo {
namespace {

using testing::kT0;
using testing::VbzBasis;

// Part 101 (2.00 a quarter hour from kT0 + 900 to kT0 + 18000) and the virtual meter 201, whose
// 15-minute file starts at kT0 + 4500.
class PeriodComputationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Teil(101, std::vector<int32_t>(20, 200));
    basis_.Formelzaehler(1, 201, "VBZ1", "Z1*3", {101});
    RB_15pDateiAnlegenMitPfad(VbzBasis::P15(201), kT0 + 4500, 10, 0);
  }
  VbzAuftrag Auftrag(const std::string& teile = "101;") const {
    return {VbzBasis::P15(201), 201, "Z1*3", teile};
  }

  VbzBasis basis_;
  ScriptControl sc_;
};

TEST_F(PeriodComputationTest, SlotsFollowTheCutStartAndTheRoundedCount) {
  struct Fall {
    int32_t von, bis, vonDanach, slots;
  };
  // Anz halves to even: 450 s give 0 slots, 2250 s give 2, 2700 s give 3.
  const Fall faelle[] = {{kT0 + 4600, kT0 + 4500 + 2700, kT0 + 4500, 3},
                         {kT0 + 4500, kT0 + 4950, kT0 + 4500, 0},
                         {kT0 + 4500, kT0 + 6750, kT0 + 4500, 2}};
  for (const Fall& f : faelle) {
    EXPECT_EQ(VbzSlotAnzahl(f.vonDanach, f.bis), f.slots);
    int32_t von = f.von;
    WerteFeld anzeige;
    EXPECT_EQ(VBZ_PeakBerechnen(Auftrag(), von, f.bis, sc_, &anzeige), std::nullopt);
    EXPECT_EQ(von, f.vonDanach);
    EXPECT_EQ(anzeige.LetzteZeile(), f.slots == 0 ? -1 : f.slots);
  }
  // Written: the base slot is not later than the file's newest time.
  EXPECT_EQ(VbzBasis::Lesen(VbzBasis::P15(201)),
            (std::vector<std::pair<int64_t, double>>{
                {kT0 + 5400, 600}, {kT0 + 6300, 600}, {kT0 + 7200, 600}}));
}

TEST_F(PeriodComputationTest, AnEndBeforeTheStartIsLoggedAndWritesNothing) {
  int32_t von = kT0 + 9000;
  EXPECT_EQ(VBZ_PeakBerechnen(Auftrag(), von, kT0 + 4500, sc_), std::nullopt);
  EXPECT_NE(basis_.LogText().find("Fehler VBZ Peak berechnen : Anz < 0  ["), std::string::npos);
  EXPECT_TRUE(VbzBasis::Lesen(VbzBasis::P15(201)).empty());
}

TEST_F(PeriodComputationTest, APartWithoutDataEndsTheRowBeforeAnythingIsWritten) {
  int32_t von = kT0 + 4500;
  EXPECT_EQ(VBZ_PeakBerechnen(Auftrag("101;999;"), von, kT0 + 9000, sc_), kVbzKeineDaten);
  EXPECT_EQ(LetzterFehler, "Keine Daten für lznr 999");
  EXPECT_TRUE(VbzBasis::Lesen(VbzBasis::P15(201)).empty());
}

// The day display computes without writing and shows the stored values beside the results.
TEST_F(PeriodComputationTest, TheDayDisplayShowsResultsAndStoredValues) {
  int32_t von = kT0 + 4500;
  ASSERT_EQ(VBZ_PeakBerechnen(Auftrag(), von, kT0 + 4500 + 900 * 3, sc_), std::nullopt);
  const std::string vorher = VbzBasis::Bytes(VbzBasis::P15(201));
  WerteFeld daten;
  std::vector<double> ausDatei;
  // From the file's oldest sample on (a period before it cannot be read from the file).
  von = kT0 + 5400;
  EXPECT_EQ(
      VBZ_PeakBerechnenTagAnzeigen(Auftrag(), von, kT0 + 5400 + 900 * 3, sc_, daten, ausDatei),
      std::nullopt);
  ASSERT_EQ(daten.LetzteZeile(), 3);
  EXPECT_EQ(daten(0, 3), 6);
  EXPECT_EQ(daten(1, 3), 2);
  EXPECT_EQ(ausDatei, (std::vector<double>{0, 6, 6, 0}));  // slot 3 is not stored yet
  EXPECT_EQ(VbzBasis::Bytes(VbzBasis::P15(201)), vorher);
  von = kT0 + 4500;
  EXPECT_EQ(VBZ_PeakBerechnenTagAnzeigen(Auftrag("999;"), von, kT0 + 9000, sc_, daten, ausDatei),
            -2);
}

// A block the writer refuses ends the row with -7 and the writer's code.
TEST_F(PeriodComputationTest, ARefusedBlockEndsTheRowWithTheWritersCode) {
  const DateiSperre sperre(VbzBasis::Nativ(VbzBasis::P15(201)));
  int32_t von = kT0 + 4500;
  EXPECT_EQ(VBZ_PeakBerechnen(Auftrag(), von, kT0 + 9000, sc_), kVbzSchreibfehler);
  EXPECT_EQ(LetzterFehler.rfind("RB_15pWerteSchreiben rc=-1 ", 0), 0u) << LetzterFehler;
}

// A result that a 15-minute file cannot hold (hundredths in a Long) is a failing slot: it keeps
// 0 and its error goes to LetzterFehler; the other slots are written, none wrapped.
TEST_F(PeriodComputationTest, AResultBeyondWhatTheFileHoldsIsAFailingSlot) {
  basis_.Teil(102, {100, 200, 300, -300, 100});
  RB_15pDateiAnlegenMitPfad(VbzBasis::P15(202), kT0 + 900, 10, 0);
  int32_t von = kT0 + 900;
  LetzterFehler.clear();
  EXPECT_EQ(VBZ_PeakBerechnen({VbzBasis::P15(202), 202, "Z1 * 1E7", "102;"}, von, kT0 + 4500, sc_),
            std::nullopt);
  EXPECT_EQ(VbzBasis::Lesen(VbzBasis::P15(202)),
            (std::vector<std::pair<int64_t, double>>{
                {kT0 + 1800, 2E9}, {kT0 + 2700, 0}, {kT0 + 3600, 0}, {kT0 + 4500, 1E9}}));
  EXPECT_EQ(LetzterFehler.rfind("Überlauf: lznr 202 ", 0), 0u) << LetzterFehler;
}

// The computation writes where the row pointed when it was taken, whatever the selection says
// meanwhile.
TEST_F(PeriodComputationTest, AChangedSelectionDuringARunDoesNotDivertTheResults) {
  VbzListe liste{{"1", "201", "VBZ1", "", "Z1*3", "101;", "1", "", VbzArt::Formel}};
  VbzAuswahl auswahl;
  VbzEreignisseHook = [&] { auswahl.AktVBZDateiName = VbzBasis::P15(777); };
  VBZ_PeakBerechnenAlle(liste, auswahl, sc_);
  EXPECT_EQ(liste[0].farbe, VbzFarbe::Gruen);
  EXPECT_EQ(VbzBasis::Lesen(VbzBasis::P15(201)).size(), 15u);
  EXPECT_FALSE(VbzBasis::Vorhanden(VbzBasis::P15(777)));
}

}  // namespace
}  // namespace orvo
