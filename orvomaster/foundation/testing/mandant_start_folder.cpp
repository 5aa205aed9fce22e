/*
 * Sets up a Mandant's start folder with reset globals and a fixed clock, and reads back the day's
 * log named after that clock.
 */
#include "orvomaster/foundation/testing/mandant_start_folder.h"

#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

vb::VbDate MandantStartFolder::DefaultNow() { return vb::SerialFromCivil(2026, 12, 10, 6, 38, 46); }

MandantStartFolder::MandantStartFolder(const std::string& mandant, vb::VbDate now)
    : TempFolder(/*enter=*/true) {
  ResetFoundationState();
  DBPath = ".\\DB" + mandant + "\\";
  MandantNr = MandantSuffix = mandant;
  WriteFile("DB" + mandant + "/.keep", "");
  vb::SetClockForTesting([now] { return now; });
  // With DefaultNow, Format gives "261210", so the log is DB005/LOG005/261210ed.log.
  log_name_ = "DB" + mandant + "/LOG" + mandant + "/" + vb::Format(now, "yymmdd") + "ed.log";
}

MandantStartFolder::~MandantStartFolder() {
  vb::ResetClock();
  ResetFoundationState();
}

std::string MandantStartFolder::Log() const { return ReadFile(log_name_); }

}  // namespace orvo
