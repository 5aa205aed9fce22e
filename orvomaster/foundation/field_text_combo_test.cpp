/*
 * Tests filling a month combo from a field text. The fixture leaves one item holding the previous
 * text in the combo, and each test checks the count and the selected index; one test also checks
 * that exactly one index change is signalled.
 */
#include "orvomaster/foundation/field_text_combo.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>

namespace orvo {
namespace {

constexpr std::string_view kMonate =
    "Januar;Februar;März;April;Mai;Juni;Juli;August;September;Oktober;November;Dezember;";

// A month combo whose current text is `text`, as the form left it.
class TextFieldListeInComboTest : public ::testing::Test {
 protected:
  // An empty text leaves the combo with no items and index -1.
  void ShowText(const QString& text) {
    combo_.clear();
    if (!text.isEmpty()) {
      combo_.addItem(text);
      combo_.setCurrentIndex(0);
    }
  }
  QComboBox combo_;
};

TEST_F(TextFieldListeInComboTest, ReselectsThePreviousText) {
  ShowText(QString::fromUtf8("März"));
  int signals_seen = 0;
  // Index changes are counted only from here on, so only those made by the fill are seen.
  QObject::connect(&combo_, &QComboBox::currentIndexChanged, [&] { ++signals_seen; });
  TextFieldListeInCombo(combo_, kMonate);
  EXPECT_EQ(combo_.count(), 12);
  EXPECT_EQ(combo_.currentIndex(), 2);
  EXPECT_EQ(combo_.itemText(11), "Dezember");
  EXPECT_EQ(signals_seen, 1);
}

TEST_F(TextFieldListeInComboTest, AnUnknownTextIsAddedLastAndSelected) {
  ShowText("Foo");
  TextFieldListeInCombo(combo_, kMonate);
  EXPECT_EQ(combo_.count(), 13);
  EXPECT_EQ(combo_.currentIndex(), 12);
  EXPECT_EQ(combo_.currentText(), "Foo");
}

TEST_F(TextFieldListeInComboTest, AnEmptyTextSelectsNothing) {
  ShowText("");
  TextFieldListeInCombo(combo_, kMonate);
  EXPECT_EQ(combo_.count(), 12);
  EXPECT_EQ(combo_.currentIndex(), -1);
}

// In "a;b;;b;c" the items are a, b, the empty item and b again, so index 3 is the later "b".
TEST_F(TextFieldListeInComboTest, OnlyItemsFollowedBySeparatorAreAddedAndTheLastEqualWins) {
  ShowText("b");
  TextFieldListeInCombo(combo_, "a;b;;b;c");
  ASSERT_EQ(combo_.count(), 4);  // "c" has no ";" after it
  EXPECT_EQ(combo_.itemText(2), "");
  EXPECT_EQ(combo_.currentIndex(), 3);

  ShowText("B");  // letter case counts
  TextFieldListeInCombo(combo_, "a;b;");
  EXPECT_EQ(combo_.count(), 3);
  EXPECT_EQ(combo_.currentIndex(), 2);
}

}  // namespace
}  // namespace orvo
