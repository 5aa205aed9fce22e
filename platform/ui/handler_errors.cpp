/*
 * Flattens a handler's error into one logged line that is also copied to stderr.
 */
#include "platform/ui/handler_errors.h"

#include "platform/ui/unattended.h"

namespace platform::ui {

void ReportHandlerError(const std::string& handler, const std::string& text) {
  WriteMessageLog(OneLine("Fehler " + handler + " : " + text), /*to_stderr=*/true);
}

}  // namespace platform::ui
