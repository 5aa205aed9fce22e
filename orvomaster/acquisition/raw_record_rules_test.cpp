/*
 * Checks that SingleAusRegister treats the signed and unsigned forms of a pattern alike, rounds
 * before converting, honours swapped words and gives no value just outside -2^31 to 2^32 - 1. Also
 * checks that device rules and central stations are recognised by node address, collector name and
 * type.
 */
#include "orvomaster/acquisition/raw_record_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvo {
namespace {

// Oracles from Python's struct: 20.0 is the pattern 1101004800, -20.0 is 3248488448 (as a
// signed Long -1046478848), 10.0 is 0x41200000.
TEST(RawRecordRulesTest, RegistersAreTakenAsTheirLow32Bits) {
  struct Case {
    double value;
    bool swap;
    std::optional<double> single;
  };
  // 4294967296 is 2^32 and -2147483649 is -2^31 - 1, the first whole numbers past each bound. The
  // swapped case 0x00004120 reads as 0x41200000.
  const Case cases[] = {
      {1101004800, false, 20.0},
      {-1046478848, false, -20.0},
      {3248488448.0, false, -20.0},
      {1101004800.4, false, 20.0},  // rounded to the whole pattern first
      {0x00004120, true, 10.0},
      {4294967295.0, false, 0.0},  // a NaN pattern reads 0
      {4294967296.0, false, std::nullopt},
      {-2147483649.0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // The input is streamed with each failure so a broken case can be found.
    EXPECT_EQ(SingleAusRegister(c.value, c.swap), c.single) << c.value;
  }
}

TEST(RawRecordRulesTest, SpecialDevicesAndCentralStationsAreKnownByTheirNames) {
  TolvTyp record;
  record.KNOTENADR = "6503";
  EXPECT_TRUE(RawRecordRulesFor(record).swapped_float_inputs_24_25);
  // Rules are rebuilt on every call, so after the address changes the 6503 flag is false again.
  record.KNOTENADR = "2520";
  RawRecordRules rules = RawRecordRulesFor(record);
  EXPECT_TRUE(rules.wrap_input_9);
  EXPECT_FALSE(rules.swapped_float_inputs_24_25);
  record.KNOTENADR = "5001";
  EXPECT_TRUE(RawRecordRulesFor(record).shift_file_4_on_v108);
  // KNOTENADR is still "5001" here, so only the name decides insert_by_sql.
  record.iername = "Z2520";
  EXPECT_TRUE(RawRecordRulesFor(record).insert_by_sql);
  record.iername = "z2520";  // names compare as written
  EXPECT_FALSE(RawRecordRulesFor(record).insert_by_sql);

  struct Station {
    const char* iername;
    const char* typ;
    bool zentrale;
  };
  // "z0001" counts because iername is upper-cased, "quelm" and "multibox" fail on letter case, and
  // "Alte Multibox" counts because "Multibox" may stand anywhere.
  const Station stations[] = {{"z0001", "Tolv", true},   {"S1", "Quelm 2", true},
                              {"S1", "quelm", false},    {"S1", "Alte Multibox", true},
                              {"S1", "multibox", false}, {"S1", "", false}};
  for (const Station& s : stations) {
    TolvTyp r;
    r.iername = s.iername;
    r.IERTyp = s.typ;
    EXPECT_EQ(IstZentrale(r), s.zentrale) << s.iername << " " << s.typ;
  }
}

}  // namespace
}  // namespace orvo
