#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// Marks an unattended run (the program's AUTO mode). Dialogs are then not shown even when a
// display exists: they are logged and take their default answer, so the run never waits for an
// operator.
void SetUnattended(bool unattended);
bool IsUnattended();

// True when a dialog is put in front of an operator: a display exists and the run is attended.
bool ShowsDialogs();

// Where the lines of dialogs that were not shown go (the program's daily log installs itself
// here). An empty function removes the hook.
using MessageLogHook = std::function<void(const std::string& line)>;
void SetMessageLogHook(MessageLogHook hook);

// Hands `line` to the log hook and, when `to_stderr` is set, also writes it to stderr.
void WriteMessageLog(const std::string& line, bool to_stderr);

// A prompt as one log line: its line breaks (CR LF, CR or LF) become " / ".
std::string OneLine(const std::string& text);

}  // namespace platform::ui
