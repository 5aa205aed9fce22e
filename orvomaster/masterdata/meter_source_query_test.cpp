/*
 * Checks both reading roads against one table of meters. The table covers each source kind, a
 * wrongly cased 'Virtuell', empty and Null sources, Null scaling and a missing row. A further test
 * checks that the ADO road treats a meter-number text as a value, not as SQL.
 */
#include "orvomaster/masterdata/meter_source_query.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"

namespace orvo {
namespace {

using platform::vb::Variant;

class MeterSourceQueryTest : public ::testing::Test {
 protected:
  // A meter row: lznr, ZQUELLE, EINGNR, FAKTOR, IMPULSE, OFFSET.
  void AddMeter(const std::string& values) {
    basis_.Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, FAKTOR, IMPULSE, OFFSET, STUFE) "
         "VALUES (" +
         values + ", 1)"});
  }

  // Reads through the ADO road or, with adobasis closed, the DAO road.
  int32_t Read(bool through_ado, int32_t lznr, ZaehlerQuelle& quelle) {
    if (through_ado) return ZaehlerQuelleLesen(daoBasis, Variant(lznr), quelle);
    // A default Connection swapped into adobasis makes it not open, which forces the DAO road. The
    // second swap puts the fixture's connection back.
    platform::db::Connection closed;
    std::swap(closed, adobasis);
    const int32_t result = ZaehlerQuelleLesen(daoBasis, Variant(lznr), quelle);
    std::swap(closed, adobasis);
    return result;
  }

  MeterBasis basis_;
};

TEST_F(MeterSourceQueryTest, SourceKindsOnBothRoads) {
  AddMeter("1, 'Z0123', 7, 2, 4, 0.5");
  AddMeter("2, 'M-Bus', 7, 1, 1, 0");
  AddMeter("3, 'Virtuell', 7, 1, 1, 0");  // not the virtual kind: no number in 2 to 5
  AddMeter("4, 'virtuell', 7, 1, 1, 0");
  AddMeter("5, 'Tastatur', 7, 1, 1, 0");
  AddMeter("6, 'CSV Import', 7, 1, 1, 0");
  AddMeter("7, 'Ausgebaut', 7, 1, 1, 0");
  AddMeter("8, 'VBZ', 7, Null, Null, Null");  // no scaling: the defaults stay
  AddMeter("9, '', 7, 3, 3, 3");
  AddMeter("10, Null, 7, 3, 3, 3");
  struct Fall {
    int32_t lznr, result, iernr, eing;
    double faktor, impulse, offset;
  };
  // An expected iernr of 77 means the starting value was left alone. For example, 'M-Bus' ends at
  // -2 with input 2 (its lznr), 'Virtuell' keeps 77 with EINGNR 7, and rows 9, 10 and 99 return -1
  // with the defaults and 77.
  const Fall faelle[] = {
      {1, 0, 123, 7, 2, 4, 0.5}, {2, 0, -2, 2, 1, 1, 0},   {3, 0, 77, 7, 1, 1, 0},
      {4, 0, -1, 4, 1, 1, 0},    {5, 0, -1, 5, 1, 1, 0},   {6, 0, -2, 6, 1, 1, 0},
      {7, 0, -1, 7, 1, 1, 0},    {8, 0, -2, 8, 1, 1, 0},   {9, -1, 77, 0, 1, 1, 0},
      {10, -1, 77, 0, 1, 1, 0},  {99, -1, 77, 0, 1, 1, 0},
  };
  for (bool through_ado : {true, false}) {
    for (const Fall& f : faelle) {
      SCOPED_TRACE((through_ado ? "ADO lznr " : "DAO lznr ") + std::to_string(f.lznr));
      // Non-default starting values show which fields each read overwrites.
      ZaehlerQuelle quelle{77, 55, 9, 9, 9};
      EXPECT_EQ(Read(through_ado, f.lznr, quelle), f.result);
      EXPECT_EQ(quelle.iernr, f.iernr);
      EXPECT_EQ(quelle.eingNr, f.eing);
      EXPECT_EQ(quelle.faktor, f.faktor);
      EXPECT_EQ(quelle.impulse, f.impulse);
      EXPECT_EQ(quelle.offset, f.offset);
    }
  }
}

TEST_F(MeterSourceQueryTest, AMeterNumberTextIsNoSql) {
  AddMeter("1, 'Z0123', 7, 2, 4, 0.5");
  ZaehlerQuelle quelle;
  // The text is bound as a parameter, so it matches no meter and the read returns -1.
  EXPECT_EQ(ADO_ZaehlerQuelleLesen(adobasis, Variant("1 OR 1=1"), quelle), -1);
}

}  // namespace
}  // namespace orvo
