#include "orvomaster/database/basis_lookup.h"

#include <gtest/gtest.h>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// A basis database with two tariff groups: 1 (kWh, MWh, tariff 4) and 2 (m³, no tariff).
class BasisLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Execute(
        {"CREATE TABLE TAGRP (TAGRP_NR LONG, BasisEinheit TEXT(10), "
         "BasisEinheitLst TEXT(10), basistarif LONG)",
         "INSERT INTO TAGRP VALUES (1, 'kWh', 'MWh', 4)",
         "INSERT INTO TAGRP VALUES (2, 'm³', 'm³', Null)"});
  }

  DaoBasisFolder folder_;
};

TEST_F(BasisLookupTest, BasisEinheitByWhich) {
  EXPECT_EQ(GetBasisEinheit(Variant(1), Variant(0)), Variant("kWh"));
  EXPECT_EQ(GetBasisEinheit(Variant(1), Variant(1)), Variant("MWh"));
  EXPECT_EQ(GetBasisEinheit(Variant("2"), Variant(0)), Variant("m³"));
  // Any other choice reads nothing, not even a closed database.
  daoBasis.Close();
  EXPECT_EQ(GetBasisEinheit(Variant(1), Variant(2)), Variant());
}

TEST_F(BasisLookupTest, BasisTarifOrMinusOne) {
  EXPECT_EQ(GetBasisTarif(Variant(1)), Variant(4));
  EXPECT_EQ(GetBasisTarif(Variant(2)), Variant::Integer(-1));  // Null tariff
  EXPECT_EQ(GetBasisTarif(Variant(3)), Variant::Integer(-1));  // no such group
  // A group number cannot widen the search.
  EXPECT_EQ(GetBasisTarif(Variant("3 OR 1=1")), Variant::Integer(-1));
  EXPECT_EQ(LetzterFehler, "");

  daoBasis.Close();
  EXPECT_EQ(GetBasisTarif(Variant(1)), Variant::Integer(-1));
  EXPECT_NE(LetzterFehler, "");
}

}  // namespace
}  // namespace orvo
