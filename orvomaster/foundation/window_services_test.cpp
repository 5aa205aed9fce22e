/*
 * Tests for the title search and the title lookup, first on a list installed through
 * SetWindowLister and then on real widgets, plus the closing of all forms when one form refuses.
 * TearDown passes nullptr to put the default lister back, so later tests see the program's real
 * widgets.
 */
#include "orvomaster/foundation/window_services.h"

#include <gtest/gtest.h>

#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace orvo {
namespace {

class WindowSearchTest : public ::testing::Test {
 protected:
  void TearDown() override { SetWindowLister(nullptr); }
};

TEST_F(WindowSearchTest, FindsAnotherVisibleBorderedWindowByPartOfItsTitle) {
  SetWindowLister([] {
    return std::vector<TopLevelWindow>{
        {1, "DB005 Orvo Master erster", true, true},  // the first window is never reported
        {2, "DB005 Orvo Master unsichtbar", false, true},
        {3, "DB005 Orvo Master ohne Rand", true, false},
        {4, "Explorer", true, true},
        {5, "db005 ORVO master 2.1", true, true},
        {6, "Rechner", true, true},
    };
  });
  intptr_t window = 0;
  EXPECT_TRUE(FensterMitTitelSuchen(nullptr, "DB005 Orvo Master", window));
  EXPECT_EQ(window, 5);
  EXPECT_EQ(FensterTitel(5), "db005 ORVO master 2.1");
  EXPECT_EQ(FensterTitel(99), "");

  window = 0;
  EXPECT_FALSE(FensterMitTitelSuchen(nullptr, "DB006 Orvo Master", window));
  // No title contains "DB006", so the walk ends with 6 in window.
  EXPECT_EQ(window, 6);  // the last visible bordered window looked at
}

TEST_F(WindowSearchTest, OnlyTheFirstWindowMatching) {
  SetWindowLister([] { return std::vector<TopLevelWindow>{{1, "DB005 Orvo Master", true, true}}; });
  intptr_t window = 0;
  // The only window is the first of the walk, so it never matches, yet it is still written to
  // window.
  EXPECT_FALSE(FensterMitTitelSuchen(nullptr, "Orvo Master", window));
  EXPECT_EQ(window, 1);
}

TEST_F(WindowSearchTest, SeesTheProgramsOwnWindows) {
  QWidget main_window;
  main_window.setWindowTitle("DB005 Orvo Master");
  main_window.show();
  QWidget other;
  other.setWindowTitle("DB005 Orvo Master Einstellungen");
  other.show();
  intptr_t window = 0;
  // Either widget may come first in the walk, and the first never matches, so the test checks only
  // that the handle written is one of the two.
  FensterMitTitelSuchen(&main_window, "Orvo Master", window);
  EXPECT_TRUE(window == reinterpret_cast<intptr_t>(&main_window) ||
              window == reinterpret_cast<intptr_t>(&other));
  EXPECT_EQ(FensterTitel(reinterpret_cast<intptr_t>(&other)), "DB005 Orvo Master Einstellungen");
}

// A form that refuses to be closed, as a form's unload handler may.
class StubbornForm : public QWidget {
 protected:
  // Ignoring the close event keeps the window open.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST(AlleFormsEntladenTest, ClosesEveryFormEvenWhenOneRefuses) {
  StubbornForm stubborn;
  QWidget first;
  QWidget second;
  for (QWidget* form : {static_cast<QWidget*>(&stubborn), &first, &second}) form->show();
  AlleFormsEntladen();
  // The refusing form stays visible, and the two forms after it are closed all the same.
  EXPECT_TRUE(stubborn.isVisible());
  EXPECT_FALSE(first.isVisible());
  EXPECT_FALSE(second.isVisible());
}

}  // namespace
}  // namespace orvo
