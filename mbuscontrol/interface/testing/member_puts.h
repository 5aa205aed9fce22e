// The range checks of a control's long properties: each put, with the value before and after.
#ifndef MBUSCONTROL_INTERFACE_TESTING_MEMBER_PUTS_H_
#define MBUSCONTROL_INTERFACE_TESTING_MEMBER_PUTS_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/automation/object.h"

namespace mbus::testing {

// A put of `put` to `member`, which shows `initial` before and `stored` after it.
struct PutCase {
  const char* member;
  int32_t initial;
  int32_t put;
  int32_t stored;
};

// Runs the cases in order on `control`.
inline void ExpectPuts(platform::automation::Object& control, const std::vector<PutCase>& cases) {
  for (const PutCase& c : cases) {
    EXPECT_EQ(control.Get(c.member).LongValue(), c.initial) << c.member << " " << c.put;
    control.Put(c.member, c.put);
    EXPECT_EQ(control.Get(c.member).LongValue(), c.stored) << c.member << " " << c.put;
  }
}

}  // namespace mbus::testing

#endif  // MBUSCONTROL_INTERFACE_TESTING_MEMBER_PUTS_H_
