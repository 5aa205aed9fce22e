#pragma once

#include <string>

// The Qt dialogs behind MsgBox and InputBox. They always show and wait for an answer; MsgBox
// and InputBox decide whether a dialog is shown at all.
namespace platform::ui {

// Shows a modal QMessageBox for a MsgBox call (`buttons` as MsgBox takes it) with German button
// captions, and returns the VB answer of the button chosen. Escape chooses Cancel where the set
// has one, OK in an OK-only box and No in a Yes/No box; an Abort/Retry/Ignore box can't be
// escaped.
int ShowMessageBox(const std::string& prompt, int buttons, const std::string& title);

// Shows a modal text input dialog with German buttons, filled with `default_text`; returns the
// text entered, or "" when it was cancelled.
std::string ShowInputBox(const std::string& prompt, const std::string& title,
                         const std::string& default_text);

}  // namespace platform::ui
