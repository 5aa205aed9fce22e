#include "orvomaster/acquisition/logger_readout.h"

#include <exception>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/late_input_wait.h"
#include "orvomaster/acquisition/logger_progress_file.h"
#include "orvomaster/acquisition/logger_readout_rules.h"
#include "orvomaster/acquisition/logger_record_line.h"
#include "orvomaster/acquisition/min_max_tm.h"
#include "orvomaster/acquisition/raw_record_files.h"
#include "orvomaster/acquisition/raw_row_blocks.h"
#include "orvomaster/acquisition/raw_table_positions.h"
#include "orvomaster/acquisition/raw_table_rows.h"
#include "orvomaster/acquisition/record_answers.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/devices/memory_position.h"
#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/record_reads.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/fs/file_system.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Tries of each record request.
constexpr int32_t kTries = 2;
// Failed and refused reads of a call that end it (after one search by date).
constexpr int32_t kMostFailures = 15;
// How far ahead of the PC clock a record time may lie.
constexpr int32_t kFutureLimit = 87000;
// Room for the record time and the values of the largest logger.
constexpr size_t kValueSlots = 141;
// Late input after a time-out is waited out until the link has been quiet for one answer
// time-out, and for at most this many of them.
constexpr double kLateInputTimeOuts = 3;

std::string Text(int64_t number) { return std::to_string(number); }

// TmToText of a copy, so that the caller's value stays as it is.
std::string TimeText(Tm tm) { return TmToText(tm); }

Tm NowTm() { return DateVarToTm(vb::Variant(vb::Now()), false); }

// One call of the readout: the logger, its link and what lives for the whole call.
class LoggerReadout {
 public:
  LoggerReadout(platform::net::Winsock& tcp, platform::serial::SerialPort& comm, TolvTyp& tolv,
                StatusLabel& label, ReadoutLines& grid, int32_t& clock_flag, int32_t& read_limit)
      : tcp_(tcp),
        comm_(comm),
        tolv_(tolv),
        name_(tolv.iername),
        label_(label),
        grid_(grid),
        clock_flag_(clock_flag),
        read_limit_(read_limit),
        clock_added_(NodeAddsClockDifference(tolv.KNOTENADR.str()) ? tolv.TimeDiff : 0),
        answers_(LoggerAnswerRules(tolv)) {}

  int32_t Run(int32_t first_position, int32_t last_position, bool range);

 private:
  // What the call has booked in the collector record, as of the last committed block.
  struct Booked {
    int32_t pos_last_read = 0;
    Tm pos_last_read_tm = 0;
    int32_t peak_last_read_pos = 0;
    Tm peak_last_read_tm = 0;
    int32_t stored = 0;
  };

  // How the automatic start ended: a position to read from, or the call's result.
  enum class Start { kRead, kNothingNeeded, kFailed };

  Start ChooseStart(int32_t& start);
  bool SearchByDate(Tm target, int32_t& found_position);
  void ReadLoop(int32_t start, int32_t end, int32_t first_position, int32_t last_position,
                bool range, int32_t& position);
  // Stores one accepted record; false when its row could not be written.
  bool Store(const std::string& line, Tm t, int32_t position, bool plain_range, bool range,
             Tm start_tm);
  void Book();
  // Commits the open block of rows (`due`: only once it is full or old). A commit that fails
  // takes the booking back to the last committed block and logs; false then.
  bool CommitRows(bool due);
  Booked Current();
  bool CountsFit(int32_t end);
  int32_t Read(int32_t position, std::vector<int32_t>& values);
  // Reads the record at `position` and judges it: false when the read failed; else `verdict`
  // says what became of the answer, `line` holds its record line and `t` its time.
  bool ReadAnswer(int32_t position, std::vector<int32_t>& values, std::string& line, Tm& t,
                  AnswerVerdict& verdict);
  void WaitOutLateAnswers();
  void Refused(const std::string& text) {
    Line(name_ + " " + text);
    LogSchreiben(name_ + " " + text);
  }
  void Line(const std::string& text) { grid_.Insert(ReadoutLineStart() + text); }
  TolvHSDatei& File0() { return tolv_.HS_Datei[0]; }

  platform::net::Winsock& tcp_;
  platform::serial::SerialPort& comm_;
  TolvTyp& tolv_;
  const std::string name_;
  StatusLabel& label_;
  ReadoutLines& grid_;
  int32_t& clock_flag_;
  int32_t& read_limit_;
  // What the record times of this node take: its clock difference (nodes "2237", "2238").
  const int32_t clock_added_;
  RecordAnswers answers_;
  platform::db::Recordset recordset_;
  RawRowBlocks blocks_{rohdaten};
  Booked committed_;
  bool confirmed_ = false;
  int32_t stored_ = 0;
  std::string day_file_;
};

