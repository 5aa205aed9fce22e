/*
 * Checks each field conversion against a table of texts. Every row goes through one generic Check,
 * which compares the return value, whether fault stayed empty and the final target. The rows show
 * German regional settings: "1.000" read as an integer is 1000 and "2.5" read as a real is 25. The
 * Val-based readers accept trailing text and return 0 for text that is not a number.
 */
#include "orvomaster/mbus/reply_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo {
namespace {

// One row: a text, whether the conversion succeeds and the target afterwards (the target starts
// at 77, so a failure shows as 77). A failure leaves its error text, a success none.
struct Case {
  std::string text;
  bool ok;
  // Kept as a double so one row type serves int32_t, uint8_t and double targets through the cast
  // in Check.
  double expected;
};

// T is the target type, so the starting 77 and the conversion's overflow rules follow the function
// under test.
template <typename T, typename Convert>
void Check(Convert convert, const Case& c) {
  T target = 77;
  std::string fault;
  EXPECT_EQ(convert(c.text, target, &fault), c.ok) << '"' << c.text << '"';
  EXPECT_EQ(fault.empty(), c.ok) << '"' << c.text << '"';
  EXPECT_EQ(static_cast<double>(target), c.expected) << '"' << c.text << '"';
}

TEST(ReplyFieldsTest, Integer) {
  // "-2,5" and "3,5" round half to even, giving -2 and 4; "2147483648" is one past the Long range
  // and fails.
  for (const Case& c : {Case{"12", true, 12}, Case{"-2,5", true, -2}, Case{"3,5", true, 4},
                        Case{"1.000", true, 1000}, Case{"", false, 77}, Case{"x", false, 77},
                        Case{"2147483648", false, 77}}) {
    Check<int32_t>(ReadInteger, c);
  }
}

TEST(ReplyFieldsTest, Value) {
  // Val takes only "." as the decimal point, so "1,9" stops at the comma and gives 1. Empty text
  // and "x" give 0 and still succeed.
  for (const Case& c : {Case{"12.5", true, 12}, Case{"13.5 kW", true, 14}, Case{"1,9", true, 1},
                        Case{" - 3", true, -3}, Case{"", true, 0}, Case{"x", true, 0},
                        Case{"2147483648", false, 77}}) {
    Check<int32_t>(ReadValue, c);
  }
}

TEST(ReplyFieldsTest, Real) {
  for (const Case& c : {Case{"2,5", true, 2.5}, Case{"2.5", true, 25}, Case{"-0,25", true, -0.25},
                        Case{"", false, 77}, Case{"2,5 kW", false, 77}}) {
    Check<double>(ReadReal, c);
  }
}

TEST(ReplyFieldsTest, Byte) {
  // "1,5" rounds half to even to 2. "256" and "-1" fall outside the Byte range and fail.
  for (const Case& c : {Case{"0", true, 0}, Case{"255", true, 255}, Case{"1,5", true, 2},
                        Case{"256", false, 77}, Case{"-1", false, 77}, Case{"", false, 77}}) {
    Check<uint8_t>(ReadByte, c);
  }
}

TEST(ReplyFieldsTest, NumberText) {
  for (const Case& c : {Case{"1.234,5", true, 1234.5}, Case{"1'234.5", true, 1234.5},
                        Case{"", true, 0}, Case{"x", true, 0}}) {
    Check<double>(ReadNumberText, c);
  }
}

TEST(ReplyFieldsTest, StationTime) {
  // "2000000000" passes ReadValue but fails in the Tm step, so the target keeps 77.
  for (const Case& c : {Case{"0", true, 0}, Case{"", true, 0}, Case{"100 s", true, 315532900},
                        Case{"2000000000", false, 77}}) {
    Check<int32_t>(ReadStationTime, c);
  }
}

}  // namespace
}  // namespace orvo
