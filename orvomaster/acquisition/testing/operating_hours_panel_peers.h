#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/state.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ui/message_box.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"
#include "tests/peers/v2_station.h"

// For tests of the operating-hours panel: Mandant 005 with its basis and an export database,
// a Kesk module (address 0012) on serial port 1 (a pseudo-terminal named in the start folder's
// Orvo.INI) and on a loopback port, a Tolv logger (node 12) on another loopback port, and the
// link host loaded, so that its Comm1 and Winsock1 reach them. The program's clock runs from
// the start folder's moment; every message box is answered OK and its text kept.
namespace orvo::testing {

class OperatingHoursPeers {
 public:
  OperatingHoursPeers() {
    peers::V2StationConfig kesk;
    kesk.address = "0012";
    station = std::make_shared<peers::V2Station>(kesk);
    logger = std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{});
    const std::string pty = server_.ServeOnPty(station);
    kesk_port = server_.ServeOnTcp(station);
    tolv_port = server_.ServeOnTcp(logger);
    server_.Start();
    basis_.WriteFile("Orvo.INI", "[Serial]\r\nCOM1=" + pty + "\r\n");
    const std::string export_file = basis_ / "DB005/Export.mdb";
    platform::db::OpenSqliteSession(export_file, /*create=*/true);
    adoExport.Open(MeterBasis::Jet(export_file));
    adoExportTyp = 1;
    Kommandozeile = "-M005";
    SetRunningClock(MandantStartFolder::DefaultNow());
    frmVerbindung().Comm1();  // loads the host now, so TolvListe is the tests' from here on
    platform::ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen.push_back(text);
      return platform::ui::vbOK;
    });
  }
  ~OperatingHoursPeers() {
    platform::ui::SetMsgBoxAnswerer({});
    ResetLinkHost();
    ResetPortalState();
    ResetDevicesState();
    server_.Stop();
  }

  // A collector record of `typ` reached by `verbindung` ("TCP" on `port` of 127.0.0.1, or
  // "V11" on serial port 1) with `eingaenge` inputs and node address 0012.
  static TolvTyp Sammler(const std::string& typ, const std::string& verbindung, int port,
                         int eingaenge) {
    TolvTyp record;
    record.iername = typ + "12";
    record.IERTyp = typ;
    record.KNOTENADR = "0012";
    record.VERBINDUNG = verbindung;
    record.MODEMNR = "127.0.0.1";
    record.IP_Port = port;
    record.Com = 1;
    record.TmOutConnect = 1;
    record.TmOutRead = 2;
    record.AnzEing = static_cast<int16_t>(eingaenge);
    return record;
  }

  // The daily log as UTF-8 text.
  std::string Log() const { return basis_.LogText(); }

  std::shared_ptr<peers::V2Station> station;
  std::shared_ptr<peers::TolvLogger> logger;
  int kesk_port = 0;
  int tolv_port = 0;
  std::vector<std::string> meldungen;

 private:
  CollectorBasis basis_;
  peers::PeerServer server_;
};

}  // namespace orvo::testing
