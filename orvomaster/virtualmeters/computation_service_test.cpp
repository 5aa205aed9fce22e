#include "orvomaster/virtualmeters/computation_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/counterfiles/testing/rb6_grid.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/virtualmeters/state.h"
#include "orvomaster/virtualmeters/testing/vbz_basis.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using testing::kT0;
using Proben = std::vector<std::pair<int64_t, double>>;

// Parts 101 (2.00 a quarter hour), 102 (3.00), 103 (4.00, 0 at kT0 + 9000), 104 (1.00, out of
// service after kT0 + 9000) and 105 (1.00, in a record file), each from kT0 + 900: every virtual
// meter is needed from kT0 + 4500 (an hour after the latest first time) to kT0 + 18000, 15 slots
// after the base slot.
class ComputationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis(
        {"DELETE FROM tagrp", "DELETE FROM ta", "DELETE FROM tazuordnung",
         "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (3, 'Strom', 5)",
         "INSERT INTO ta (TA_NR, TA_NAME, TA_GRPNR, Ta_Reihenfolge) VALUES (1, 'HT', 3, 1)",
         "INSERT INTO tazuordnung (zlznr, zta) VALUES (206, 1)"});
    std::vector<int32_t> p103(20, 400);
    p103[9] = 0;
    basis_.Teil(101, std::vector<int32_t>(20, 200));
    basis_.Teil(102, std::vector<int32_t>(20, 300));
    basis_.Teil(103, p103);
    basis_.Teil(104, std::vector<int32_t>(10, 100), "Ausgebaut");
    // Part 105, an M-Bus meter: its record file holds the reading i at kT0 + 900 x i (i = 1 .. 20).
    basis_.Basis(
        {"INSERT INTO zaehler (LZNR, ZNR, ZQUELLE, STUFE, FAKTOR, IMPULSE, MBIndex, "
         "TaGemessen) VALUES (105, 'P105', 'M-Bus', 0, 1, 1, 1, 1)"});
    std::vector<std::pair<std::string, std::string>> zeilen;
    for (int32_t i = 1; i <= 20; ++i) {
      int32_t tm = kT0 + 900 * i;
      zeilen.emplace_back(platform::vb::CStr(TmToDate(tm)), std::to_string(i));
    }
    platform::ui::FlexGridModel raster;
    testing::RasterFuellen(raster, zeilen);
    std::string pfad;
    double faktor = 1;
    ASSERT_EQ(
        RB6_WerteSchreiben(DBPath, 105, raster, 1, nullptr, true, pfad, 1, 1, faktor, false, true),
        0);
    basis_.Formelzaehler(1, 201, "VBZ1", "Z1xZ2\xC3\xB7 4", {101, 102});
    basis_.Formelzaehler(2, 202, "VBZrest", "Z1+Z2", {101, 102});
    basis_.Formelzaehler(3, 203, "VBZ3", "Z1 + Max(Z2)", {101, 102});
    basis_.Formelzaehler(4, 204, "VBZ4", "Z1/Z2", {101, 103});
    basis_.Formelzaehler(5, 205, "VBZ5", "Z1", {101});
    basis_.Formelzaehler(6, 206, "VBZ6", "Z1+Z2", {101, 102}, "VBZ");
    basis_.Formelzaehler(7, 207, "VBZ7", "Z1*10+Z2", {105, 101});
    basis_.SummeRest(301, "summe", 2, {{101, 1}, {102, 1}});
    basis_.SummeRest(302, "rest", 1, {{101, -1}, {102, 1}, {104, -1}});
    basis_.SummeRest(303, "rest", 1, {{101, -1}, {102, -1}});
    // The damaged file of 205: not even a whole header.
    std::ofstream(testing::VbzBasis::Nativ(testing::VbzBasis::P15(205)), std::ios::binary)
        << "kaputt";
  }

  // The 15 slots after the base slot with the value of slot s (hundredths).
  template <typename F>
  static Proben Slots(F wert) {
    Proben p;
    for (int s = 1; s <= 15; ++s) p.emplace_back(kT0 + 4500 + 900 * s, wert(s));
    return p;
  }
  static Proben Lesen(const std::string& pfad) { return testing::VbzBasis::Lesen(pfad); }
  static std::string P15(int32_t lznr) { return testing::VbzBasis::P15(lznr); }

  std::map<std::string, std::string> Ausgaben() const {
    std::map<std::string, std::string> a;
    for (int32_t lznr : {201, 202, 204, 205, 207, 301, 302, 303}) a[P15(lznr)] = Bytes(P15(lznr));
    for (int32_t tarif : {1, 5}) {
      a[RB6_DateiName(DBPath, 206, tarif)] = Bytes(RB6_DateiName(DBPath, 206, tarif));
    }
    return a;
  }
  static std::string Bytes(const std::string& pfad) { return testing::VbzBasis::Bytes(pfad); }

  testing::VbzBasis basis_;
};

