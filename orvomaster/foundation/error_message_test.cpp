/*
 * Checks FehlerMeldungZeigen through a message box answerer that records each prompt, its buttons
 * and its title, and through the daily log file of a mandant start folder dated 01.03.2026.
 */
#include "orvomaster/foundation/error_message.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/message_box.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
namespace ui = platform::ui;

class FehlerMeldungZeigenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers OK at once, so no box waits for input.
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string& title) {
      boxes_.push_back(prompt);
      buttons_ = buttons;
      title_ = title;
      return ui::vbOK;
    });
  }
  void TearDown() override { ui::SetMsgBoxAnswerer(nullptr); }

  // Fixes the mandant and date, so the log file's path below is known.
  MandantStartFolder start_{"001", platform::vb::DateSerial(2026, 3, 1)};
  std::vector<std::string> boxes_;
  int buttons_ = -1;
  std::string title_ = "?";
};

TEST_F(FehlerMeldungZeigenTest, ShowsNumberDescriptionAndSourceAndLogsTheDescription) {
  // The test expects the text "Datei nicht gefunden" for number 53 although the description passed
  // in is empty.
  FehlerMeldungZeigen(vb::VbError(53, "", "ZantConfLesen"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0],
            "Fehler Nummer: 53\r\rFehlerbeschreibung: Datei nicht gefunden\r\r"
            "Fehlerquelle: ZantConfLesen\r\rHilfe: ");
  EXPECT_EQ(buttons_, ui::vbCritical | ui::vbOKOnly);
  EXPECT_EQ(title_, "");  // the program's title
  EXPECT_EQ(start_.ReadFile("DB001/LOG001/260301ed.log"),
            "01.03.26 00:00:00 \tDatei nicht gefunden\r\n");
}

TEST_F(FehlerMeldungZeigenTest, OtherExceptionsShowNumberZero) {
  FehlerMeldungZeigen(std::runtime_error("kaputt"));
  ASSERT_EQ(boxes_.size(), 1u);
  // rfind from position 0 checks that the prompt begins with this text.
  EXPECT_EQ(boxes_[0].rfind("Fehler Nummer: 0\r\rFehlerbeschreibung: kaputt\r\r", 0), 0u);
}

}  // namespace
}  // namespace orvo
