#include "orvomaster/acquisition/station_readout.h"

#include <cmath>
#include <exception>
#include <string>

#include "orvomaster/acquisition/min_max_tm.h"
#include "orvomaster/acquisition/raw_record_files.h"
#include "orvomaster/acquisition/raw_record_rules.h"
#include "orvomaster/acquisition/raw_table_positions.h"
#include "orvomaster/acquisition/raw_table_rows.h"
#include "orvomaster/acquisition/record_answers.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/station_file_commands.h"
#include "orvomaster/acquisition/station_replies.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/quelm_station_time.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/fs/file_system.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// A time read at the last stored position up to 03.01.1980 00:00:00 is taken for a position
// the station has not written properly.
constexpr int32_t kTwoDaysAfterEpoch = 315705601;
// Misses in a row that end a file whose start was confirmed, and that end any file once
// stores keep being refused.
constexpr int32_t kMissesConfirmed = 50;
constexpr int32_t kMissesRefused = 200;
// What a read gives for a position whose answers were refused every time: passed over and
// counted as a miss, as a position without a record.
constexpr int32_t kPassedOver = StationReplies::kPassedOver;

std::string Text(int64_t number) { return std::to_string(number); }

bool CancelAsked() { return AbbruchAlle == "Abbrechen" || AbbruchAlle == "AbbrechenAlle"; }

// TmToText of a copy, so that the caller's value stays as it is.
std::string TimeText(int32_t tm) { return TmToText(tm); }

// One call of the readout: the station, its link and the values that live for the whole call.
class StationReadout {
 public:
  StationReadout(platform::net::Winsock& tcp, platform::serial::SerialPort& comm, TolvTyp& station,
                 StatusLabel& label, ReadoutLines& grid, int32_t& read_limit)
      : tcp_(tcp),
        comm_(comm),
        station_(station),
        name_(station.iername),
        label_(label),
        grid_(grid),
        read_limit_(read_limit) {}

  int32_t Run(int32_t file_selection, double start_position);

 private:
  // How the reading of one file ended.
  enum class FileEnd {
    kNext,     // read, skipped or ended early: the next file follows
    kLeave,    // read, and a cancel was asked: no further file
    kEndCall,  // a file without record count: the call ends with -1
  };
  // How the reading loop of a file ended.
  enum class LoopEnd { kDone, kFailed, kRefused };

  FileEnd ReadFile(int32_t i, bool given_start, int32_t given_position);
  bool ChooseStart(int32_t i, StationReplies& replies, int32_t& start);
  bool CountsFit(const TolvHSDatei& file);
  LoopEnd ReadLoop(int32_t i, StationReplies& replies, const std::string& hs, int32_t start,
                   int32_t& position);
  void Book(int32_t i);
  void WriteProgress();
  void Line(const std::string& text) { grid_.Insert(ReadoutLineStart() + text); }
  void Appended(const std::string& text) { grid_.Append(ReadoutLineStart() + text); }
  void CloseRecordset() { CloseQuietly(recordset_); }

  platform::net::Winsock& tcp_;
  platform::serial::SerialPort& comm_;
  TolvTyp& station_;
  const std::string name_;
  StatusLabel& label_;
  ReadoutLines& grid_;
  int32_t& read_limit_;
  platform::db::Recordset recordset_;
  bool confirmed_ = false;
  int32_t counter_ = 0;
  std::string day_file_;
};

int32_t StationReadout::Run(int32_t file_selection, double start_position) {
  try {
    try {
      platform::fs::MkDir(DatenPath + "\\" + name_);
    } catch (const std::exception&) {
    }
    if (vb::Val(station_.KNOTENADR.str()) == 4651) station_.TmOutRead = 5.0;
    int32_t first = 0;
    int32_t last = station_.HS_AnzDateien - 1;
    if (file_selection >= 0) first = last = file_selection;
    if (vb::Val(station_.KNOTENADR.str()) == 8195) last = 3;
    const bool given_start = file_selection >= 0 && start_position != -1;
    const int32_t given_position =
        given_start ? vb::CLng(vb::Variant(std::nearbyint(start_position))) : 0;
    for (int32_t i = first; i <= last; ++i) {
      const FileEnd end = ReadFile(i, given_start, given_position);
      if (end == FileEnd::kEndCall) return -1;
      if (end == FileEnd::kLeave) break;
    }
    WriteProgress();
    return counter_;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler Quelm_DatenholenAlleDateienAusHS " + LetzterFehler);
    Line("Fehler : " + LetzterFehler);
    CloseRecordset();
    return -1;
  }
}