TEST_F(ComputationServiceTest, OneCallWritesEveryVirtualMeterAndASecondChangesNothing) {
  const VbzLauf lauf = VirtuelleZaehlerBerechnen();
  EXPECT_FALSE(lauf.belegt);
  EXPECT_EQ(lauf.durchlaeufe, 1);
  EXPECT_EQ(lauf.berechnet, 8);
  EXPECT_EQ(lauf.abgelehnt, 2);  // the formula that does not compile, the damaged file
  EXPECT_EQ(lauf.markiert, 0);

  EXPECT_EQ(Lesen(P15(201)), Slots([](int) { return 150; }));  // 2 x 3 / 4
  EXPECT_EQ(Lesen(P15(202)), Slots([](int) { return 500; }));  // "rest" in a formula meter
  EXPECT_EQ(Lesen(P15(204)), Slots([](int s) { return s == 5 ? 0 : 50; }));  // 2 / 0 keeps 0
  EXPECT_EQ(Lesen(P15(207)), Slots([](int) { return 1200; }));  // 1 a quarter hour x 10 + 2
  EXPECT_EQ(Lesen(P15(301)), Slots([](int) { return 500; }));
  // Z1-Z2-Z3 over 102;101;104: the removed part counts 0 after its last sample.
  EXPECT_EQ(Lesen(P15(302)), Slots([](int s) { return s <= 5 ? 0 : 100; }));
  EXPECT_EQ(Lesen(P15(303)), Slots([](int) { return -500; }));  // -Z1-Z2
  EXPECT_FALSE(testing::VbzBasis::Vorhanden(P15(203)));
  EXPECT_EQ(Bytes(P15(205)), "kaputt");
  // The record files of the base tariff 5 and the tariff 1: increments of 5.00 from the base
  // slot on, the slot at the end left for the next run.
  Proben rb6{{kT0 + 3600, 0}};
  for (int s = 0; s <= 14; ++s) rb6.emplace_back(kT0 + 4500 + 900 * s, 5.0 * s);
  EXPECT_EQ(Lesen(RB6_DateiName(DBPath, 206, 5)), rb6);
  EXPECT_EQ(Lesen(RB6_DateiName(DBPath, 206, 1)), rb6);

  const auto vorher = Ausgaben();
  const VbzLauf zweiter = VirtuelleZaehlerBerechnen();
  EXPECT_EQ(zweiter.abgelehnt, 2);
  EXPECT_EQ(Ausgaben(), vorher);
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

using testing::kT0;

TEST(ComputationServiceBacklogTest, ABacklogOf12000SlotsAdvances10000AndStaysMarked) {
  testing::VbzBasis basis;
  basis.Teil(111, std::vector<int32_t>(12005, 100), "virtuell", 130);
  basis.Formelzaehler(1, 211, "VBZ11", "Z1*2", {111});
  const VbzLauf lauf = VirtuelleZaehlerBerechnen();
  EXPECT_EQ(lauf.durchlaeufe, 2);
  EXPECT_EQ(lauf.markiert, 1);
  EXPECT_EQ(lauf.berechnet, 1);
  const auto proben = testing::VbzBasis::Lesen(testing::VbzBasis::P15(211));
  ASSERT_EQ(proben.size(), 10000u);
  EXPECT_EQ(proben.front(), std::make_pair(int64_t{kT0 + 5400}, 200.0));
  EXPECT_EQ(proben.back(), std::make_pair(int64_t{kT0 + 4500 + 900 * 10000}, 200.0));
}

// Three formula meters; the test steps in where the computation yields.
class ComputationServiceEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Teil(101, std::vector<int32_t>(20, 200));
    for (int32_t i = 1; i <= 3; ++i) {
      basis_.Formelzaehler(i, 200 + i, "VBZ" + std::to_string(i), "Z1", {101});
    }
  }
  testing::VbzBasis basis_;
};

TEST_F(ComputationServiceEventsTest, ACancelStopsAfterTheCurrentRow) {
  VbzEreignisseHook = [] { AlleBerechnenAbbrechen = 1; };
  const VbzLauf lauf = VirtuelleZaehlerBerechnen();
  EXPECT_EQ(lauf.durchlaeufe, 1);
  EXPECT_EQ(lauf.berechnet, 1);
  EXPECT_EQ(lauf.markiert, 2);
  EXPECT_EQ(testing::VbzBasis::Lesen(testing::VbzBasis::P15(201)).size(), 15u);
  EXPECT_FALSE(testing::VbzBasis::Vorhanden(testing::VbzBasis::P15(202)));
  // The next run clears the request and computes the rest.
  VbzEreignisseHook = [] {};
  EXPECT_EQ(VirtuelleZaehlerBerechnen().markiert, 0);
  EXPECT_EQ(testing::VbzBasis::Lesen(testing::VbzBasis::P15(203)).size(), 15u);
}

TEST_F(ComputationServiceEventsTest, ACallDuringAComputationReturnsAtOnce) {
  std::vector<VbzLauf> innere;
  VbzEreignisseHook = [&] {
    if (innere.empty()) innere.push_back(VirtuelleZaehlerBerechnen());
  };
  const VbzLauf lauf = VirtuelleZaehlerBerechnen();
  ASSERT_EQ(innere.size(), 1u);
  EXPECT_TRUE(innere[0].belegt);
  EXPECT_EQ(innere[0].durchlaeufe, 0);
  EXPECT_FALSE(lauf.belegt);
  EXPECT_EQ(lauf.berechnet, 3);
  EXPECT_FALSE(VbzBerechnungBelegt);
  EXPECT_FALSE(VirtuelleZaehlerBerechnen().belegt);
}

}  // namespace
}  // namespace orvo
