#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orvomaster/acquisition/station_file_commands.h"
#include "orvomaster/acquisition/station_readout.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"

// For tests of the station readout: a simulated station on loopback, whose memory files hold
// quarter-hour records with two values each (record k: station time kFirst + 900 k, values k
// and 10 k), its raw table and MinMaxTm on rohdaten and its data folder "Daten\". The caller
// has made the start folder current and opened rohdaten.
namespace orvo::testing {

// The station time of the first record of every file: Tm 1719831600, 01.07.2024 11:00:00.
inline constexpr long long kFirst = 1404298800;
inline constexpr int32_t kEpoch = 315532800;

class StationReadoutBasis {
 public:
  // `mysql`: the raw table in the server's DDL (engine 5).
  explicit StationReadoutBasis(bool mysql = false, const std::string& node = "0007") : peer(node) {
    SetRunningClock(platform::vb::DateSerial(2026, 12, 10));
    ADO_RohdatenbankUpdate(rohdaten, true);
    DatenPath = ".\\Daten\\";
    std::filesystem::create_directories("Daten");
    TolvTyp& s = peer.collector();
    s.IERTyp = "QuelmV2";
    s.AnzEing = 2;
    s.TmOutRead = 0.3;
    for (TolvHSDatei& h : s.HS_Datei) {
      h.HS_SpalteSpPlatzNr = 1;
      h.HS_SpalteTm = 2;
      h.HS_SpalteStartEing = 3;
      h.HS_AnzEing = 2;
    }
    CreateRawTable(s.iername, 8, mysql);
  }

  // A file below the start folder as bytes ("" when missing).
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  TolvTyp& station() { return peer.collector(); }
  peers::StationMemory& memory() { return peer.station().memory(); }

  // Makes memory file `number` a ring of `size` and stores `records` records in it.
  void Fill(int number, int size, int records) {
    memory().SetFile(number, size);
    sizes_[number] = size;
    Add(number, records);
  }
  // Stores `records` more records behind the newest one of file `number`.
  void Add(int number, int records) {
    for (int r = 0; r < records; ++r) {
      const long long k = added_[number]++;
      memory().Add(number, kFirst + 900 * k, {k, 10 * k});
    }
  }
  // The row a record of file index `i` at `position` makes: "DateiNr|SatzNr|TM|E001|E002".
  std::string Row(int i, int number, int position) {
    const peers::StationRecord r = memory().At(number, position);
    return std::to_string(i) + "|" + std::to_string(position) + "|" +
           std::to_string(r.station_time + kEpoch) + "|" + std::to_string(r.values.at(0)) + "|" +
           std::to_string(r.values.at(1));
  }
  // The rows the raw table holds for file index `i`, oldest first.
  std::vector<std::string> Rows(int i) {
    return RawRows(rohdaten, "SELECT DateiNr, SatzNr, TM, E001, E002 FROM " + station().iername +
                                 " WHERE DateiNr = " + std::to_string(i) + " ORDER BY TM");
  }
  // The rows file `number` at index `i` should have given, oldest position first.
  std::vector<std::string> RingRows(int i, int number) {
    std::vector<std::string> rows;
    const int oldest = memory().Oldest(number);
    const int newest = memory().Newest(number);
    for (int p = oldest;; p = p % sizes_[number] + 1) {
      rows.push_back(Row(i, number, p));
      if (p == newest) break;
    }
    return rows;
  }
  // The record requests heard since the last call.
  std::vector<std::string> NewRecordRequests() {
    std::vector<std::string> heard = peer.station().RequestsHeard();
    std::vector<std::string> reads;
    for (size_t k = seen_; k < heard.size(); ++k) {
      if (heard[k].find("r0;") != std::string::npos) reads.push_back(heard[k]);
    }
    seen_ = heard.size();
    return reads;
  }

  int32_t ReadInfo() { return Quelm_HS_DateiInfo_Lesen(peer.tcp(), peer.comm(), station()); }
  int32_t Readout(int32_t read_limit = 0, int32_t selection = -1, double start = -1) {
    limit = read_limit;
    return Quelm_DatenholenAlleDateienAusHS(peer.tcp(), peer.comm(), station(), label, lines, 0,
                                            limit, selection, start);
  }

  QuelmStationPeer peer;
  PlainStatusLabel label;
  PlainReadoutLines lines;
  int32_t limit = 0;

 private:
  std::map<int, long long> added_;
  std::map<int, int> sizes_;
  size_t seen_ = 0;
};

}  // namespace orvo::testing
