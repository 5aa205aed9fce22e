#pragma once

#include <string>

// What becomes of an exception that leaves an event handler, a timer handler or a slot: the
// program does not end on it. The handler's name and the error's text are written as one line
// "Fehler <handler> : <text>" to the message log (the program's daily log, see
// SetMessageLogHook) and to stderr, and the event loop goes on.
namespace platform::ui {

void ReportHandlerError(const std::string& handler, const std::string& text);

}  // namespace platform::ui
