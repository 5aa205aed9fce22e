/*
 * Drives VBZ_DatenArrayBerechnen and VbzFormelPruefen over small data arrays and reads the daily
 * log through the start folder. Every test starts and ends with ResetVirtualMeterState, and the
 * hook installed in SetUp counts the evaluator's yields.
 */
#include "orvomaster/virtualmeters/formula_evaluation.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/virtualmeters/state.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"

namespace orvo {
namespace {

// Counts occurrences of teil, overlapping ones included; the tests use it as the number of log
// lines carrying it.
int Zeilen(const std::string& text, const std::string& teil) {
  int n = 0;
  for (size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
  return n;
}

class FormulaEvaluationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetVirtualMeterState();
    VbzEreignisseHook = [this] { ++yields_; };
  }
  void TearDown() override { ResetVirtualMeterState(); }

  MandantStartFolder start_;
  ScriptControl sc_;
  int yields_ = 0;
};

TEST_F(FormulaEvaluationTest, EvaluatesSlotsFromOneAndNeverTheBaseSlot) {
  WerteFeld d(2, 3);
  for (int s = 0; s <= 3; ++s) {
    d(1, s) = 10 + s;
    d(2, s) = 2;
  }
  // The "x" after Z1 is read as * and "z2" as Z2: slot 1 gives 11*2-2 = 20, slot 3 gives 13*2-2 =
  // 24, with one yield for each of slots 1 .. 3.
  VBZ_DatenArrayBerechnen(sc_, d, "Z1xZ2-z2");
  EXPECT_EQ(d(0, 0), 0);
  EXPECT_EQ(d(0, 1), 20);
  EXPECT_EQ(d(0, 3), 24);
  EXPECT_EQ(yields_, 3);

  WerteFeld nurBasis(1, 0);
  nurBasis(1, 0) = 5;
  VBZ_DatenArrayBerechnen(sc_, nurBasis, "Z1");
  EXPECT_EQ(nurBasis(0, 0), 0);

  WerteFeld ohneTeile(0, 2);  // no part columns: the formula alone, once per slot
  // Z1 names no column here and counts 0, so each slot gets 1.
  VBZ_DatenArrayBerechnen(sc_, ohneTeile, "1+Z1");
  EXPECT_EQ(ohneTeile(0, 1), 1);
  EXPECT_EQ(ohneTeile(0, 2), 1);
}

// Z10 is the tenth part; Z01 and Z010 name no part and count 0.
TEST_F(FormulaEvaluationTest, PartTenIsZ10) {
  WerteFeld d(10, 1);
  d(1, 1) = 1;
  d(10, 1) = 1000;
  // Z1 holds 1 but is not named; Z01, Z010 and Z0 count 0, which leaves Z10's 1000.
  VBZ_DatenArrayBerechnen(sc_, d, "Z10+Z01+Z010+Z0");
  EXPECT_EQ(d(0, 1), 1000);
}

TEST_F(FormulaEvaluationTest, AFailingSlotKeepsZeroAndTheOthersAreComputed) {
  WerteFeld d(2, 3);
  for (int s = 1; s <= 3; ++s) d(1, s) = 6;
  d(2, 1) = 2;
  d(2, 3) = 3;  // slot 2 divides by 0
  // Slot 1 gives 6/2 = 3 and slot 3 gives 6/3 = 2, while slot 2's division by zero is caught.
  VBZ_DatenArrayBerechnen(sc_, d, "Z1/Z2");
  EXPECT_EQ(d(0, 1), 3);
  EXPECT_EQ(d(0, 2), 0);
  EXPECT_EQ(d(0, 3), 2);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(Zeilen(start_.Log(), "Fehler in VBZ_DatenArrayBerechnen"), 0);

  // With AdminLog set, the one failing slot adds exactly one log line.
  Kommandozeile = "-M005 AdminLog";
  VBZ_DatenArrayBerechnen(sc_, d, "Z1/Z2");
  EXPECT_EQ(Zeilen(start_.Log(), "Fehler in VBZ_DatenArrayBerechnen"), 1);
}

// A formula that does not compile evaluates no slot and is logged once, also without AdminLog.
TEST_F(FormulaEvaluationTest, AFormulaThatDoesNotCompileIsLoggedOnce) {
  WerteFeld d(1, 50);
  for (int s = 0; s <= 50; ++s) d(1, s) = 1;
  // "Shell" is no known word, so compiling fails before any of slots 0 .. 50 is touched.
  VBZ_DatenArrayBerechnen(sc_, d, "Z1 + Shell(1)");
  for (int s = 0; s <= 50; ++s) ASSERT_EQ(d(0, s), 0);
  EXPECT_EQ(LetzterFehler, "Unbekanntes Wort \"Shell\"");
  EXPECT_EQ(Zeilen(start_.Log(), "Fehler in VBZ_DatenArrayBerechnen : Unbekanntes Wort"), 1);

  // An empty formula fails with "Leere Formel" and is logged even without AdminLog.
  EXPECT_FALSE(VbzFormelPruefen(sc_, "", 4711));
  EXPECT_EQ(LetzterFehler, "Formel von lznr 4711 abgelehnt: Leere Formel");
  EXPECT_EQ(Zeilen(start_.Log(), "Fehler VBZ Formel : Formel von lznr 4711"), 1);
  EXPECT_TRUE(VbzFormelPruefen(sc_, "Z1", 4711));
}

}  // namespace
}  // namespace orvo
