/*
 * Builds and sends the Quelm station requests for memory files and keeps their answers in the
 * record's HS_Datei list. The helpers turn semicolon-separated answer fields into numbers and Tm
 * values and copy the five file-information fields into an entry. Quelm_HS_DateiInfo_Lesen resets
 * the list and places each file found by Quelm_HS_DateiNameZuNr. Quelm_HS_DateiInfoLesenEinzeln
 * refreshes one entry and Quelm_HS_DateiInfoAnzeigen all used ones, while Quelm_HS_PosLesen reads
 * single records through an entry's read command and position column. The counter-input file also
 * sets the record's memory size and current position.
 */
#include "orvomaster/acquisition/station_file_commands.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "orvomaster/devices/link_kind.h"
#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/devices/quelm_station_time.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The number value of answer field `n` (its leading number, 0 when there is none).
double FieldNumber(const std::string& answer, int32_t n) {
  // Field 0 is the echoed node part (as in "y0007;1234;..."), so data fields count from 1.
  return vb::Val(TextFieldGet(answer, static_cast<int16_t>(n), ";"));
}

// A station time field of an answer as a Tm.
int32_t FieldTm(const std::string& answer, int32_t n) {
  // Adds kStationTimeStart to the station's seconds, so a station time of 0 becomes exactly
  // kStationTimeStart.
  return vb::CLng(vb::Variant(FieldNumber(answer, n) + kStationTimeStart));
}

// Takes the five fields of a file-information answer into `entry`.
void TakeFileInfo(const std::string& answer, TolvHSDatei& entry) {
  entry.HS_AnzDaten = vb::CLng(vb::Variant(FieldNumber(answer, 1)));
  entry.HS_PosBis = vb::CLng(vb::Variant(FieldNumber(answer, 2)));
  entry.HS_PosVon = vb::CLng(vb::Variant(FieldNumber(answer, 3)));
  entry.HS_PosBisTm = FieldTm(answer, 4);
  entry.HS_PosVonTm = FieldTm(answer, 5);
}

// The memory size and the current position of a station follow its counter-input file.
void TakeCurrentPosition(TolvTyp& record, const TolvHSDatei& entry) {
  record.AnzPeak = entry.HS_AnzDaten;
  record.PeakAktSpeicherPlatzTm = entry.HS_PosBisTm;
  record.PeakAktSpeicherPlatz = entry.HS_PosBis;
}

// Sends the file-information request for memory file `number` (one try) and keeps the answer
// when it tells of more than 2 records.
bool AskFileInfo(platform::net::Winsock& tcp, platform::serial::SerialPort& comm, TolvTyp& record,
                 int32_t number, std::string& answer) {
  int16_t link_kind = kLinkChoose;
  // The number is written in two digits: number 1 at node 0007 gives "y0007g0;01;;x". This helper
  // always uses "g0", not the entry's HS_BefInfo.
  const std::string request =
      QuelmRequestStart(record) + "g0;" + vb::Format(static_cast<double>(number), "00") + ";;x";
  const int32_t rc =
      Quelm_SendeBefehl(tcp, comm, link_kind, request, "y", "x", record, answer, false, 1);
  // A file with 0, 1 or 2 records is treated like a failed exchange.
  return rc == 0 && FieldNumber(answer, 1) > 2;
}

}  // namespace

