#include "orvomaster/program/connections.h"

#include <string>

#include "orvomaster/database/forms/settings_form.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/readings/readings_entry_connection.h"
#include "orvomaster/readings/station_values_connection.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"
#include "platform/ui/unattended.h"

namespace orvo {

namespace {

// The main window's hooks. The forms and operations they open (mail, consumption lists,
// labels, update, raw-data check, memory-file list) are connected here as they are built;
// until then the window's controls for them do nothing.
void ConnectMainWindow(frmZuvereDirere& /*window*/) {}

}  // namespace

void ConnectProgram(frmZuvereDirere* window) {
  // Message boxes that nobody sees are kept in the daily log.
  platform::ui::SetMessageLogHook([](const std::string& line) { LogSchreiben(line); });
  InstallDatabaseHooks();
  InstallEinstellungenZeigen();
  // The online pass hands its trends to the virtual-meter computation's working table.
  ZaehlerWerteAnbinden();
  // The counter-file buttons reach the readings entry through their seam.
  ConnectReadingsEntry();
  ConnectStationValuesReader();
  if (window != nullptr) ConnectMainWindow(*window);
}

}  // namespace orvo
