/*
 * Tests MsgBox's unshown answers, its log line and its answerer seam, and the helpers that split
 * the buttons argument. The fixture collects log lines through the hook, and TearDown resets the
 * hook, the answerer and unattended mode. Stderr is captured wherever MsgBox writes to it, so that
 * its output can be checked or kept out of the test log.
 */
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/unattended.h"

namespace platform::ui {
namespace {

// Collects the message log and undoes every switch a test sets.
class MessageBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    SetMessageLogHook([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    SetMessageLogHook(nullptr);
    SetMsgBoxAnswerer(nullptr);
    SetUnattended(false);
  }

  std::vector<std::string> log_;
};

TEST_F(MessageBoxTest, UnshownBoxAnswersWithItsDefaultButton) {
  struct Case {
    int buttons;
    int answer;
  };
  // Icon and modality bits are mixed in to show that only the set and default bits decide the
  // answer.
  const Case cases[] = {
      {vbOKOnly, vbOK},
      {vbOKCancel, vbOK},
      {vbOKCancel | vbDefaultButton2, vbCancel},
      {vbAbortRetryIgnore, vbAbort},
      {vbAbortRetryIgnore | vbDefaultButton2, vbRetry},
      {vbAbortRetryIgnore | vbDefaultButton3, vbIgnore},
      {vbYesNoCancel, vbYes},
      {vbYesNoCancel | vbDefaultButton2, vbNo},
      {vbYesNoCancel | vbDefaultButton3 | vbQuestion, vbCancel},
      {vbYesNo | vbCritical | vbDefaultButton2, vbNo},
      {vbYesNo | vbSystemModal, vbYes},
      {vbRetryCancel | vbDefaultButton2 | vbExclamation, vbCancel},
      // A default beyond the last button falls back to the first.
      {vbOKOnly | vbDefaultButton2, vbOK},
      {vbYesNo | vbDefaultButton3, vbYes},
  };
  testing::internal::CaptureStderr();  // the lines are checked through the hook
  // Attended and unattended runs must answer alike here.
  for (bool unattended : {false, true}) {
    SetUnattended(unattended);
    for (const Case& c : cases) {
      log_.clear();
      EXPECT_EQ(MsgBox("Frage", c.buttons), c.answer) << c.buttons;
      // MsgBox gets no title, so the line has no part in parentheses and ends with the default
      // button's German caption.
      EXPECT_EQ(log_, std::vector<std::string>{"Meldung: Frage -> " + MsgBoxAnswerText(c.answer)})
          << c.buttons;
    }
  }
  testing::internal::GetCapturedStderr();
}

TEST_F(MessageBoxTest, LogLineHoldsTitleAndPromptOnOneLineAndGoesToStderr) {
  testing::internal::CaptureStderr();
  MsgBox("Keinen weiteren Eintrag\r\rweiter?\r\nEnde\n", vbYesNo | vbDefaultButton2, "Suchen");
  const std::string err = testing::internal::GetCapturedStderr();

  // Each \r, \r\n and \n becomes " / ": the two \r give " /  / ", \r\n counts as one break, and
  // the trailing \n leaves " / " before the arrow.
  const std::string line =
      "Meldung (Suchen): Keinen weiteren Eintrag /  / weiter? / Ende /  -> Nein";
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0], line);
  EXPECT_EQ(err, line + "\n");
}

TEST_F(MessageBoxTest, AnswersWithoutALogHook) {
  SetMessageLogHook(nullptr);
  testing::internal::CaptureStderr();
  // Without a hook the line still reaches stderr, and vbDefaultButton3 picks Cancel, the third
  // button.
  EXPECT_EQ(MsgBox("x", vbYesNoCancel | vbDefaultButton3), vbCancel);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Meldung: x -> Abbrechen\n");
}

TEST_F(MessageBoxTest, AnswererStandsInForTheOperator) {
  std::string seen;
  SetMsgBoxAnswerer([&](const std::string& prompt, int buttons, const std::string& title) {
    seen = prompt + "|" + std::to_string(buttons) + "|" + title;
    return vbYes;
  });
  SetUnattended(true);
  EXPECT_EQ(MsgBox("Löschen?", vbYesNo | vbCritical | vbDefaultButton2, "Daten"), vbYes);
  // 276 is 4 + 16 + 256: the answerer gets the buttons argument whole. Unattended mode does not
  // keep it from being asked.
  EXPECT_EQ(seen, "Löschen?|276|Daten");
  EXPECT_TRUE(log_.empty());
}

TEST(MessageBoxButtonsTest, ButtonSetsAndCaptions) {
  EXPECT_EQ(MsgBoxButtonAnswers(vbOKOnly | vbInformation), std::vector<int>{vbOK});
  EXPECT_EQ(MsgBoxButtonAnswers(vbAbortRetryIgnore | vbDefaultButton3),
            (std::vector<int>{vbAbort, vbRetry, vbIgnore}));
  EXPECT_EQ(MsgBoxButtonAnswers(vbYesNoCancel), (std::vector<int>{vbYes, vbNo, vbCancel}));
  // 9 & 0x0F is 9, which names no set, so the default branch gives OK only.
  EXPECT_EQ(MsgBoxButtonAnswers(9), std::vector<int>{vbOK});  // no such set

  EXPECT_EQ(MsgBoxAnswerText(vbCancel), "Abbrechen");
  // Abort and Cancel share the caption "Abbrechen".
  EXPECT_EQ(MsgBoxAnswerText(vbAbort), "Abbrechen");
  EXPECT_EQ(MsgBoxAnswerText(vbRetry), "Wiederholen");
  EXPECT_EQ(MsgBoxAnswerText(vbIgnore), "Ignorieren");
}

}  // namespace
}  // namespace platform::ui
