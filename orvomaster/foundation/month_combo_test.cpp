/*
 * Tests MonateInCombo with a clock fixed per test through SetClockForTesting; TearDown restores
 * the real clock, so later tests see the true date.
 */
#include "orvomaster/foundation/month_combo.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>

#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

class MonthComboTest : public ::testing::Test {
 protected:
  void TearDown() override { vb::ResetClock(); }
  static void SetToday(int year, int month, int day) {
    vb::SetClockForTesting([=] { return vb::DateSerial(year, month, day); });
  }
  QComboBox combo_;
};

TEST_F(MonthComboTest, ListsTheMonthsAndSelectsTheCurrentOne) {
  SetToday(2026, 3, 5);  // before the 20th
  MonateInCombo(combo_);
  ASSERT_EQ(combo_.count(), 12);
  EXPECT_EQ(combo_.itemText(0), "Januar");
  EXPECT_EQ(combo_.itemText(2), QString::fromUtf8("März"));
  EXPECT_EQ(combo_.itemText(11), "Dezember");
  EXPECT_EQ(combo_.currentIndex(), 2);

  SetToday(2026, 12, 31);
  MonateInCombo(combo_);  // a refill replaces the items
  EXPECT_EQ(combo_.count(), 12);
  EXPECT_EQ(combo_.currentText(), "Dezember");

  // New Year's day selects index 0, the lowest value of Month minus one.
  SetToday(2027, 1, 1);
  MonateInCombo(combo_);
  EXPECT_EQ(combo_.currentIndex(), 0);
}

TEST_F(MonthComboTest, AForeignTextStaysAsALastItem) {
  SetToday(2026, 7, 25);
  // The item added before filling survives the refill and ends up as the thirteenth, while the
  // selection still follows the clock to Juli.
  combo_.addItem("Foo");
  MonateInCombo(combo_);
  ASSERT_EQ(combo_.count(), 13);
  EXPECT_EQ(combo_.itemText(12), "Foo");
  EXPECT_EQ(combo_.currentText(), "Juli");
}

}  // namespace
}  // namespace orvo
