#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/logger_readout.h"
#include "orvomaster/acquisition/raw_tables.h"
#include "orvomaster/acquisition/slave_info_by_family.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/ui/flex_grid.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

// For tests of the logger memory readout: a Tolv logger (node 12, 8 inputs, a peak ring of
// `ring_size`) served on loopback whose clock the test moves on, and collector 1 "T12" on it in
// the basis of Mandant 005, with its raw table on rohdaten. A run builds the record from the
// basis (so it starts from what MinMaxTm holds), opens the link, reads the slave information
// and calls the readout in automatic mode, as a collection run does.
namespace orvo::testing {

// The Tm of the logger's first record: 01.07.2024 11:00:00.
inline constexpr int64_t kFirstRecordTm = 1719831600;

class LoggerReadoutBasis {
 public:
  // `raw_data`: a connection text for the raw data on the private MariaDB server (engine 5)
  // in place of the basis' own SQLite raw-data file. `peak_ring`: the record Tm of each slot
  // of a ring of `ring_size` as it stands (peers::TolvLoggerConfig::peak_ring), in place of a
  // record every quarter hour.
  explicit LoggerReadoutBasis(int ring_size, const std::string& raw_data = "",
                              std::vector<int64_t> peak_ring = {}) {
    ring_size_ = ring_size;
    peers::TolvLoggerConfig config;
    config.inputs = 8;
    config.peak_slots = ring_size;
    config.first_record_tm = kFirstRecordTm;
    config.peak_ring = std::move(peak_ring);
    logger = std::make_shared<peers::TolvLogger>(config);
    logger->SetClock([this] { return now_.load(); });
    port = server_.ServeOnTcp(logger);
    server_.Start();
    rohdatenTyp = 1;
    if (!raw_data.empty()) {
      rohdaten.Close();
      rohdaten = platform::db::Connection();  // no provider kept from the SQLite file
      rohdaten.Open(raw_data);
      rohdatenTyp = 5;
    }
    ADO_RohdatenbankUpdate(rohdaten, true);
    basis.Basis({
        "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES (1, 'T12', 12, 'TCP', '127.0.0.1', 8, 'Tolv', " +
            std::to_string(port) + ", 1, 2)",
    });
    grid.SetCols(2);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    Records(1);
    TolvTyp record = Load();
    EXPECT_EQ(ADO_CreateTolvTabelle(rohdaten, record, 0), 0) << LetzterFehler;
  }
  ~LoggerReadoutBasis() {
    tcp.Close();
    server_.Stop();
    ResetDevicesState();
  }

  // Lets the logger have stored `count` records (the newest one 60 s old) and sets the
  // program's clock to the logger's.
  void Records(int64_t count) {
    now_ = kFirstRecordTm + 900 * (count - 1) + 60;
    int32_t now = static_cast<int32_t>(now_.load());
    SetRunningClock(TmToDateTage(now));
  }

  // Collector 1 as the collector list builds it.
  static TolvTyp Load() {
    TolvTyp record;
    int32_t nr = 1;
    EXPECT_EQ(ADO_Tolv_GetInfoAll(record, nr, true), platform::vb::Variant(0)) << LetzterFehler;
    return record;
  }

  // A run as a collection run makes it (automatic mode), or with `first` >= 0 as the
  // single-logger panel reads a range; `record` keeps the collector record afterwards.
  // `before_readout` runs between the slave information and the readout.
  int32_t Run(int32_t read_limit = 0, const std::function<void()>& before_readout = {},
              int32_t first = -1, int32_t last = -1, bool range = false) {
    record = Load();
    lines.lines.clear();
    EXPECT_EQ(ADO_Tolv_Connect(record, tcp, comm, label), platform::vb::Variant(0));
    int16_t link_kind = -1;
    EXPECT_EQ(Tolv_GetSlaveInfo(comm, tcp, record, grid, label, link_kind), 0) << LetzterFehler;
    heard_ = logger->DataHeard(9).size();
    if (before_readout) before_readout();
    limit = read_limit;
    const int32_t result = Tolv_DatenholenAusHS(tcp, comm, record, label, lines, clock_flag, limit,
                                                first, last, range);
    ADO_Tolv_Close(record, tcp, comm, label);
    return result;
  }

  // The positions the readout asked for, in order.
  std::vector<int> Requests() {
    const std::vector<std::string> heard = logger->DataHeard(9);
    std::vector<int> positions;
    for (size_t k = heard_; k < heard.size(); ++k) positions.push_back(std::stoi(heard[k]));
    return positions;
  }

  // The raw table's rows of file 0 ("SatzNr|TM|E001|E008"), oldest first.
  static std::vector<std::string> Rows() {
    return RawRows(rohdaten,
                   "SELECT SatzNr, TM, E001, E008 FROM T12 WHERE DateiNr = 0 ORDER BY TM");
  }
  // The rows the logger's records `first` to `last` (counted from 0) make.
  std::vector<std::string> RecordRows(int64_t first, int64_t last) const {
    std::vector<std::string> rows;
    for (int64_t k = first; k <= last; ++k) {
      rows.push_back(std::to_string(k % ring_size() + 1) + "|" +
                     std::to_string(kFirstRecordTm + 900 * k) + "|" + std::to_string(1000 + k) +
                     "|" + std::to_string(8000 + k));
    }
    return rows;
  }
  int ring_size() const { return ring_size_; }

  CollectorBasis basis;
  std::shared_ptr<peers::TolvLogger> logger;
  int port = 0;
  platform::net::Winsock tcp;
  platform::serial::PosixSerialPort comm{"/dev/null"};
  platform::ui::FlexGrid grid;
  PlainStatusLabel label;
  PlainReadoutLines lines;
  TolvTyp record;
  int32_t clock_flag = -7;
  int32_t limit = 0;

 private:
  peers::PeerServer server_;
  std::atomic<int64_t> now_{0};
  size_t heard_ = 0;
  int ring_size_ = 0;
};

}  // namespace orvo::testing