// One record request with every value slot cleared first, so that a slot the answer does not
// fill cannot keep another record's value. A request that timed out on the way (the error
// count rose) may still be answered: that answer is waited out before anything is sent again.
int32_t LoggerReadout::Read(int32_t position, std::vector<int32_t>& values) {
  values.assign(kValueSlots, kValueNotRead);
  const int32_t errors_before = tolv_.AnzFehler;
  const int32_t rc = Tolv_LesePosAllgemein(comm_, tcp_, tolv_, 0, position, values, kTries, false);
  if (tolv_.AnzFehler != errors_before) WaitOutLateAnswers();
  return rc;
}

void LoggerReadout::WaitOutLateAnswers() {
  WaitOutLateInput(tcp_, comm_, tolv_, tolv_.TmOutRead, kLateInputTimeOuts * tolv_.TmOutRead);
}

bool LoggerReadout::ReadAnswer(int32_t position, std::vector<int32_t>& values, std::string& line,
                               Tm& t, AnswerVerdict& verdict) {
  const int32_t rc = Read(position, values);
  if (rc == kRecordValuePastLong) {
    verdict = answers_.Refuse(position, AnswerVerdict::kBadValue, LetzterFehler);
    return true;
  }
  if (rc != 0) return false;
  t = values[0] + clock_added_;
  values[0] = t;
  line = LoggerRecordLine(tolv_, position, t, values);
  verdict = answers_.Judge(tolv_, position, line);
  return true;
}

// Refuses memory counts with which the reading would never reach its end position: a memory
// size below 1 or an end position outside it.
bool LoggerReadout::CountsFit(int32_t end) {
  if (tolv_.AnzPeak >= 1 && end >= 1 && end <= tolv_.AnzPeak) return true;
  LetzterFehler = "Speichergröße " + Text(tolv_.AnzPeak) + " , Endpos " + Text(end);
  LogSchreiben("Fehler Datenholen Tolv : Ungültige Speicherangaben " + name_ + " : " +
               LetzterFehler);
  Line("Fehler Datenholen Tolv : Ungültige Speicherangaben " + name_ + " : " + LetzterFehler);
  return false;
}

int32_t LoggerReadout::Run(int32_t first_position, int32_t last_position, bool range) {
  int32_t result = -1;
  try {
    try {
      platform::fs::MkDir(DatenPath + name_);
    } catch (const std::exception&) {
    }
    Line(" Starte lesen " + name_);
    label_.SetCaption("Starte lesen " + name_);
    LogSchreibenAdmin(std::string(34, '*') + " Tolv_DatenholenAusHS " + std::string(51, '*'));
    LogSchreibenAdmin("Starte lesen " + name_);
    LogSchreibenAdmin("Zuletzt gelesen " + TimeText(File0().HS_PosLastReadTm) + " auf Pos " +
                      Text(File0().HS_PosLastRead));

    int32_t start = first_position;
    int32_t end = last_position;
    if (first_position < 0) {
      const Start chosen = ChooseStart(start);
      if (chosen == Start::kNothingNeeded) return 0;
      if (chosen == Start::kFailed) return -1;
      end = tolv_.PeakAktSpeicherPlatz;
    } else if (!CountsFit(end)) {
      return -1;
    }

    // A read over a range of positions may reach back past the last stored record: its
    // duplicate test sees every stored time of the file, so that only what is missing is
    // stored again.
    if (first_position >= 0) {
      std::unordered_set<int32_t> stored;
      if (RawTableTimes(name_, "DateiNr = 0", stored)) answers_.AlsoStored(std::move(stored));
    }
    if (!OpenRawTableRows(name_, "Tm > " + Text(File0().HS_PosLastReadTm) + " and DateiNr = 0",
                          recordset_)) {
      grid_.Append(ReadoutLineStart() + "Tolv_DatenholenAusHS Fehler öffnen Tabelle " + name_);
    }
    Line("Starte lesen " + name_ + " von Pos " + Text(start));
    int32_t position = start;
    committed_ = Current();
    ReadLoop(start, end, first_position, last_position, range, position);

    CommitRows(false);
    CloseQuietly(recordset_);
    Line("Gelesen " + name_ + " bis Pos " + Text(position));
    if (stored_ > 0 && !range) {
      Book();
    } else {
      Line("Keine Daten gespeichert ");
    }
    result = stored_;
    return result;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("FehlerTolv_DatenholenAusHS : " + LetzterFehler);
    const std::string reported = LetzterFehler;
    CommitRows(false);
    LetzterFehler = reported;
    CloseQuietly(recordset_);
    return result;
  }
}