StationReadout::FileEnd StationReadout::ReadFile(int32_t i, bool given_start,
                                                 int32_t given_position) {
  TolvHSDatei& file = station_.HS_Datei.at(CheckedIndex(i, kMaxHSDateiNr));
  int32_t query_file = i;
  if (file.HS_Nr == 9) query_file = 3;
  if (file.HS_Nr == 4) query_file = 0;
  Line(" Starte lesen " + name_ + " " + file.HS_DName + " von Pos " + Text(file.HS_PosBis));
  label_.SetCaption("Starte lesen " + name_ + " " + file.HS_DName + " HS_Nr = " + Text(file.HS_Nr) +
                    " DateiNr = " + Text(i));
  const std::string hs = "HS" + vb::Format(static_cast<double>(file.HS_Nr), "00");
  if (vb::Val(MandantNr) == 4650 && vb::UCase(file.HS_DName).find("TEMPE") != std::string::npos) {
    return FileEnd::kNext;
  }
  if (file.HS_PosBis == 0 || file.HS_PosVon == 0) {
    Line(name_ + " Keine Daten im Speicher " + " " + file.HS_DName +
         " VonPos=" + Text(file.HS_PosVon) + " BisPos=" + Text(file.HS_PosBis));
    return FileEnd::kNext;
  }
  StationReplies replies(tcp_, comm_, station_, i, grid_);
  int32_t start = given_position;
  if (!given_start && !ChooseStart(i, replies, start)) return FileEnd::kNext;

  const bool opened = OpenRawTableRows(
      name_, "Tm > " + Text(file.HS_PosLastReadTm) + " and DateiNr = " + Text(query_file),
      recordset_);
  if (!opened) {
    Appended("Fehler öffnen Tabelle " + name_);
    LogSchreiben("Fehler Quelm_DatenholenAlleDateienAusHS öffnen Tabelle  " + LetzterFehler);
  }
  if (file.HS_AnzDaten == 0) {
    LetzterFehler = "FEHLER HS_AnzDaten = 0";
    LogSchreiben("Fehler Quelm_DatenholenAlleDateienAusHS " + LetzterFehler);
    Line("Fehler : " + LetzterFehler);
    CloseRecordset();
    return FileEnd::kEndCall;
  }
  if (!opened || !CountsFit(file)) {
    // Nothing could be stored: the file ends as after a failed request.
    --counter_;
    CloseRecordset();
    return FileEnd::kNext;
  }
  Line("Starte lesen DateiNr " + Text(i) + "  " + file.HS_DName + " [HsNr " + Text(file.HS_Nr) +
       "] von Pos " + Text(start) + " MaxPos = " + Text(file.HS_AnzDaten));
  int32_t position = start;
  const LoopEnd end = ReadLoop(i, replies, hs, start, position);
  if (end != LoopEnd::kDone) {
    CloseRecordset();
    return FileEnd::kNext;
  }
  Book(i);
  Line("Gelesen " + file.HS_DName + " bis Pos " + Text(position) + "  " +
       TimeText(file.HS_PosLastReadTm));
  CloseRecordset();
  return CancelAsked() ? FileEnd::kLeave : FileEnd::kNext;
}

// Refuses a record count or newest position with which the reading of `file` would never
// reach its end: a count below 1, or a newest position outside 1 to the count.
bool StationReadout::CountsFit(const TolvHSDatei& file) {
  if (file.HS_AnzDaten >= 1 && file.HS_PosBis >= 1 && file.HS_PosBis <= file.HS_AnzDaten) {
    return true;
  }
  LetzterFehler = "FEHLER HS_PosBis = " + Text(file.HS_PosBis) +
                  " ausserhalb HS_AnzDaten = " + Text(file.HS_AnzDaten) + " " + file.HS_DName;
  LogSchreiben("Fehler Quelm_DatenholenAlleDateienAusHS " + name_ + " " + LetzterFehler);
  Line("Fehler : " + LetzterFehler);
  return false;
}

