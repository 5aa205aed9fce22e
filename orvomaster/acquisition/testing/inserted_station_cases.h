#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/station_readout_basis.h"
#include "orvomaster/database/testing/raw_rows.h"

// For the tests of the readers of a station's positions (the readout and the gap fill) on
// station Z2519, whose rows an INSERT of its own writes: how many values a row takes from the
// replies, by file entry, inputs and the values each reply holds. The readers share the
// cases.
namespace orvo::testing {

// Station Z2519's counter file (number 4, list place 0) holds positions 1 to 6 of a ring of
// 10; the reply of position p holds `sent` values, p, 10 p, 100 p, ...
struct InsertedValuesCase {
  std::string what;
  int32_t entry;   // HS_AnzEing of the counter file
  int16_t inputs;  // AnzEing: the statement's columns
  int sent;        // values each reply holds before its check field
  int written;     // values a row holds, E001 onward; E001 to E004 behind them stay Null
  // A line the grid shows `times` times ("" none, and no line about the entry at all).
  std::string line;
  int times = 1;
  // > 0: position 3 sends value number `bad` as "abc", every time, and is passed over.
  int bad = 0;
  // > 0: every reply sends value number `blank` empty.
  int blank = 0;
};

inline std::vector<InsertedValuesCase> InsertedValuesCases() {
  return {
      // The entry names fewer values than the station sends and the table holds: every value
      // of the reply is written.
      {"entry 2 of 4 inputs", 2, 4, 4, 4, ""},
      {"entry 0", 0, 4, 4, 4, ""},
      // The table's inputs bound the row, wherever the entry stands.
      {"inputs below the reply", 2, 3, 4, 3, ""},
      {"entry above the inputs", 5, 3, 4, 3, "Datei 4 : Eintrag nennt 5 Werte, Station sendet 4"},
      // A reply shorter than entry and inputs: its values, never its check field.
      {"reply of 2", 3, 3, 2, 2, "Datei 4 : Eintrag nennt 3 Werte, Station sendet 2"},
      // A value past the entry is judged as the others.
      {"bad value past the entry", 2, 4, 4, 4, "Satz auf Pos 3 : Wert ungültig in Eingang 4 : abc",
       3, 4},
      // A field past the entry that the station leaves empty at the end of its values is a
      // value it does not send: the reply is stored with those before it.
      {"empty last value past the entry", 2, 4, 4, 3, "", 1, 0, 4},
  };
}

// The case's name as a test name.
inline std::string InsertedValuesName(const InsertedValuesCase& c) {
  std::string name = c.what;
  for (char& ch : name) {
    if (ch == ' ') ch = '_';
  }
  return name;
}

// Station Z2519 of case `c` with its raw table (`mysql`: in the server's DDL), its file list
// read and its entry and inputs set as the case says.
class InsertedStation {
 public:
  InsertedStation(const InsertedValuesCase& c, bool mysql) : b(mysql, "2519"), c_(c) {}

  // False when the station does not answer its file list.
  bool Prepare() {
    if (!b.peer.connected()) return false;
    b.Fill(4, 10, 6);
    for (int p = 1; p <= 6; ++p) {
      std::vector<long long> values;
      for (long long v = p; static_cast<int>(values.size()) < c_.sent; v *= 10) values.push_back(v);
      b.memory().Put(4, p, peers::StationRecord{b.memory().At(4, p).station_time, values});
    }
    if (c_.bad > 0) b.memory().SetValueText(4, 3, c_.bad, "abc");
    for (int p = 1; c_.blank > 0 && p <= 6; ++p) b.memory().SetValueText(4, p, c_.blank, "");
    if (b.ReadInfo() != 1) return false;
    b.station().AnzEing = c_.inputs;
    b.station().HS_Datei[0].HS_AnzEing = c_.entry;
    b.NewRecordRequests();
    return true;
  }

  // The rows of positions 1 to 6 as the case wants them: "SatzNr|TM|E001|E002|E003|E004".
  std::vector<std::string> Expected() {
    std::vector<std::string> rows;
    for (int p = 1; p <= 6; ++p) {
      if (c_.bad > 0 && p == 3) continue;
      std::string row =
          std::to_string(p) + "|" + std::to_string(b.memory().At(4, p).station_time + kEpoch);
      long long v = p;
      for (int i = 1; i <= 4; ++i, v *= 10) {
        row += "|" + (i <= c_.written ? std::to_string(v) : std::string("NULL"));
      }
      rows.push_back(row);
    }
    return rows;
  }
  // The rows the table holds for the counter file, oldest first.
  std::vector<std::string> Stored() const {
    return RawRows(rohdaten,
                   "SELECT SatzNr, TM, E001, E002, E003, E004 FROM Z2519 WHERE DateiNr = 0 "
                   "ORDER BY TM");
  }
  // How often the grid shows the case's line (after the station's name), or, for a case
  // without one, any line about the entry; ExpectedLines is how often it should.
  int Lines() const {
    const std::string end = c_.line.empty() ? "Eintrag nennt" : "\tZ2519 " + c_.line;
    int count = 0;
    for (const std::string& line : b.lines.lines) {
      if (c_.line.empty() ? line.find(end) != std::string::npos : line.ends_with(end)) ++count;
    }
    return count;
  }
  int ExpectedLines() const { return c_.line.empty() ? 0 : c_.times; }

  StationReadoutBasis b;

 private:
  const InsertedValuesCase c_;
};

}  // namespace orvo::testing
