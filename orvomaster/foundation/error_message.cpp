/*
 * Builds the operator's error box from any exception, taking number, description and source only
 * from a VbError, then writes the description to the daily log.
 */
#include "orvomaster/foundation/error_message.h"

#include <string>

#include "orvomaster/foundation/daily_log.h"
#include "platform/ui/message_box.h"
#include "platform/vb/error.h"

namespace orvo {

void FehlerMeldungZeigen(const std::exception& error) {
  namespace ui = platform::ui;
  int32_t number = 0;
  std::string description = error.what();
  std::string source;
  // Any other exception keeps number 0, its what() text and an empty source.
  if (const auto* vb_error = dynamic_cast<const platform::vb::VbError*>(&error)) {
    number = vb_error->Number();
    description = vb_error->Description();
    source = vb_error->Source();
  }
  // The run time kept no help file for its errors, so that part stays empty.
  const std::string prompt = "Fehler Nummer: " + std::to_string(number) + "\r\r" +
                             "Fehlerbeschreibung: " + description + "\r\r" +
                             "Fehlerquelle: " + source + "\r\r" + "Hilfe: ";
  ui::MsgBox(prompt, ui::vbCritical | ui::vbOKOnly);
  // Only the description goes to the log, not the number or source.
  LogSchreiben(description);
}

}  // namespace orvo