bool StationReadout::ChooseStart(int32_t i, StationReplies& replies, int32_t& start) {
  TolvHSDatei& file = station_.HS_Datei[i];
  if (station_.IERTyp == "Quelm") file.HS_PosLastRead = 0;
  if (file.HS_PosLastRead == 0) {
    const int32_t p = Quelm_HSGetMaxTmUndPos(rohdaten, station_, i, file.HS_PosLastReadTm);
    if (p < 0) {
      Appended("Fehler öffnen Tabelle " + name_);
      return false;
    }
    if (p == 0) {
      start = file.HS_PosVon;
      return true;
    }
    // The newest stored row's position is checked as any last stored position: when the ring
    // has turned over since, it holds a newer record and the whole file is read again.
    file.HS_PosLastRead = p;
  }
  // Also when the newest position is the last stored one the record there is read: the ring
  // may have turned over exactly once or more since, and then holds nothing but new records.
  Line("Prüfe Pos " + Text(file.HS_PosLastRead));
  std::string reply;
  int32_t t = 0;
  const int32_t rc = replies.Read(file.HS_PosLastRead, reply, t);
  if (rc == 0) {
    // The time the record was booked under: the station time plus the clock difference.
    const int64_t booked = static_cast<int64_t>(t) + station_.TimeDiff;
    if (booked == file.HS_PosLastReadTm) {
      if (file.HS_PosLastRead == file.HS_PosBis) {
        Line(name_ + "Keine Daten benötigt " + file.HS_DName);
        return false;
      }
      confirmed_ = true;
      Line(name_ + "Pos Ok" + Text(file.HS_PosLastRead));
      start = file.HS_PosLastRead + 1 > file.HS_AnzDaten ? 1 : file.HS_PosLastRead + 1;
    } else {
      confirmed_ = false;
      Line(name_ + "Pos Tm nicht Ok" + Text(file.HS_PosLastRead) + "  " + TimeText(t));
      const bool overwritten = booked > file.HS_PosLastReadTm || t < kTwoDaysAfterEpoch;
      start = overwritten ? file.HS_PosVon : file.HS_PosLastRead;
    }
    return true;
  }
  Line(name_ + "Fehler lesen Pos " + Text(file.HS_PosLastRead) + "rc = " + Text(rc));
  int32_t newest = 0;
  if (replies.Read(file.HS_PosBis, reply, newest) != 0) return false;
  // Where the last stored record should lie, counting back in quarter hours from the newest.
  int64_t guess =
      file.HS_PosBis - (static_cast<int64_t>(newest) - file.HS_PosLastReadTm) / 900 - 20;
  if (guess < 0) guess += file.HS_AnzDaten;
  int32_t guessed_tm = 0;
  const int32_t guessed = static_cast<int32_t>(guess);
  if (replies.Read(guessed, reply, guessed_tm) != 0) guessed_tm = 0;
  if (guessed_tm <= file.HS_PosLastReadTm && guessed_tm != kStationTimeStart && guessed_tm != 0) {
    start = guessed;
  } else {
    start = file.HS_PosVon;
    read_limit_ = 0;
  }
  return true;
}

StationReadout::LoopEnd StationReadout::ReadLoop(int32_t i, StationReplies& replies,
                                                 const std::string& hs, int32_t start,
                                                 int32_t& position) {
  TolvHSDatei& file = station_.HS_Datei[i];
  const int32_t end = file.HS_PosBis;
  int32_t misses = 0;
  int32_t passes = 0;
  int32_t day = 0;
  // Records stored (or found stored) and answers refused, by the judge or the store: a file
  // whose every answer was refused has stored nothing and counts as failed.
  int32_t taken = 0;
  int32_t refused = 0;
  bool ahead_told = false;
  // Station "Z4651" keeps file 2 in its own clock: stored without the clock difference.
  const bool own_clock = name_ == "Z4651" && i == 2;
  position = start;
  for (bool stop = false; !stop;) {
    platform::ui::DoEvents();
    std::string reply;
    LetzterFehler.clear();
    int32_t t = 0;
    bool passed_over = false;
    const int32_t rc = replies.ReadJudged(position, reply, t, passed_over);
    if (passed_over) ++refused;
    label_.SetCaption("Lese " + name_ + " " + file.HS_DName + " AktPos = " + Text(position) +
                      "   BisPos = " + Text(end) + " [f=" + Text(station_.AnzFehler) + "/" +
                      " R=" + Text(station_.AnzSend) + "]  " + TimeText(t));
    ++passes;
    if (rc == 0) {
      const int64_t booked = static_cast<int64_t>(t) + station_.TimeDiff;
      const int64_t limit = static_cast<int64_t>(DateVarToTm(vb::Variant(vb::Now()), false)) + 3600;
      if (booked > file.HS_PosLastReadTm && booked < limit) {
        int32_t record_tm = t;
        const vb::VbDate date = TmToDateTage(record_tm);
        if (vb::Day(date) != day) {
          day_file_ = ADO_GetTagesDateiName(vb::Variant(date), name_, DatenPath, vb::Variant(hs));
          day = vb::Day(date);
        }
        LetzterFehler.clear();
        const int32_t stored =
            RawStoreCode(replies.Store(recordset_, reply, own_clock ? 0 : station_.TimeDiff));
        if (stored == -3) {
          // The row was not written: the file ends here, its last stored record stays the
          // last one booked, and the next readout asks this record again.
          LogSchreiben("Fehler Quelm_DatenholenAlleDateienAusHS " + LetzterFehler);
          Line(name_ + " Fehler lesen Pos " + Text(position));
          --counter_;
          return LoopEnd::kFailed;
        }
        if (stored == -1) {
          ++misses;
          ++refused;
        } else {
          ++taken;
          misses = 0;
          file.HS_PosLastReadTm = static_cast<int32_t>(booked);
          file.HS_PosLastRead = position;
        }
        TextAnDateiAnhaengen(day_file_, reply);
        if (!(stored == 0 && LetzterFehler.empty()) && misses > kMissesRefused) {
          LogSchreiben(name_ + " UhrZeitFehler > 200  NaechsteDatei lesen");
          if (taken == 0) --counter_;
          return LoopEnd::kRefused;
        }
      } else {
        ++misses;
        if (booked >= limit) {
          // More than an hour ahead of the PC clock: refused, so that a file of such records
          // alone, which stores nothing, counts as failed.
          ++refused;
          if (!ahead_told) {
            ahead_told = true;
            replies.Refused("Datei " + Text(file.HS_Nr) + " : " +
                            AheadOfClockText(static_cast<int32_t>(booked)));
          }
        }
        LogSchreibenAdmin("");
      }
    } else if (rc == kPassedOver) {
      // No record at the position (station time 0), or its answers were refused every time.
      ++misses;
    } else {
      Line(name_ + " Fehler lesen Pos " + Text(position));
      --counter_;
      return LoopEnd::kFailed;
    }
    if (misses > kMissesConfirmed && confirmed_) stop = true;
    if (position == end) stop = true;
    if (read_limit_ != 0 && passes >= read_limit_) {
      Appended("MaxSätze gelesen.");
      stop = true;
    }
    position = position + 1 > file.HS_AnzDaten ? 1 : position + 1;
    if (CancelAsked()) {
      stop = true;
      Appended("Daten holen abgebrochen ");
    }
  }
  if (taken == 0 && refused > 0) --counter_;
  return LoopEnd::kDone;
}

