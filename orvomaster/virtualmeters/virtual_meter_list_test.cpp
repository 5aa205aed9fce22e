/*
 * Checks the list built from a test basis that holds each kind of virtual meter, and the single
 * placeholder row left when the basis has none.
 */
#include "orvomaster/virtualmeters/virtual_meter_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/virtualmeters/testing/vbz_basis.h"

namespace orvo {
namespace {

// Columns 0, 1, 2, 4, 5 and 6 of each row, joined by "|".
std::vector<std::string> Zeilen(const VbzListe& liste) {
  std::vector<std::string> z;
  for (const VbzListenZeile& r : liste) {
    z.push_back(r.VBZLNr + "|" + r.LZNR + "|" + r.ZNummer + "|" + r.Formel + "|" + r.AlleZaehler +
                "|" + r.Markierung);
  }
  return z;
}

TEST(VirtualMeterListTest, EveryKindGetsItsColumns) {
  testing::VbzBasis basis;
  // The parts are given as 102 then 101 and must come back in Zeile order, "102;101;".
  basis.Formelzaehler(7, 207, "VBZ7", "Z1xZ2", {102, 101});
  basis.Formelzaehler(8, 208, "VBZrest", "Z1+Z2", {101, 102});
  basis.Formelzaehler(9, 209, "vbz9", "Z1", {101});  // lower case: no formula meter
  basis.SummeRest(301, "summe", 1, {{101, 1}, {102, 1}});
  // A sum meter without parts keeps an empty formula and part list, and its higher level sorts it
  // before 301.
  basis.SummeRest(305, "Summe", 2, {});
  // The parts sort by vz descending, so 102 (vz 1) becomes Z1 and the other two are subtracted.
  basis.SummeRest(302, "rest", 2, {{101, -1}, {102, 1}, {103, -1}});
  basis.SummeRest(303, "REST", 1, {{101, -1}, {102, -1}});
  // Only meter 207 gets a read-out time, so every other row shows the date of Tm 0.
  basis.Basis(
      {"UPDATE zaehler SET MB_LastRead = " + std::to_string(testing::kT0) + " WHERE LZNR = 207"});
  VbzListe liste;
  ListeInGrid(liste);
  const std::vector<std::string> erwartet = {
      "7|207|VBZ7 [01.01.2024]|Z1xZ2|102;101;|0",
      // Ordered by the number without regard to letter case, as Jet orders texts.
      "9|209|vbz9 [01.01.1970]|Z1||",
      "8|208|VBZrest [01.01.1970]|Z1+Z2|101;102;|0",
      "305|305|Summe [01.01.1970]|||",
      "301|301|summe [01.01.1970]|Z1+Z2|101;102;|",
      "302|302|rest [01.01.1970]|Z1-Z2-Z3|102;101;103;|",
      "303|303|REST [01.01.1970]|-Z1-Z2|101;102;|",
  };
  EXPECT_EQ(Zeilen(liste), erwartet);
  EXPECT_EQ(liste[0].art, VbzArt::Formel);
  // Row 3 is the first sum row and row 6 the last rest row.
  EXPECT_EQ(liste[3].art, VbzArt::Summe);
  EXPECT_EQ(liste[6].art, VbzArt::Rest);
}

TEST(VirtualMeterListTest, WithoutVirtualMetersOneEmptyRowRemains) {
  testing::VbzBasis basis;
  VbzListe liste;
  ListeInGrid(liste);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].VBZLNr, "");
  // The empty placeholder still gets a date suffix, taken from Tm 0.
  EXPECT_EQ(liste[0].ZNummer, " [01.01.1970]");
}

}  // namespace
}  // namespace orvo
