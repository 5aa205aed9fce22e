#include "orvomaster/acquisition/logger_record_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo {
namespace {

TEST(LoggerRecordLineTest, FieldsInTheOrderTheStoreReadsThem) {
  struct Case {
    const char* name;
    int16_t counters;
    int16_t analog;
    int32_t position;
    Tm tm;
    std::string line;
  };
  // Values 1001, 1002, ... in elements 1 onward; element 0 holds a time the line must not use.
  const Case cases[] = {
      {"quarter hour", 2, 0, 17, 1719832500, "T1;17;01.07.2024 11:15:00;1719832500;1001;1002;"},
      {"midnight shows the date alone", 2, 0, 1, 1719792000,
       "T1;1;01.07.2024;1719792000;1001;1002;"},
      {"analog inputs follow the counters", 1, 2, 2880, 1719832500,
       "T1;2880;01.07.2024 11:15:00;1719832500;1001;1002;1003;"},
      {"no inputs", 0, 0, 5, 1719832500, "T1;5;01.07.2024 11:15:00;1719832500;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TolvTyp record;
    record.iername = "T1";
    record.AnzEing = c.counters;
    record.AnalogEingaenge = c.analog;
    std::vector<int32_t> values = {42, 1001, 1002, 1003, 1004};
    EXPECT_EQ(LoggerRecordLine(record, c.position, c.tm, values), c.line);
  }
}

// A value the answer did not hold is left out, not made up: the line ends before it.
TEST(LoggerRecordLineTest, ValuesEndWhereTheAnswerEnded) {
  TolvTyp record;
  record.iername = "T1";
  record.AnzEing = 4;
  EXPECT_EQ(LoggerRecordLine(record, 1, 1719832500, {0, 1, 2}),
            "T1;1;01.07.2024 11:15:00;1719832500;1;2;");
  EXPECT_EQ(LoggerRecordLine(record, 1, 1719832500, {0, 1, kValueNotRead, 3, 4}),
            "T1;1;01.07.2024 11:15:00;1719832500;1;");
}

}  // namespace
}  // namespace orvo
