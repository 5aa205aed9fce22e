#include "orvomaster/acquisition/memory_reread_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_record_store.h"

namespace orvo {
namespace {

TEST(MemoryRereadLineTest, NamePositionTimeAndEveryInput) {
  struct Case {
    int16_t counters;
    int16_t analog;
    std::string knoten;
    std::vector<int32_t> werte;
    std::string line;
  };
  const Case cases[] = {
      // 01.07.2024 11:00:00 with two counters and one analog input.
      {2, 1, "0012", {1719831600, 5, 50, 7}, "T1;17;01.07.2024 11:00:00;1719831600;5;50;7;"},
      // At midnight the date stands alone.
      {1, 0, "0012", {1719792000, 9}, "T1;17;01.07.2024;1719792000;9;"},
      // Node 2237 keeps the time as read (no clock correction in a re-read).
      {1, 0, "2237", {1719831600, 3}, "T1;17;01.07.2024 11:00:00;1719831600;3;"},
      // Inputs the read did not fill are left out, not made 0.
      {3, 0, "0012", {1719831600, 4}, "T1;17;01.07.2024 11:00:00;1719831600;4;"},
  };
  for (const Case& c : cases) {
    TolvTyp record;
    record.iername = "T1";
    record.KNOTENADR = c.knoten;
    record.AnzEing = c.counters;
    record.AnalogEingaenge = c.analog;
    record.TimeDiff = 3600;
    EXPECT_EQ(MemoryRereadLine(record, 17, c.werte), c.line);
  }
}

// The raw record store finds position, Tm and values where the logger's columns say.
TEST(MemoryRereadLineTest, FieldsLieWhereTheStoreReadsThem) {
  TolvTyp record;
  record.iername = "T1";
  record.AnzEing = 2;
  const std::string line = MemoryRereadLine(record, 17, {1719831600, 5, 50});
  EXPECT_EQ(RawLineNumber(line, 1), 17);
  EXPECT_EQ(RawLineNumber(line, 3), 1719831600);
  EXPECT_EQ(RawLineNumber(line, 4), 5);
  EXPECT_EQ(RawLineNumber(line, 5), 50);
}

}  // namespace
}  // namespace orvo