LoggerReadout::Start LoggerReadout::ChooseStart(int32_t& start) {
  if (tolv_.PeakAktSpeicherPlatz == 0 || tolv_.PeakDatenVonSpeicherPlatz == 0) {
    LogSchreiben(
        "Fehler Datenholen Tolv : Keine Slaveinfo gelesen AktTolv.PeakAktSpeicherPlatz = 0 Or "
        "AktTolv.PeakDatenVonSpeicherPlatz = 0");
    Line("Fehler Datenholen Tolv : Keine Slaveinfo gelesen " + name_);
    return Start::kFailed;
  }
  if (!CountsFit(tolv_.PeakAktSpeicherPlatz)) return Start::kFailed;
  tolv_.PeakLastReadPos = File0().HS_PosLastRead;
  tolv_.PeakLastReadTm = File0().HS_PosLastReadTm;
  const int32_t oldest = tolv_.PeakDatenVonSpeicherPlatz;
  if (tolv_.PeakLastReadPos == 0) {
    start = oldest;
    int32_t found = 0;
    if (tolv_.PeakLastReadTm > 0 && SearchByDate(tolv_.PeakLastReadTm, found)) start = found;
    return Start::kRead;
  }

  // Also when the logger's current position is the last stored one, the record there is
  // read: the ring may have turned over exactly once or more since, and then every position
  // holds a record not stored yet.
  const int32_t last = tolv_.PeakLastReadPos;
  const Tm last_tm = tolv_.PeakLastReadTm;
  Line("Prüfe Pos " + Text(last));
  std::vector<int32_t> values(kValueSlots, 0);
  const int32_t rc = Read(last, values);
  if (rc != 0) {
    Line("Fehler lesen Pos " + Text(last) + "rc = " + Text(rc));
    // The link just failed at a known place: find the last stored time by date, and read
    // nothing when that fails too rather than the whole memory from its oldest position.
    int32_t found = 0;
    if (last_tm <= 0 || !SearchByDate(last_tm, found)) return Start::kFailed;
    start = found;
    return Start::kRead;
  }
  Line("Pos gelesen " + Text(last) + " Tm = " + TimeText(last_tm));
  const Tm t = values[0];
  const LoggerContinuation go_on = ContinueAfter(last, last_tm, t, tolv_.AnzPeak, oldest);
  start = go_on.start;
  using Kind = LoggerContinuation::Kind;
  // Where the reading goes on behind this record, it is the neighbour of the first answer.
  if (go_on.kind != Kind::kOverwritten) answers_.Known(last, t + clock_added_);
  if (go_on.kind == Kind::kSame) {
    if (last == tolv_.PeakAktSpeicherPlatz) {
      Line("Keine Daten benötigt " + name_);
      return Start::kNothingNeeded;
    }
    confirmed_ = true;
    return Start::kRead;
  }
  Line("Fehler Pos " + Text(last) + " Tm = " + TimeText(t));
  if (go_on.kind == Kind::kOverwritten && last == tolv_.PeakAktSpeicherPlatz) {
    // The ring has turned over whole since the last run: every position holds a record not
    // stored yet, the one behind the newest as well.
    start = NextMemoryPosition(last, tolv_.AnzPeak);
  }
  if (go_on.kind == Kind::kClockChange) {
    const std::string text =
        "Fehler Pos wegen Sommer Winterzeitumstellung Pos=" + Text(last) + " Tm = " + TimeText(t);
    Line(text);
    LogSchreiben(text);
    std::string line;
    Tm next = 0;
    AnswerVerdict verdict = AnswerVerdict::kFits;
    if (ReadAnswer(start, values, line, next, verdict) && verdict == AnswerVerdict::kFits &&
        ConfirmsAfterClockChange(last_tm, next - clock_added_)) {
      confirmed_ = true;
    }
  }
  return Start::kRead;
}

bool LoggerReadout::SearchByDate(Tm target, int32_t& found_position) {
  Line("Suche nach Speicherplatz " + name_ + " für Datum " + TimeText(target));
  int32_t found_tm = 0;
  int32_t probes = 2;
  std::string direction = "<=";
  const int32_t p = Tolv_SucheSpeicherplatzFuerDatum(
      comm_, tcp_, tolv_, 0, vb::Variant::Long(target), found_tm, probes, direction);
  if (p < 0) return false;
  found_position = p;
  return true;
}

