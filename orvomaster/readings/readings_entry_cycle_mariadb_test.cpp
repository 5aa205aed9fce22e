#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/command_output.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/isql_query.h"
#include "orvomaster/portal/state.h"
#include "orvomaster/readings/readings_entry.h"
#include "orvomaster/readings/station_step.h"
#include "orvomaster/readings/station_values_connection.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;
using Rows = std::vector<std::string>;

// The readings entry as a fetch cycle of Mandant 600 drives it, once per collector:
//  - collector "T7" (Tolv, three inputs), twelve raw rows every 15 minutes after T0 with 1, 2
//    and 3 pulses: meter 11 on input 1, installed a day before T0, whose counter file, readings
//    table and portal end at T0 with the reading 1000; no meter on input 2; meter 13 on input
//    3, installed one hour after T0, without a counter file;
//  - Quelm station "Z0012" on a loopback peer, eight raw rows with 5 pulses: meter 21 on input
//    1 without a place assignment, so that its installation is its first raw value's time;
// both collectors loaded from the basis with FirmenSpMo 4 (counter files and readings table),
// raw rows and the readings database zst.mdb on SQLite, the portal of customer 600 on the
// private MariaDB server: databoxes "T7" (meters 701 to 703), "T77" (meter 777 on input 1)
// and "Z0012" (meter 801), a readings table with a unique key per meter and tm.
class ReadingsEntryCycleTest : public db::testing::MariaDbTest {
 protected:
  static constexpr int32_t kTolvRows = 12;
  static constexpr int32_t kStationRows = 8;
  static constexpr int32_t kStationBox = 2;

  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    b_ = std::make_unique<ReadingsBasis>(true, "600");
    t0_ = ReadingsBasis::At("10.01.2026 00:00:00");
    FirmenSpMo = 4;
    Kommandozeile = "-M600";
    testing::SetRunningClock(MandantStartFolder::DefaultNow());

    peers::V2StationConfig config;
    config.family = peers::V2Family::kQuelm;
    config.address = "0012";
    station_ = std::make_shared<peers::V2Station>(config);
    peers::QuelmPeriodState period;
    period.station_time = 1421409600;
    period.max_power = 1500;
    period.energy = 123.75;
    period.period_number = 48;
    station_->SetPeriodState(period);
    const int port = peer_server_.ServeOnTcp(station_);
    peer_server_.Start();

    ADO_RohdatenbankUpdate(rohdaten, true);
    b_->Basis({
        "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp) "
        "VALUES (1, 'T7', 7, 'TCP', '127.0.0.1', 3, 'Tolv')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead) VALUES (2, 'Z0012', 12, 'TCP', '127.0.0.1', 2, 'Quelm', " +
            std::to_string(port) + ", 1)",
        "INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat) VALUES (11, '09.01.2026 00:00')",
        "INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat) VALUES (13, '10.01.2026 01:00')",
    });
    CollectorBasis::CounterFile(11, 1, t0_ - 86400, t0_, 1000);
    ReadingsBasis::Readings({"INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, " +
                             std::to_string(t0_ - 3600) + ", 1, 1000)"});
    Meter(11, "T7", 1);
    Meter(13, "T7", 3);
    Meter(21, "Z0012", 1);

