#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"

// For tests of the station checks: the raw tables of the central stations on rohdaten, Z2519
// with 46 value columns and Z2520 with 35 and its mark column Fehler, and rows put into them
// in the order given (which need not be Tm order).
namespace orvo::testing {

inline void CreateStationTables(bool mysql) {
  CreateRawTable("Z2519", 46, mysql);
  CreateRawTable("Z2520", 35, mysql, mysql ? ", Fehler INT" : ", Fehler LONG");
}

// One value of a station row: column name and SQL literal ("E028", "1.5").
using StationValue = std::pair<std::string, std::string>;

// Adds a row of memory file `datei` at `tm` with the given values (others Null).
inline void StationRow(const std::string& table, int32_t tm,
                       const std::vector<StationValue>& values, int32_t datei = 0) {
  std::string columns = "TM, DateiNr, SatzNr, Databox_ID";
  std::string literals = std::to_string(tm) + ", " + std::to_string(datei) + ", 1, 0";
  for (const StationValue& value : values) {
    columns += ", " + value.first;
    literals += ", " + value.second;
  }
  rohdaten.Execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + literals + ")");
}

// A start folder of Mandant 005 whose raw data (rohdaten) is a SQLite file holding the two
// station tables, empty. The database globals are reset when it goes.
class StationBasis : public JetConnectionFolder {
 public:
  StationBasis() {
    ResetDatabaseState();
    rohdaten = Open("Rohdaten.mdb");
    CreateStationTables(false);
  }
  ~StationBasis() { ResetDatabaseState(); }
};

}  // namespace orvo::testing
