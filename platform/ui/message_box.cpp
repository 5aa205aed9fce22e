/*
 * MsgBox asks a test answerer if one is set, shows a dialog when it can, and otherwise answers
 * with the default button. In that case it logs the box and that button's caption to the message
 * log and stderr. The helpers split the buttons argument into its set and its default bits, and
 * map answers to German captions, so MsgBox and the tests share one default rule.
 */
#include "platform/ui/message_box.h"

#include <utility>

#include "platform/ui/dialogs.h"
#include "platform/ui/unattended.h"

namespace platform::ui {
namespace {

MsgBoxAnswerer& Answerer() {
  static MsgBoxAnswerer answerer;
  return answerer;
}

}  // namespace

std::vector<int> MsgBoxButtonAnswers(int buttons) {
  // The low four bits hold the button set, and icon, default and modality bits lie above them. So
  // vbYesNo | vbCritical (4 + 16 = 20) still gives the Yes/No set.
  switch (buttons & 0x0F) {
    case vbOKCancel:
      return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
      return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
      return {vbYes, vbNo, vbCancel};
    case vbYesNo:
      return {vbYes, vbNo};
    case vbRetryCancel:
      return {vbRetry, vbCancel};
    default:
      return {vbOK};
  }
}

int MsgBoxDefaultAnswer(int buttons) {
  const std::vector<int> answers = MsgBoxButtonAnswers(buttons);
  // Bits 8 to 11 give a zero-based index: vbDefaultButton2 (256) is index 1. An index past the
  // set's end, such as vbDefaultButton3 on vbYesNo, falls back to the first answer.
  const size_t index = static_cast<size_t>((buttons & 0xF00) >> 8);
  return index < answers.size() ? answers[index] : answers.front();
}

std::string MsgBoxAnswerText(int answer) {
  switch (answer) {
    case vbOK:
      return "OK";
    case vbCancel:
      return "Abbrechen";
    case vbAbort:
      return "Abbrechen";
    case vbRetry:
      return "Wiederholen";
    case vbIgnore:
      return "Ignorieren";
    case vbYes:
      return "Ja";
    case vbNo:
      return "Nein";
    default:
      return "";
  }
}

void SetMsgBoxAnswerer(MsgBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  if (Answerer()) return Answerer()(prompt, buttons, title);
  if (ShowsDialogs()) return ShowMessageBox(prompt, buttons, title);

  // Only reached without an answerer and without a dialog, so every unshown box answers at once.
  const int answer = MsgBoxDefaultAnswer(buttons);
  std::string line = "Meldung";
  if (!title.empty()) line += " (" + title + ")";
  line += ": " + OneLine(prompt) + " -> " + MsgBoxAnswerText(answer);
  WriteMessageLog(line, /*to_stderr=*/true);
  return answer;
}

}  // namespace platform::ui
