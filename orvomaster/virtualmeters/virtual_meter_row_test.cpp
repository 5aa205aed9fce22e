/*
 * Tests the two-step row selection against a test basis: the needed period when one part is out of
 * service, and the early end when a part in service has no file.
 */
#include "orvomaster/virtualmeters/virtual_meter_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/virtualmeters/testing/vbz_basis.h"

namespace orvo {
namespace {

using testing::kT0;
using testing::VbzBasis;

constexpr int32_t kStunde = 3600;

// Takes the list row of formula meter 201 over `teile` and derives its periods.
std::optional<int32_t> Ableiten(const std::vector<int32_t>& teile, VbzAuswahl& auswahl) {
  std::string liste;
  for (int32_t t : teile) liste += std::to_string(t) + ";";
  // The aggregate follows VbzListenZeile's member order: VBZLNr "1", LZNR "201", number, name,
  // formula, part list, mark, DName and kind.
  VbzListenZeile zeile{"1", "201", "VBZ1", "", "Z1", liste, "1", "", VbzArt::Formel};
  std::string formel, lznrtxt;
  int32_t lznr = 0;
  VBZ_In_GridEintragen(zeile, auswahl, formel, lznr, lznrtxt);
  // The derivation starts from the file name that the first step stored.
  std::string name = auswahl.AktVBZDateiName;
  return VerfuegbarePeakzeitraeumeEintragen(name, auswahl, lznr);
}

// First times 10:00, 11:00, 12:00 and last times 18:00, 17:00, 19:00 (after kT0), the second
// part out of service: needed from 13:00 until 18:00.
TEST(VirtualMeterRowTest, TheNeededPeriodSkipsTheEndOfAPartOutOfService) {
  VbzBasis basis;
  const auto reihe = [](int32_t von, int32_t bis) {
    // (bis - von) x 4 + 1 quarter-hour samples span hour von to hour bis inclusive.
    return std::vector<int32_t>(static_cast<size_t>((bis - von) * 4 + 1), 100);
  };
  // With versatz von x 4 - 1, sample i (counted from 1) lies at kT0 + 900 x (i + von x 4 - 1). For
  // 101, 33 samples with versatz 39 run from kT0 + 36000 (10:00) to kT0 + 64800 (18:00).
  basis.Teil(101, reihe(10, 18), "virtuell", 10, 10 * 4 - 1);
  basis.Teil(102, reihe(11, 17), "Ausgebaut", 10, 11 * 4 - 1);
  basis.Teil(103, reihe(12, 19), "virtuell", 10, 12 * 4 - 1);
  basis.Formelzaehler(1, 201, "VBZ1", "Z1", {101, 102, 103});
  VbzAuswahl auswahl;
  EXPECT_EQ(Ableiten({101, 102, 103}, auswahl), std::nullopt);
  // The start is the latest first time, 12:00, plus one hour. The end is the earlier end of the
  // parts in service, 18:00, since 102's 17:00 is skipped.
  EXPECT_EQ(auswahl.zeitraum.benoetigtVon, kT0 + 13 * kStunde);
  EXPECT_EQ(auswahl.zeitraum.benoetigtBis, kT0 + 18 * kStunde);
  ASSERT_EQ(auswahl.teile.size(), 3u);
  EXPECT_EQ(auswahl.teile[1].DatenQuelle, "Ausgebaut");
  EXPECT_EQ(auswahl.teile[1].bis, kT0 + 17 * kStunde);
  // The virtual meter had no file: a new one starts at the needed start.
  EXPECT_EQ(auswahl.AktVBZDateiName, VbzBasis::P15(201));
  EXPECT_TRUE(VbzBasis::Vorhanden(VbzBasis::P15(201)));
  // The new file's period is not read back in the same call.
  EXPECT_FALSE(auswahl.zeitraum.vorhandenBis.has_value());
  EXPECT_EQ(ZeitraumText(auswahl.zeitraum.benoetigtVon), "Mo  01.01.2024  13:00:00");
}

TEST(VirtualMeterRowTest, APartInServiceWithoutFileEndsTheDerivation) {
  VbzBasis basis;
  basis.Teil(101, std::vector<int32_t>(20, 100));
  basis.Basis(
      {"INSERT INTO zaehler (LZNR, ZNR, ZQUELLE, STUFE) VALUES (102, 'P102', 'virtuell', 0)"});
  basis.Formelzaehler(1, 201, "VBZ1", "Z1", {102, 101});
  VbzAuswahl auswahl;
  // 102 is the first part, so -2 comes before 101 is read: teile[1] keeps mitZeiten false and no
  // file for 201 is created.
  EXPECT_EQ(Ableiten({102, 101}, auswahl), -2);
  EXPECT_FALSE(auswahl.zeitraum.benoetigtVon.has_value());
  EXPECT_FALSE(auswahl.teile[1].mitZeiten);
  EXPECT_FALSE(VbzBasis::Vorhanden(VbzBasis::P15(201)));
}

}  // namespace
}  // namespace orvo