int32_t Quelm_HS_PosLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                          TolvTyp& record, int32_t i, int32_t position, std::string& answer,
                          int32_t& tm, int32_t tries) {
  // Both outputs are cleared first, and tm is set only on success, so every non-zero result leaves
  // tm at 0.
  answer.clear();
  tm = 0;
  int32_t result = -1;
  try {
    // at() throws for an index past the list, and the catch turns that into -1.
    const TolvHSDatei& entry = record.HS_Datei.at(CheckedIndex(i, kMaxHSDateiNr));
    const std::string command = entry.HS_BefRead.empty() ? "r0" : entry.HS_BefRead;
    // Unlike the info request, the file number is not padded: "y0007r0;4;1234;;x".
    const std::string request = QuelmRequestStart(record) + command + ";" +
                                std::to_string(entry.HS_Nr) + ";" + std::to_string(position) +
                                ";;x";
    // Each pass is one exchange. A failed exchange and an answer for another position both use up
    // a try, and one request is always sent even when tries is 0 or less.
    for (int32_t attempts = 0;;) {
      if (QuelmEinzelBefehl(tcp, comm, record, request, answer) == 0) {
        if (LogSchalter[0] != 0) LogSchreiben(answer, ".csv", true, "yymmdd");
        // HS_SpalteSpPlatzNr names the answer field that holds the position; only an answer naming
        // the position asked is taken.
        if (FieldNumber(answer, entry.HS_SpalteSpPlatzNr) == position) {
          tm = vb::CLng(vb::Variant(std::trunc(FieldNumber(answer, 2)) + kStationTimeStart));
          // Station time 0 marks an empty position: the read stops with no retry and tm goes back
          // to 0.
          if (tm == kStationTimeStart) {
            tm = 0;
            return -3;
          }
          return 0;
        }
      }
      ++attempts;
      if (attempts >= tries) return -2;
    }
  } catch (const std::exception&) {
    // Any std::exception from the lookup or the exchanges ends here with -1.
    return result;
  }
}

int16_t Quelm_HS_DateiNameZuNr(int32_t number, std::string& name) {
  struct Place {
    int32_t number;
    const char* name;
    int16_t index;
  };
  // Numbers 1 and 5 share place 3, and no other place is shared. Number 9 maps to place 9 here,
  // although Quelm_HS_DateiInfo_Lesen stores the minute data at place 3.
  static constexpr Place kPlaces[] = {
      {1, "Temperatur", 3},   {2, "Schalthandlungen", 1}, {3, "Störungen", 2},
      {4, "Zähleingänge", 0}, {5, "AnalogEingänge", 3},   {6, "BetrH", 4},
      {7, "Mbus_Werte", 5},   {8, "Alarme", 6},           {9, "Minutendaten", 9},
  };
  for (const Place& place : kPlaces) {
    if (place.number == number) {
      name = place.name;
      return place.index;
    }
  }
  name.clear();
  return -1;
}

void Quelm_HS_DateienZuruecksetzen(TolvTyp& record) {
  // HS_PosLastRead, HS_SpalteSpPlatzNr and HS_TabDateiNr are not touched, so read progress
  // survives a rebuild.
  for (TolvHSDatei& entry : record.HS_Datei) {
    entry.HS_Nr = 0;
    entry.HS_AnzDaten = 0;
    entry.HS_PosVon = 0;
    entry.HS_PosBis = 0;
    entry.HS_PosVonTm = 0;
    entry.HS_PosBisTm = 0;
    entry.HS_DName.clear();
    entry.HS_BefRead = "r0";
    entry.HS_BefInfo = "g0";
  }
}

int32_t Quelm_HS_DateiInfo_Lesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                 TolvTyp& record) {
  int32_t count = 0;
  int32_t highest = -1;
  // Places already claimed, each bounded by semicolons: after places 3 and 1 it reads ";3;1;".
  std::string seen = ";";
  Quelm_HS_DateienZuruecksetzen(record);
  std::string answer;
  for (int32_t n = 1; n <= 5; ++n) {
    if (!AskFileInfo(tcp, comm, record, n, answer)) continue;
    std::string name;
    const int16_t index = Quelm_HS_DateiNameZuNr(n, name);
    const std::string mark = ";" + std::to_string(index) + ";";
    // The first file to claim a shared place keeps it. With both 1 and 5 present, number 5 is
    // asked but not stored, so five files give 4 entries.
    if (seen.find(mark) != std::string::npos) continue;
    seen += std::to_string(index) + ";";
    TolvHSDatei& entry = record.HS_Datei[index];
    entry.HS_Nr = static_cast<uint8_t>(n);
    TakeFileInfo(answer, entry);
    entry.HS_DName = name;
    if (n == 4) TakeCurrentPosition(record, entry);
    // index is never -1 here, since numbers 1 to 5 all have places.
    highest = std::max<int32_t>(highest, index);
    ++count;
  }
  // Val("5000") is 5000 while "005" gives 5; the node must match a whole entry between semicolons.
  const bool minute_data =
      vb::Val(MandantNr) == 5000 ||
      std::string(";8853;8195;").find(";" + record.KNOTENADR.str() + ";") != std::string::npos;
  if (minute_data && AskFileInfo(tcp, comm, record, 9, answer)) {
    // The minute data take place 3 even when number 1 or 5 already filled it; only the name at
    // place 9 is cleared.
    record.HS_Datei[9].HS_DName.clear();
    TolvHSDatei& entry = record.HS_Datei[3];
    entry.HS_Nr = 9;
    TakeFileInfo(answer, entry);
    entry.HS_DName = "Minutendaten";
    // While HS_TabDateiNr of place 3 is 0, the minute data override the current position taken
    // from the counters.
    if (entry.HS_TabDateiNr == 0) TakeCurrentPosition(record, entry);
    highest = std::max<int32_t>(highest, 3);
    ++count;
  }
  // With no file found this is 0; counters at place 0 and minute data at place 3 give 4, leaving
  // places 1 and 2 free.
  record.HS_AnzDateien = static_cast<uint8_t>(highest + 1);
  return count;
}