    const std::string fields = "05;" + server_.user + ";" + PasswortFuerIni(server_.password) +
                               ";" + server_.host + ";" + server_.port + ";" + database_->name() +
                               ";MySQL ODBC 5.1 Driver;";
    ReadingsBasis::SetIni("DB600_03", "txtConnectDBNr", fields);
    adoExport.Close();
    adoExport = db::Connection();
    adoExport.SetCursorLocation(db::adUseClient);
    adoExport.Open(ConnectionText());
    adoExportTyp = 5;
    ReadingsBasis::Portal({
        "CREATE TABLE lumio_customers (customer_id INT, customer_db_number INT)",
        "CREATE TABLE lumio_databoxes (databox_id INT, databox_customer_id INT, "
        "databox_name VARCHAR(50))",
        "CREATE TABLE lumio_meters (meter_id INT, meter_databox_id INT, meter_io_nr INT)",
        "CREATE TABLE lumio_meter_readings_600 (meter_id INT, index_id INT, tm INT, "
        "value DOUBLE, UNIQUE KEY one_tm (meter_id, tm))",
        "INSERT INTO lumio_customers VALUES (50, 600)",
    });
    PortalBox(1, "T7", {{701, 1}, {702, 2}, {703, 3}});
    PortalBox(3, "T77", {{777, 1}});
    PortalBox(kStationBox, "Z0012", {{801, 1}});
    ReadingsBasis::Portal({"INSERT INTO lumio_meter_readings_600 VALUES (701, 1, " +
                           std::to_string(t0_ - 3600) + ", 1000)"});

