/*
 * InputBox asks the test answerer first, then a shown dialog. Failing both, it logs the question
 * and answers with the default text. The answerer is a function-local static, so it exists before
 * the first call.
 */
#include "platform/ui/input_box.h"

#include <utility>

#include "platform/ui/dialogs.h"
#include "platform/ui/unattended.h"

namespace platform::ui {
namespace {

InputBoxAnswerer& Answerer() {
  static InputBoxAnswerer answerer;
  return answerer;
}

}  // namespace

void SetInputBoxAnswerer(InputBoxAnswerer answerer) { Answerer() = std::move(answerer); }

std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& default_text) {
  if (Answerer()) return Answerer()(prompt, title, default_text);
  if (ShowsDialogs()) return ShowInputBox(prompt, title, default_text);

  std::string line = "Eingabe";
  if (!title.empty()) line += " (" + title + ")";
  // The logged line reads, for example: Eingabe (Import): prompt -> "0".
  line += ": " + OneLine(prompt) + " -> \"" + default_text + "\"";
  WriteMessageLog(line, /*to_stderr=*/true);
  return default_text;
}

}  // namespace platform::ui
