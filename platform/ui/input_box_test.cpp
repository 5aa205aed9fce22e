/*
 * Tests InputBox when no dialog is shown and through its answerer seam. The fixture collects log
 * lines through the hook, and TearDown resets the hook, the answerer and unattended mode for the
 * next test.
 */
#include "platform/ui/input_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/unattended.h"

namespace platform::ui {
namespace {

class InputBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    SetMessageLogHook([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    SetMessageLogHook(nullptr);
    SetInputBoxAnswerer(nullptr);
    SetUnattended(false);
  }

  std::vector<std::string> log_;
};

TEST_F(InputBoxTest, UnshownBoxReturnsTheDefaultAndLogsIt) {
  // The fallback must give the same answer and lines whether or not the run is unattended.
  for (bool unattended : {false, true}) {
    SetUnattended(unattended);
    log_.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(InputBox("Tm Offset als Datum oder Tm Wert : ", "Import", "0"), "0");
    EXPECT_EQ(InputBox("Wert:"), "");
    const std::string err = testing::internal::GetCapturedStderr();

    const std::vector<std::string> expected = {
        "Eingabe (Import): Tm Offset als Datum oder Tm Wert :  -> \"0\"", "Eingabe: Wert: -> \"\""};
    EXPECT_EQ(log_, expected);
    // Each log line also reaches stderr, ending in a newline.
    EXPECT_EQ(err, expected[0] + "\n" + expected[1] + "\n");
  }
}

TEST_F(InputBoxTest, AnswererStandsInForTheOperator) {
  std::string seen;
  SetInputBoxAnswerer(
      [&](const std::string& prompt, const std::string& title, const std::string& default_text) {
        seen = prompt + "|" + title + "|" + default_text;
        return std::string("01.03.2026");
      });
  EXPECT_EQ(InputBox("Datum", "Import", "0"), "01.03.2026");
  EXPECT_EQ(seen, "Datum|Import|0");
  // While an answerer is set, nothing is logged.
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace platform::ui
