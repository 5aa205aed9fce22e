#include "orvomaster/program/connections.h"

#include <string>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/database/forms/settings_form.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/readings/mbus_index_transfer.h"
#include "orvomaster/readings/mbus_transfer_seam.h"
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

// The station M-Bus job's way to the collector link, the record load and the link controls
// of the connection form.
void ConnectStationLink() {
  StationLink.ADO_Tolv_Connect = [](TolvTyp& tolv, platform::net::Winsock& tcp,
                                    platform::serial::SerialPort& comm, StatusLabel& label) {
    return ADO_Tolv_Connect(tolv, tcp, comm, label);
  };
  StationLink.ADO_Tolv_Close = [](TolvTyp& tolv, platform::net::Winsock& tcp,
                                  platform::serial::SerialPort& comm, StatusLabel& label) {
    return ADO_Tolv_Close(tolv, tcp, comm, label);
  };
  StationLink.ADO_Tolv_GetInfoAll = [](TolvTyp& tolv, int32_t& iernr) {
    return ADO_Tolv_GetInfoAll(tolv, iernr, true);
  };
  StationLink.Winsock1 = []() -> platform::net::Winsock& { return frmVerbindung().Winsock1(); };
  StationLink.Comm1 = []() -> platform::serial::SerialPort& { return frmVerbindung().Comm1(); };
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
  ConnectStationLink();
  // The readings-database panel's button "MB übertragen in ZStaende".
  MBusZaehlerstaendeUebertragung = MBus_RB_DateienIntblZaehlerstaendeUebertragen;
  if (window != nullptr) ConnectMainWindow(*window);
}

}  // namespace orvo
