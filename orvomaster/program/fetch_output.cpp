/*
 * Adds one line from a fetch, prefixed with the readout line start, either atop the log grid or
 * onto the status mail text.
 */
#include "orvomaster/program/fetch_output.h"

#include "orvomaster/acquisition/station_readout_lines.h"

namespace orvo {

void LogZeile(Datenholen& d, const std::string& text) {
  d.Grid1.AddItem(ReadoutLineStart() + text, 1);
}

void MailZeile(Datenholen& d, const std::string& text) {
  // The carriage return ends each line, so the next line starts on its own row.
  d.txtMasterMail += ReadoutLineStart() + text + "\r";
}

}  // namespace orvo
