#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// Marks an unattended run (the program's AUTO mode). Dialogs are then not shown even when a
// display exists: they are logged and take their default answer, so the run never waits for an
// operator.
void SetUnattended(bool unattended);
// True in an unattended run, and inside an unattended chain (below) of an attended one.
bool IsUnattended();

// Marks the calling chain as unattended while it lives: the work that the program starts on
// its own in an attended run (the scheduler's tick). The dialogs that the chain raises itself
// are logged and take their default answer. The events that DoEvents serves inside the chain
// (an operator's click, another timer) run outside the mark, so their questions reach the
// operator as usual; the mark holds again when DoEvents returns. Marks nest; a mark belongs to
// the thread that made it.
class UnattendedChain {
 public:
  UnattendedChain();
  ~UnattendedChain();
  UnattendedChain(const UnattendedChain&) = delete;
  UnattendedChain& operator=(const UnattendedChain&) = delete;
};

// True inside an unattended chain of this thread, outside the events served within it.
bool InUnattendedChain();

// Lifts the chain's mark while it lives: the event pump makes one around the handlers it runs.
class ChainMarkLifted {
 public:
  ChainMarkLifted();
  ~ChainMarkLifted();
  ChainMarkLifted(const ChainMarkLifted&) = delete;
  ChainMarkLifted& operator=(const ChainMarkLifted&) = delete;

 private:
  int depth_;
};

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