    testing::CreateRawTable("Z0012", 2, false);
    rohdaten.BeginTrans();
    TolvRows(1, kTolvRows);
    for (int32_t k = 1; k <= kStationRows; ++k) {
      b_->Raw({"INSERT INTO Z0012 (TM, MEZ, DateiNr, SatzNr, E001, E002, Databox_ID) VALUES (" +
               std::to_string(t0_ + 900 * k) + ", 1, 0, " + std::to_string(k) + ", 5, 7, " +
               std::to_string(kStationBox) + ")"});
    }
    rohdaten.CommitTrans();
    ConnectStationValuesReader();
  }

  void TearDown() override {
    SetStationValuesReader(nullptr);
    ResetLinkHost();
    ResetPortalState();
    ResetDevicesState();
    peer_server_.Stop();
    b_.reset();
    MariaDbTest::TearDown();
  }

  // Raw rows k = first to last of "T7" at T0 + 900 k, memory position k, with 1, 2 and 3
  // pulses.
  void TolvRows(int32_t first, int32_t last) {
    for (int32_t k = first; k <= last; ++k) {
      b_->Raw({"INSERT INTO T7 (TM, MEZ, DateiNr, SatzNr, E001, E002, E003, Databox_ID) VALUES (" +
               std::to_string(t0_ + 900 * k) + ", 1, 0, " + std::to_string(k) + ", 1, 2, 3, 1)"});
    }
  }

  // Meter `lznr` on `input` of collector `source` in the basis and in the readings database.
  void Meter(int32_t lznr, const std::string& source, int32_t input) {
    b_->Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, STUFE, FAKTOR, IMPULSE, TARIF, "
         "TARIFGRP, TaGemessen, OFFSET, ZNR, QuelmTyp, ZNAME) VALUES (" +
         std::to_string(lznr) + ", '" + source + "', " + std::to_string(input) +
         ", 1, 1, 1, '1;', 2, 0, 0, 'Z', 0, 'Z" + std::to_string(lznr) + "')"});
    ReadingsBasis::Readings({"INSERT INTO zaehler (lznr, zname) VALUES (" + std::to_string(lznr) +
                             ", 'Z" + std::to_string(lznr) + "')"});
  }

  // The portal's databox `name` with its meters as (meter, input).
  static void PortalBox(int32_t box, const std::string& name,
                        std::initializer_list<std::pair<int32_t, int32_t>> meters) {
    ReadingsBasis::Portal(
        {"INSERT INTO lumio_databoxes VALUES (" + std::to_string(box) + ", 50, '" + name + "')"});
    for (const auto& [meter, input] : meters) {
      ReadingsBasis::Portal({"INSERT INTO lumio_meters VALUES (" + std::to_string(meter) + ", " +
                             std::to_string(box) + ", " + std::to_string(input) + ")"});
    }
  }

  // One cycle: each collector loaded from the basis, the station's link opened over the
  // program's link controls as its readout leaves it, and the readings entered.
  void Cycle() {
    for (int32_t iernr : {1, 2}) {
      TolvTyp record;
      ASSERT_EQ(ADO_Tolv_GetInfoAll(record, iernr), Variant(int32_t{0})) << LetzterFehler;
      ASSERT_EQ(record.Speichermodell, 6);
      const bool station = record.IERTyp == "Quelm";
      if (station) {
        LinkHost& host = frmVerbindung();
        ASSERT_EQ(ADO_Tolv_Connect(record, host.Winsock1(), host.Comm1(), b_->label), Variant(0))
            << LetzterFehler;
        AktDataboxId = kStationBox;
      }
      Variant tm_von(int32_t{0});
      Variant von_eing(int32_t{0});
      EXPECT_TRUE(Tolv_ZaehlerstaendeEintragen(record, b_->grid, b_->label, detail_, nullptr,
                                               b_->log_grid, tm_von, von_eing, Variant(1))
                      .IsEmpty())
          << LetzterFehler;
      if (station) {
        LinkHost& host = frmVerbindung();
        ADO_Tolv_Close(record, host.Winsock1(), host.Comm1(), b_->label);
      }
    }
  }

  // The series the independent reader decodes from meter `lznr`'s RB6 file.
  static std::string FileSeries(int32_t lznr) {
    const std::string file = platform::fs::ResolvePath(RB6_DateiName(DBPath, lznr, 1));
    return testing::Ausgabe("python3 " ORVO_COUNTERFILES_SCRIPT " dump '" + file +
                            "' | grep -v header");
  }
  // The records meter 11's counter file held before the cycle: its first time, an empty
  // record and the reading 1000 at T0.
  std::string History11() const {
    return std::to_string(t0_ - 86400) + " 0.0\n0 0.0\n" + std::to_string(t0_) + " 1000.0\n";
  }
  // The lines of `FileSeries` for the raw rows k = first to last: T0 + 900 k and the reading
  // `base` + `step` * (k - first + 1), as the reader prints whole numbers.
  std::string FileLines(int32_t first, int32_t last, int32_t base, int32_t step) const {
    std::string lines;
    for (int32_t k = first; k <= last; ++k) {
      lines += std::to_string(t0_ + 900 * k) + " " + std::to_string(base + step * (k - first + 1)) +
               ".0\n";
    }
    return lines;
  }
  // Rows "id|tm|reading" for the raw rows k = first to last: tm = raw Tm - 3600 and the reading
  // `base` + `step` * (k - first + 1).
  Rows Readings(int32_t id, int32_t first, int32_t last, int32_t base, int32_t step) const {
    Rows rows;
    for (int32_t k = first; k <= last; ++k) {
      rows.push_back(std::to_string(id) + "|" + std::to_string(t0_ + 900 * k - 3600) + "|" +
                     std::to_string(base + step * (k - first + 1)));
    }
    return rows;
  }
  static Rows Joined(std::initializer_list<Rows> parts) {
    Rows all;
    for (const Rows& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }
  // The rows of `rows` that belong to `id`.
  static Rows Of(const Rows& rows, int32_t id) {
    Rows mine;
    const std::string prefix = std::to_string(id) + "|";
    for (const std::string& row : rows) {
      if (row.starts_with(prefix)) mine.push_back(row);
    }
    return mine;
  }
  static Rows StoredReadings() {
    return RawRows(ado_ZStaende, "SELECT lznr, tm, zstand FROM zaehlerstaende ORDER BY lznr, tm");
  }
  Rows PortalReadings() const {
    return Portal(
        "SELECT meter_id, tm, value FROM lumio_meter_readings_600 WHERE index_id = 1 "
        "ORDER BY meter_id, tm");
  }
  Rows OnlineRows() const { return Portal("SELECT Databox_ID, MPNr FROM Lumio_Online_600"); }
  Rows Portal(const std::string& sql) const { return testing::IsqlRows(ConnectionText(), sql); }
  int G9Requests() {
    int n = 0;
    for (const std::string& heard : station_->RequestsHeard()) {
      if (heard.find("G9") != std::string::npos) ++n;
    }
    return n;
  }

  std::unique_ptr<ReadingsBasis> b_;
  PlainStatusLabel detail_;
  peers::PeerServer peer_server_;
  std::shared_ptr<peers::V2Station> station_;
  int32_t t0_ = 0;
};