void StationReadout::Book(int32_t i) {
  TolvHSDatei& file = station_.HS_Datei[i];
  const std::string booked = " : Tm = " + Text(file.HS_PosLastReadTm) +
                             " DT = " + TimeText(file.HS_PosLastReadTm) + " auf Pos " +
                             Text(file.HS_PosLastRead) + " i=" + Text(i);
  if (name_.rfind("Z", 0) == 0) {
    if (file.HS_DName == "Zähleingänge") {
      LogSchreibenAdmin(name_ + " Trage letzte Auslesung Peak ein (DateiNr=0)" + booked);
      ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(0, name_, file.HS_PosLastReadTm, file.HS_PosLastRead);
      station_.PeakAktSpeicherPlatz = file.HS_PosLastRead;
      station_.PeakAktSpeicherPlatzTm = file.HS_PosLastReadTm;
    } else {
      ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(i, name_, file.HS_PosLastReadTm, file.HS_PosLastRead);
    }
    return;
  }
  LogSchreibenAdmin(name_ + " Trage letzte Auslesung " + file.HS_DName + " ein (DateiNr=0)" +
                    booked);
  if (!file.HS_DName.empty()) {
    ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(i, name_, file.HS_PosLastReadTm, file.HS_PosLastRead);
  }
}

void StationReadout::WriteProgress() {
  const std::string cfg = ADO_CfgDateiName(DatenPath, name_);
  for (int32_t i = 0; i < station_.HS_AnzDateien && i <= kMaxHSDateiNr; ++i) {
    const TolvHSDatei& file = station_.HS_Datei[i];
    if (file.HS_Nr == 0) continue;  // a free place of the list
    const std::string hs = "HS" + vb::Format(static_cast<double>(file.HS_Nr), "00");
    platform::ini::WritePrivateProfileString("DatenHolen", "PeakLastReadTmASCII_" + hs,
                                             Text(file.HS_PosLastReadTm), cfg);
    platform::ini::WritePrivateProfileString("DatenHolen", "PeakLastReadPosASCII_" + hs,
                                             Text(file.HS_PosLastRead), cfg);
  }
}

}  // namespace

int32_t Quelm_DatenholenAlleDateienAusHS(platform::net::Winsock& tcp,
                                         platform::serial::SerialPort& comm, TolvTyp& station,
                                         StatusLabel& label, ReadoutLines& grid, int32_t databox_id,
                                         int32_t& read_limit, int32_t file_selection,
                                         double start_position) {
  if (AktDataboxId == 0) AktDataboxId = databox_id;
  StationReadout readout(tcp, comm, station, label, grid, read_limit);
  return readout.Run(file_selection, start_position);
}

}  // namespace orvo
