/*
 * Tests storing and restoring form positions through a FakeForm that keeps its values in plain
 * fields and can refuse chosen setters. Orvo.INI lives in a temporary folder: Store writes the
 * file directly and Stored reads a key back. The tests cover what is stored for each border style
 * and window state, and how a stored text is read back field by field. They also cover the 70 %
 * rule for forms that are too small, and that a refused value skips only its own step.
 */
#include "orvomaster/foundation/form_position.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "orvomaster/foundation/ini_paths.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

// A form held in plain numbers; members named in `refused` throw when set, as a window
// refuses a value. The screen is 1920 x 1080 pixels.
struct FakeForm : FormWindow {
  // A height of 4000 is above the 1000-twip bound, so the 70 % rule fires only where a test lowers
  // it; border style 2 is sizable and state 0 is normal.
  double top = 0, left = 0, width = 6000, height = 4000;
  int border_style = 2, window_state = 0;
  std::set<std::string> refused;

  void Check(const char* member) const {
    // The runtime_error is a std::exception, which each step catches, so only that one step is
    // skipped.
    if (refused.count(member) != 0) throw std::runtime_error(member);
  }
  double Top() const override { return top; }
  double Left() const override { return left; }
  double Width() const override { return width; }
  double Height() const override { return height; }
  void SetTop(double v) override {
    Check("Top");
    top = v;
  }
  void SetLeft(double v) override {
    Check("Left");
    left = v;
  }
  void SetWidth(double v) override {
    Check("Width");
    width = v;
  }
  void SetHeight(double v) override {
    Check("Height");
    height = v;
  }
  int BorderStyle() const override { return border_style; }
  int WindowState() const override { return window_state; }
  void SetWindowState(int v) override {
    Check("WindowState");
    window_state = v;
  }
  // 1920 × 15 = 28800 twips wide and 1080 × 15 = 16200 twips high.
  double ScreenWidth() const override { return 1920 * 15; }
  double ScreenHeight() const override { return 1080 * 15; }
};

class FormPositionTest : public ::testing::Test {
 protected:
  std::string Stored(const std::string& key, const std::string& section = "Allgemein") const {
    return GetIniWert(section, key, ".\\Orvo.INI");
  }
  void Store(const std::string& key, const std::string& value) const {
    // Replaces the whole file with a single key in section Allgemein.
    start_.WriteFile("Orvo.INI", "[Allgemein]\r\n" + key + "=" + value + "\r\n");
  }

  // With enter set, the relative ".\Orvo.INI" used by the code and by Stored points into this
  // folder.
  platform::fs::TempFolder start_{/*enter=*/true};
};

TEST_F(FormPositionTest, SavesTheFormByItsBorderStyleAndState) {
  FakeForm sizable;
  sizable.top = -120;
  sizable.left = 300;
  sizable.width = 9000;
  sizable.height = 6000;
  FormPositionSpeichern("frmA", sizable);
  // Top -120 is moved to 0 before the text is written; in normal state the full text overwrites
  // the state written just before it.
  EXPECT_EQ(Stored("frmA"), "0;300;9000;6000;0;");
  EXPECT_EQ(sizable.top, 0);  // moved onto the screen

  FakeForm maximised;
  maximised.window_state = 2;
  FormPositionSpeichern("frmB", maximised);
  // A maximised form keeps the state-only value, as the full text is written only in normal state.
  EXPECT_EQ(Stored("frmB"), "2");

  FakeForm fixed_single;
  fixed_single.border_style = 1;
  fixed_single.top = 150;
  fixed_single.left = 75;
  FormPositionSpeichern("frmC", fixed_single, "Formulare");
  EXPECT_EQ(Stored("frmC", "Formulare"), "150;75;;;0;");
  // Nothing went to the default section.
  EXPECT_EQ(Stored("frmC"), "");
}

TEST_F(FormPositionTest, RestoresAStoredPosition) {
  Store("frmA", "120;300;9000;6000;0;");
  FakeForm form;
  FormPositionLaden("frmA", form);
  EXPECT_EQ(form.top, 120);
  EXPECT_EQ(form.left, 300);
  EXPECT_EQ(form.width, 9000);
  EXPECT_EQ(form.height, 6000);
  EXPECT_EQ(form.window_state, 0);
}

TEST_F(FormPositionTest, AStoredStateAloneIsReadAsTop) {
  Store("frmB", "2");
  FakeForm form;
  form.left = 450;
  form.window_state = 2;
  FormPositionLaden("frmB", form);
  // "2" is field 0, so it becomes Top; the empty fields read as 0, leaving Left (not above 0),
  // Width and Height unchanged and setting the state to 0.
  EXPECT_EQ(form.top, 2);
  EXPECT_EQ(form.left, 450);
  EXPECT_EQ(form.width, 6000);
  EXPECT_EQ(form.height, 4000);
  EXPECT_EQ(form.window_state, 0);
}

TEST_F(FormPositionTest, EmptySizesAndFixedDialogsKeepTheFormsSize) {
  Store("frmC", "150;75;;;0;");
  FakeForm fixed_single;
  fixed_single.border_style = 1;
  FormPositionLaden("frmC", fixed_single);
  EXPECT_EQ(fixed_single.top, 150);
  EXPECT_EQ(fixed_single.left, 75);
  EXPECT_EQ(fixed_single.width, 6000);
  EXPECT_EQ(fixed_single.height, 4000);

  Store("frmD", "-30;-45;9000;6000;1;");
  FakeForm dialog;
  dialog.border_style = 3;
  dialog.left = 600;
  // Top -30 is raised to 0, Left -45 is ignored, and the sizes are skipped for BorderStyle 3;
  // state 1 also keeps the 70 % rule away.
  FormPositionLaden("frmD", dialog);
  EXPECT_EQ(dialog.top, 0);     // never above the screen
  EXPECT_EQ(dialog.left, 600);  // a stored Left of 0 or less changes nothing
  EXPECT_EQ(dialog.width, 6000);
  EXPECT_EQ(dialog.height, 4000);
  EXPECT_EQ(dialog.window_state, 1);
}

TEST_F(FormPositionTest, ATooSmallFormOpensAtSeventyPercentOfTheScreen) {
  FakeForm form;
  form.top = 100;
  form.left = 200;
  form.height = 900;
  // With no key stored, only the final step runs: 900 is below 1000, so Height becomes 16200 × 0.7
  // = 11340 and Width 28800 × 0.7 = 20160.
  FormPositionLaden("frmNeu", form);
  EXPECT_EQ(form.height, 1080 * 15 * 0.7);
  EXPECT_EQ(form.width, 1920 * 15 * 0.7);
  EXPECT_EQ(form.top, 100);
  EXPECT_EQ(form.left, 200);
}

TEST_F(FormPositionTest, ARefusedValueSkipsOnlyItsStep) {
  Store("frmA", "120;300;9000;6000;7;");
  FakeForm form;
  form.refused = {"Left", "WindowState"};
  // State 7 and Left are both refused; Top, Width and Height still apply.
  FormPositionLaden("frmA", form);
  EXPECT_EQ(form.top, 120);
  EXPECT_EQ(form.left, 0);
  EXPECT_EQ(form.width, 9000);
  EXPECT_EQ(form.height, 6000);
  EXPECT_EQ(form.window_state, 0);
}

}  // namespace
}  // namespace orvo