void LoggerReadout::ReadLoop(int32_t start, int32_t end, int32_t first_position,
                             int32_t last_position, bool range, int32_t& i) {
  const Tm start_tm = File0().HS_PosLastReadTm;
  const bool plain_range =
      first_position != -1 && last_position != -1 && tolv_.IERTyp.find("IER") == std::string::npos;
  int32_t reads = 0;
  int32_t failures = 0;
  int32_t search = 0;
  // Why the last answer was doubted for its time while its position is asked again; "" when
  // no answer is in doubt.
  std::string doubted;
  std::vector<int32_t> values(kValueSlots, 0);
  i = start;
  for (bool stop = false; !stop;) {
    // Ends the reading after too many failed or refused reads, at position `at`.
    const auto end_reading = [&](int32_t at) {
      LogSchreiben(name_ + " Fehler Datensatz lesen: SatzNr " + Text(at) +
                   " , Datenholen wird beendet");
      stop = true;
    };
    bool moved = false;
    int32_t moved_from = 0;
    std::string line;
    Tm t = 0;
    AnswerVerdict verdict = AnswerVerdict::kFits;
    const bool answered = ReadAnswer(i, values, line, t, verdict);
    bool doubt_failed = false;
    if (answered) {
      // The answer to a position asked again settles the doubt: the same record again is a
      // jump of the logger's clock, anything else makes the doubted answer a failure.
      if (answers_.ConfirmedJump()) {
        Line(name_ + " " + answers_.JumpText());
        LogSchreiben(name_ + " " + answers_.JumpText());
      } else if (!doubted.empty()) {
        Refused(doubted);
        WaitOutLateAnswers();
        doubt_failed = ++failures > kMostFailures;
      }
      doubted.clear();
      if (verdict == AnswerVerdict::kMisplaced && !answers_.GiveUp()) {
        // A time that does not fit counts only once asking again does not bring it back.
        doubted = answers_.Reason();
        continue;
      }
    }
    if (!answered) {
      Line(name_ + " Fehler lesen Pos " + Text(i));
      if (++failures <= kMostFailures) continue;
      end_reading(i);
    } else if (doubt_failed) {
      end_reading(i);
    } else if (AnswerRefused(verdict)) {
      // The position is asked again; a record refused every time is faulty in the logger
      // itself and is passed over, so that the records behind it still come in.
      Refused(answers_.Reason());
      if (verdict == AnswerVerdict::kMisplaced) WaitOutLateAnswers();
      ++failures;
      const int32_t at = i;
      if (answers_.GiveUp()) {
        Refused(answers_.SkipText(at));
        moved = true;
        moved_from = at;
        i = NextMemoryPosition(at, tolv_.AnzPeak);
      } else if (failures <= kMostFailures) {
        continue;
      }
      if (failures > kMostFailures) end_reading(at);
    } else {
      ++reads;
      LogSchreibenAdmin(tolv_.MsgRead);
      label_.SetCaption("Lese " + name_ + " Pos = " + Text(i) + "  " + TimeText(t) +
                        " [f=" + Text(tolv_.AnzFehler) + "/" + " R=" + Text(tolv_.AnzSend) + "]" +
                        " Anz gespeichert=" + Text(stored_));
      // A slot never written is no record, whatever the confirmation says.
      const bool accepted =
          verdict == AnswerVerdict::kFits &&
          ((static_cast<int64_t>(t) < static_cast<int64_t>(NowTm()) + kFutureLimit &&
            t > tolv_.PeakLastReadTm) ||
           confirmed_);
      if (accepted) {
        if (day_file_.empty()) {
          Tm day = t;
          day_file_ = ADO_GetTagesDateiName(TmToDate(day), name_, DatenPath, vb::Variant("0"));
        }
        ADO_TextAnDateiAnhaengen(day_file_, line);
        if (!Store(line, t, i, plain_range, range, start_tm)) stop = true;
      } else {
        Line(name_ + " Datum auf Pos " + Text(i) + " kleiner als LastRead DatPosTm =" + Text(t) +
             " LastRead = " + Text(tolv_.PeakLastReadTm));
        if (++failures > kMostFailures) {
          if (search != 0) {
            stop = true;
          } else {
            Tm target = tolv_.PeakLastReadTm;
            int32_t found_tm = 0;
            int32_t probes = 2;
            std::string direction = "<=";
            search = Tolv_SucheSpeicherplatzFuerDatum(comm_, tcp_, tolv_, 0, TmToDate(target),
                                                      found_tm, probes, direction);
            tolv_.PeakLastReadTm = found_tm;
            if (search > 0) i = search;
          }
        }
        LogSchreibenAdmin("Öffnen der Datenbank mit den Tolv Tabellen");
      }
      moved = true;
      moved_from = i;
      i = NextMemoryPosition(i, tolv_.AnzPeak);
    }
    if (moved && moved_from == end) {
      stop = true;
      Line("Fehler Satz lesen " + Text(i));
    }
    if (AbbruchAlle.find("Abbrechen") != std::string::npos) {
      stop = true;
      Line("Daten holen abgebrochen ");
    }
    if (read_limit_ > 0 && reads > read_limit_) {
      stop = true;
      Line("Maximale Anzahl Daten gelesen ");
    }
    if (!CommitRows(true)) stop = true;
  }
}

