#pragma once

#include <cstdint>
#include <string>

// The program-wide state of the exports and the mail: the CSV export folder that the main
// window reads at its load, and the scheduler's mail state that the mail's status event sets.
// Tests reset what they touch (ResetExportsState).
namespace orvo {

// The CSV export folder (Orvo.INI, section "ADOMaster" + Mandant, key ftpExportDPath), read
// once at the main window's load; the export appends "\" when it is missing.
inline std::string FtpExportPfad;

// The state of the scheduled status mail: 0 nothing due, 1 due at its time, 2 sent (the
// scheduler then stores the day and goes back to 0).
inline uint8_t MailFaellig = 0;

// Puts every global above back to its start value.
inline void ResetExportsState() {
  FtpExportPfad.clear();
  MailFaellig = 0;
}

}  // namespace orvo
