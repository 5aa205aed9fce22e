#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// VB's InputBox: asks the operator for a text, with `default_text` filled in; Cancel gives "".
// Without a display or in an unattended run nothing is shown: the question is written to the
// message log and stderr and the default text is the answer.
std::string InputBox(const std::string& prompt, const std::string& title = "",
                     const std::string& default_text = "");

// Test seam: while set, InputBox asks this function instead of the operator or the default
// rule, and returns what it returns. An empty function removes it.
using InputBoxAnswerer = std::function<std::string(
    const std::string& prompt, const std::string& title, const std::string& default_text)>;
void SetInputBoxAnswerer(InputBoxAnswerer answerer);

}  // namespace platform::ui
