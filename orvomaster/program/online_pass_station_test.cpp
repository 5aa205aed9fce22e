// The online read of a central station against a simulated Quelm station on loopback TCP, with
// the built four-channel control decoding the M-Bus telegram it hands over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/raw_tables.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/mbus/station_tables.h"
#include "orvomaster/mbus/testing/mbus_control_registry.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/online_pass_run.h"
#include "platform/net/winsock.h"
#include "platform/serial/testing/recording_serial_port.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

TEST(OnlinePassStationTest, AStationIsReadWithTheDatesOfItsLastMBusReads) {
  MeterBasis basis("005");
  ResetMBusState();
  testing::MBusControlRegistry registry;
  ConnectProgram(nullptr);
  // Fixing the clock makes jetzt a known instant, and every time given to the station below is
  // derived from it.
  testing::SetRunningClock(vb::DateSerial(2026, 12, 10));
  const int32_t jetzt = DateVarToTm(vb::Variant(vb::Now()));
  peers::V2StationConfig config;
  config.family = peers::V2Family::kQuelm;
  config.address = "4711";
  // The station's times are jetzt minus 315532800; the expectations below take jetzt - 600 back,
  // so the pass adds this offset again when it reads.
  config.station_time = jetzt - 315532800;
  auto station = std::make_shared<peers::V2Station>(config);
  peers::QuelmMBusState mbus;
  mbus.channel_count = "1";
  // One channel, last read 600 s before now, holding the frame of the named meter for the control
  // to decode.
  mbus.channels = {
      {jetzt - 600 - 315532800, "", testing::MBusFrameHex("ELS_Elster-F96-Plus"), false}};
  station->SetMBus(mbus);
  // General information (clock, the rest "0") and basic settings (no outputs, two inputs).
  std::vector<std::string> g1(37, "0");
  // The first field of G1 puts the station clock one hour behind; the pass sets no clock, so this
  // is only read.
  g1[0] = std::to_string(jetzt - 3600 - 315532800);
  station->SetAnswer("G1", g1);
  station->SetAnswer("G8", {"1", "0", "0", "0", "0", "0", "V3.1", "2024", "0", "0", "2", "0", "4",
                            "0", "16.6", "0", "0", "2"});
  peers::PeerServer server;
  const int port = server.ServeOnTcp(station);
  server.Start();
  // The raw-data database is brought up to date before the collector record and its raw table are
  // created.
  ADO_RohdatenbankUpdate(rohdaten, true);
  basis.Basis({
      "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
      "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
      "IP_Port, TmOutRead, TmOutConnect) VALUES (1, 'Z4711', 4711, 'TCP', '127.0.0.1', 2, "
      "'Quelm', " +
          std::to_string(port) + ", 1, 2)",
      "INSERT INTO zaehler (LZNR, ZNAME, MB_Id, ZQuelle, EingNr, STUFE, SchnittstellenNr) "
      "VALUES (17, 'Wärme', '44493951', 'Z4711', 1, 1, 2)",
  });
  TolvTyp record;
  int32_t nr = 1;
  // This loads the record of iernr 1; its raw table and the M-Bus tables are created from that
  // record.
  ASSERT_EQ(ADO_Tolv_GetInfoAll(record, nr, true), vb::Variant(0)) << LetzterFehler;
  ASSERT_EQ(ADO_CreateTolvTabelle(rohdaten, record, 0), 0) << LetzterFehler;
  // The pass reads TolvListe at the grid row, so index 0 stays an empty record and the collector
  // sits at index 1.
  TolvListe = {TolvTyp(), record};
  Quelm_MBusTabelle_ErzeugenADO(TolvListe);

  platform::ui::FlexGrid collectors;
  // Eleven columns because the pass writes columns 8 to 10, and two rows so that row 1 exists.
  collectors.SetCols(11);
  collectors.SetRows(2);
  platform::ui::FlexGrid log;
  log.SetCols(2);
  log.SetRows(1);
  PlainStatusLabel label;
  std::string mail;
  platform::net::Winsock tcp;
  platform::serial::testing::RecordingSerialPort comm;
  Datenholen d{collectors, log, label, mail, tcp, comm, {}};
  int32_t limit = 0;
  // Uhrzeitsetzen is 0, and limit goes by reference to the memory reads.
  EXPECT_EQ(Alle_Tolv_OnlineZStand(d, 1, 0, limit), 0) << LetzterFehler;
  std::string gehoert;
  // The heard frames are joined with newlines so that one search covers all of them.
  for (const std::string& frame : station->RequestsHeard()) gehoert += frame + "\n";
  EXPECT_NE(gehoert.find("M0;M3;"), std::string::npos) << gehoert;
  EXPECT_NE(gehoert.find("M0;M4;0;"), std::string::npos) << gehoert;
  // The date expected in the mail and in MB_LastRead is the channel's read time, 600 s before now,
  // with the offset added back.
  int32_t gelesen = jetzt - 600;
  EXPECT_NE(mail.find(" MBus last Read Eing 01 am " + vb::CStr(TmToDate(gelesen))),
            std::string::npos)
      << mail;
  // Meter 17 is the one whose MB_Id and input 1 match the decoded channel.
  EXPECT_EQ(RawRows(adobasis, "SELECT MB_LastRead FROM zaehler WHERE LZNR = 17"),
            std::vector<std::string>{std::to_string(jetzt - 600)});
  // The pass opened the link itself, so it must be closed afterwards.
  EXPECT_NE(tcp.State(), platform::net::Winsock::sckConnected);
  server.Stop();
  // Clearing the shared list and the M-Bus state keeps this station out of other tests.
  TolvListe.clear();
  ResetMBusState();
}

}  // namespace
}  // namespace orvo
