#include "orvomaster/program/connections.h"

#include <string>

#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/database/forms/settings_form.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/readings/readings_entry_connection.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/readings/station_values_connection.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"
#include "platform/ui/unattended.h"

namespace orvo {

namespace {

// The main window's hooks. The forms and operations they open (mail, labels, update, raw-data
// check, memory-file list) are connected here as they are built; until then the window's
// controls for them do nothing. "VBZ Berechnen" shows the portal consumption list, and so
// does the reset of all meters, with its reset date; the developer view's entry shows the
// local one.
void ConnectMainWindow(frmZuvereDirere& window) {
  frmZuvereDirere* fenster = &window;
  window.VbzFormZeigen = [fenster] { VbzPortalFensterZeigen(fenster); };
  window.VbzListeFormZeigen = [fenster] { VbzLokalFensterZeigen(fenster); };
  if (window.frame25 != nullptr) {
    window.frame25->VbzListeZeigen = [fenster](const std::string& datum) {
      VbzPortalFensterZeigen(fenster).RuecksetzDatumSetzen(datum);
    };
  }
}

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