int32_t Quelm_HS_DateiInfoLesenEinzeln(platform::net::Winsock& tcp,
                                       platform::serial::SerialPort& comm, TolvTyp& record,
                                       int32_t i) {
  // Rejects i before any request is sent: 12 gives -1.
  if (i > kMaxHSDateiNr || i < 0) return -1;
  TolvHSDatei& entry = record.HS_Datei[i];
  // An info command of 0 or 1 characters, such as a bare "g", becomes "g0".
  if (entry.HS_BefInfo.size() <= 1) entry.HS_BefInfo = "g0";
  std::string answer;
  for (int32_t attempts = 0;;) {
    // A free entry is asked as number 4 and keeps that number afterwards.
    if (entry.HS_Nr == 0) entry.HS_Nr = 4;
    int16_t link_kind = kLinkChoose;
    const std::string request = QuelmRequestStart(record) + entry.HS_BefInfo + ";" +
                                vb::Format(static_cast<double>(entry.HS_Nr), "00") + ";;x";
    const int32_t rc =
        Quelm_SendeBefehl(tcp, comm, link_kind, request, "y", "x", record, answer, false, 1);
    // More than 4 fields means the five info fields follow the node part.
    if (rc == 0 && TextFieldGetAnz(answer, ";") > 4) {
      try {
        // A conversion error is recorded, but the entry still counts as filled.
        TakeFileInfo(answer, entry);
      } catch (const std::exception& error) {
        LetzterFehler = error.what();
      }
      std::string name;
      // Looks up number i, the entry's index, not HS_Nr: entry 1 gets place 3.
      const int16_t place = Quelm_HS_DateiNameZuNr(i, name);
      if (place >= 0) entry.HS_TabDateiNr = place;
      if (entry.HS_Nr == 4) TakeCurrentPosition(record, entry);
      return 1;
    }
    entry.HS_AnzDaten = 0;
    entry.HS_PosVon = 0;
    entry.HS_PosBis = 0;
    entry.HS_PosVonTm = 0;
    entry.HS_PosBisTm = 0;
    entry.HS_TabDateiNr = 0;
    // An answer without the info fields returns 0 at once; only failed exchanges are repeated, 3
    // requests in all.
    if (rc == 0) return 0;
    if (++attempts >= 3) return -3;
  }
}

int32_t Quelm_HS_DateiInfoAnzeigen(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                                   TolvTyp& record, StatusLabel& label) {
  try {
    bool new_data = false;
    // Entries from HS_AnzDateien on are not visited, so a list count of 0 sends no request.
    for (int32_t i = 0; i < record.HS_AnzDateien; ++i) {
      TolvHSDatei& entry = record.HS_Datei.at(CheckedIndex(i, kMaxHSDateiNr));
      if (entry.HS_Nr == 0) continue;
      const int32_t old = entry.HS_PosLastRead;
      label.SetCaption(record.iername + " Lese Datei-Info " + entry.HS_DName +
                       " DNr = " + std::to_string(i));
      // The result is not checked. After a failed read HS_PosBis is 0, which the next check does
      // not count as new.
      Quelm_HS_DateiInfoLesenEinzeln(tcp, comm, record, i);
      // New data means the newest position differs from the last read one and is not 0: last read
      // 20 and newest 21.
      if (entry.HS_PosBis != old && entry.HS_PosBis != 0) new_data = true;
    }
    return new_data ? -1 : 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

}  // namespace orvo