// One cycle enters every collector's new raw rows: the counter files continue from their
// last reading (meter 11), start at the installation (meter 13) or after the first raw value
// (meter 21); zaehlerstaende and the portal get tm = raw Tm - 3600 and the running readings;
// the input without a meter reaches the portal only, databox "T77" gets nothing of "T7"; the
// station's values are read once (one G9 request) into one online row. A second cycle without
// new raw rows writes nothing but the station's next online row.
TEST_F(ReadingsEntryCycleTest, OneCycleEntersEachCollectorsRawRowsOnce) {
  Cycle();
  if (HasFatalFailure()) return;

  const std::string file11 = History11() + FileLines(1, kTolvRows, 1000, 1);
  const std::string file13 = FileLines(5, kTolvRows, 0, 3);
  const std::string file21 = FileLines(2, kStationRows, 0, 5);
  EXPECT_EQ(FileSeries(11), file11);
  EXPECT_EQ(FileSeries(13), file13);
  EXPECT_EQ(FileSeries(21), file21);

  // Meter 13's readings start, as its counter file does, with the first raw row after its
  // installation, from 0, in zaehlerstaende and in the portal; meter 21's from the first row,
  // as it has no place assignment.
  const Rows stored = Joined({{"11|" + std::to_string(t0_ - 3600) + "|1000"},
                              Readings(11, 1, kTolvRows, 1000, 1),
                              Readings(13, 5, kTolvRows, 0, 3),
                              Readings(21, 1, kStationRows, 0, 5)});
  EXPECT_EQ(StoredReadings(), stored);

  const Rows portal = Joined({{"701|" + std::to_string(t0_ - 3600) + "|1000"},
                              Readings(701, 1, kTolvRows, 1000, 1),
                              Readings(702, 1, kTolvRows, 0, 2),
                              Readings(703, 5, kTolvRows, 0, 3),
                              Readings(801, 1, kStationRows, 0, 5)});
  EXPECT_EQ(PortalReadings(), portal);
  EXPECT_EQ(G9Requests(), 1);
  EXPECT_EQ(OnlineRows(), Rows{"2|48"});

  Cycle();
  if (HasFatalFailure()) return;
  EXPECT_EQ(FileSeries(11), file11);
  EXPECT_EQ(FileSeries(13), file13);
  EXPECT_EQ(FileSeries(21), file21);
  EXPECT_EQ(StoredReadings(), stored);
  EXPECT_EQ(PortalReadings(), portal);
  EXPECT_EQ(G9Requests(), 2);
  EXPECT_EQ(OnlineRows(), (Rows{"2|48", "2|48"}));
  EXPECT_EQ(b_->LogText().find("Fehler"), std::string::npos) << b_->LogText();
}

// Raw rows that a later readout adds continue every store's running reading where the
// previous cycle left it.
TEST_F(ReadingsEntryCycleTest, ALaterCycleContinuesTheRunningReadings) {
  Cycle();
  if (HasFatalFailure()) return;
  TolvRows(kTolvRows + 1, kTolvRows + 2);
  Cycle();
  if (HasFatalFailure()) return;

  const int32_t last = kTolvRows + 2;
  EXPECT_EQ(FileSeries(11), History11() + FileLines(1, last, 1000, 1));
  EXPECT_EQ(FileSeries(13), FileLines(5, last, 0, 3));
  EXPECT_EQ(Of(StoredReadings(), 13), Readings(13, 5, last, 0, 3));
  EXPECT_EQ(Of(PortalReadings(), 701), Joined({{"701|" + std::to_string(t0_ - 3600) + "|1000"},
                                               Readings(701, 1, last, 1000, 1)}));
  EXPECT_EQ(Of(PortalReadings(), 702), Readings(702, 1, last, 0, 2));
}

}  // namespace
}  // namespace orvo