bool LoggerReadout::Store(const std::string& line, Tm t, int32_t position, bool plain_range,
                          bool range, Tm start_tm) {
  const LoggerClockOffset lost =
      LostClockOffset(tolv_, NowTm(), GetSommerzeitOffset(vb::Variant(vb::Now())));
  if (lost.clock_flag >= 0) clock_flag_ = lost.clock_flag;
  if (!(static_cast<int64_t>(t) + lost.offset > start_tm || range)) return true;
  blocks_.BeforeRow();
  if (plain_range) {
    const AnswerVerdict stored = answers_.Store(recordset_, tolv_, line, 0);
    if (stored == AnswerVerdict::kStored) {
      blocks_.RowWritten();
      Tm day = t;
      LogSchreiben("Insert in " + name_ + " Tm = " + vb::CStr(vb::Variant(TmToDateTage(day))) +
                   " SatzNr = " + Text(position));
    }
    return stored != AnswerVerdict::kNotWritten;
  }
  const AnswerVerdict stored = answers_.Store(recordset_, tolv_, line, lost.offset);
  if (stored != AnswerVerdict::kStored) {
    Line(name_ + " Fehler beim speichern rc = " + Text(RawStoreCode(stored)) + " " + LetzterFehler);
    return stored != AnswerVerdict::kNotWritten;
  }
  blocks_.RowWritten();
  ++stored_;
  File0().HS_PosLastReadTm = t + lost.offset;
  File0().HS_PosLastRead = position;
  tolv_.PeakLastReadTm = t;
  tolv_.PeakLastReadPos = position;
  return true;
}

LoggerReadout::Booked LoggerReadout::Current() {
  return {File0().HS_PosLastRead, File0().HS_PosLastReadTm, tolv_.PeakLastReadPos,
          tolv_.PeakLastReadTm, stored_};
}

bool LoggerReadout::CommitRows(bool due) {
  if (due && !blocks_.Due()) return true;
  if (blocks_.Commit()) {
    committed_ = Current();
    return true;
  }
  LogSchreiben("FehlerTolv_DatenholenAusHS : " + LetzterFehler);
  File0().HS_PosLastRead = committed_.pos_last_read;
  File0().HS_PosLastReadTm = committed_.pos_last_read_tm;
  tolv_.PeakLastReadPos = committed_.peak_last_read_pos;
  tolv_.PeakLastReadTm = committed_.peak_last_read_tm;
  stored_ = committed_.stored;
  return false;
}

void LoggerReadout::Book() {
  if (ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(0, name_, tolv_.PeakLastReadTm,
                                              tolv_.PeakLastReadPos) != 0) {
    LogSchreiben("FEHLER ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm für " + name_);
    ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(rohdatenTyp, 0, name_, tolv_.PeakLastReadTm,
                                          tolv_.PeakLastReadPos);
  }
  WriteLoggerProgress(DatenPath, name_, tolv_.PeakLastReadPos, tolv_.PeakLastReadTm);
  Tm last = tolv_.PeakLastReadTm;
  ADO_SetTabellenFeld(adobasis, "ier", "iernr", vb::Variant::Long(tolv_.iernr), "ErfassungBis",
                      TmToDate(last), vb::Variant(false));
}

}  // namespace

int32_t Tolv_DatenholenAusHS(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                             TolvTyp& tolv, StatusLabel& label, ReadoutLines& grid,
                             int32_t& clock_flag, int32_t& read_limit, int32_t first_position,
                             int32_t last_position, bool range) {
  LoggerReadout readout(tcp, comm, tolv, label, grid, clock_flag, read_limit);
  return readout.Run(first_position, last_position, range);
}

}  // namespace orvo
