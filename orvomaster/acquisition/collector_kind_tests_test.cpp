#include "orvomaster/acquisition/collector_kind_tests.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(CollectorKindTestsTest, TheTwoStationTestsDifferAsTheirTextsSay) {
  struct Case {
    const char* name;
    const char* type;
    bool shows;
    bool reads;
  };
  const Case cases[] = {
      {"Z4651", "Tolv", true, true},  // a "Z" in the name decides both
      {"s4651z", "", true, true},     // in either case
      {"T12", "QUELM", true, true},
      {"T12", "Quelm", true, false},  // the memory-file test compares the text exactly
      {"T12", "MULTI", true, false},
      {"T12", "Multibox", true, true},
      {"T12", "Modbus", true, true},
      {"T12", "Kesk08 MB", true, true},
      {"T12", "Tolv", false, false},
      {"T12", "Brask", false, false},
  };
  for (const Case& c : cases) {
    TolvTyp record;
    record.iername = c.name;
    record.IERTyp = c.type;
    EXPECT_EQ(ShowsAsStation(record), c.shows) << c.name << " " << c.type;
    EXPECT_EQ(ReadsAsStation(record), c.reads) << c.name << " " << c.type;
  }
}

}  // namespace
}  // namespace orvo
