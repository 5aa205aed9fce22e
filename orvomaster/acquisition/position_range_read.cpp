#include "orvomaster/acquisition/position_range_read.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/raw_record_store.h"
#include "orvomaster/acquisition/raw_table_rows.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/station_replies.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"

namespace orvo {

namespace {

// Refused stores after which the reading gives up.
constexpr int32_t kMostRefused = 20;

std::string Text(int64_t number) { return std::to_string(number); }

// TmToText of a copy, so that the caller's value stays as it is.
std::string TimeText(int32_t tm) { return TmToText(tm); }

// One call of the range read over an open link.
class PositionRangeRead {
 public:
  PositionRangeRead(platform::net::Winsock& tcp, platform::serial::SerialPort& comm, int32_t datei,
                    TolvTyp& station, StatusLabel& label, ReadoutLines& grid)
      : datei_(datei),
        station_(station),
        file_(station.HS_Datei.at(CheckedIndex(datei, kMaxHSDateiNr))),
        name_(station.iername),
        label_(label),
        grid_(grid),
        replies_(tcp, comm, station, datei, grid) {}

  int32_t Run(int32_t von, int32_t bis, int32_t read_limit);
  void CloseRecordset() { CloseQuietly(recordset_); }

 private:
  void Line(const std::string& text) { grid_.Insert(ReadoutLineStart() + text); }
  void Appended(const std::string& text) { grid_.Append(ReadoutLineStart() + text); }

  const int32_t datei_;
  TolvTyp& station_;
  TolvHSDatei& file_;
  const std::string name_;
  StatusLabel& label_;
  ReadoutLines& grid_;
  StationReplies replies_;
  platform::db::Recordset recordset_;
};

int32_t PositionRangeRead::Run(int32_t von, int32_t bis, int32_t read_limit) {
  std::string reply;
  int32_t tv = 0;
  int32_t tb = 0;
  if (replies_.Read(von, reply, tv) != 0 || replies_.Read(bis, reply, tb) != 0) return -1;
  if (tb < tv || tv == 0 || tb == 0) return -1;

  if (!OpenRawTableRows(
          name_, "Tm >= " + Text(tv) + " and Tm <= " + Text(tb) + " AND DateiNr = " + Text(datei_),
          recordset_)) {
    Appended("Fehler öffnen Tabelle " + name_);
    return -2;
  }

  int32_t result = -2;
  int32_t reads = 0;
  // Answers stored (or found stored) and refused, by the judge or the store: a stretch whose
  // every answer was refused has stored nothing and fails. The store's first refusal is named
  // in a line; a read that fails for its refusals leaves the first one's reason, of the judge
  // or of the store, in LetzterFehler.
  int32_t taken = 0;
  int32_t refused = 0;
  std::string refusal;
  std::string first_refusal;
  int32_t p = von;
  for (bool stop = false; !stop;) {
    label_.SetCaption("Lese " + name_ + " " + file_.HS_DName + " Pos = " + Text(p) +
                      " [f=" + Text(station_.AnzFehler) + "/" + " R=" + Text(station_.AnzSend) +
                      "]  " + TimeText(file_.HS_PosLastReadTm));
    ++reads;
    int32_t t = 0;
    bool passed_over = false;
    const int32_t rc = replies_.ReadJudged(p, reply, t, passed_over);
    if (passed_over) {
      // Every answer of the position was refused: nothing to store, counted as a refusal.
      ++refused;
      if (first_refusal.empty()) first_refusal = replies_.PassedOverReason();
    } else if (rc != 0) {
      Line(name_ + " Fehler lesen Pos " + Text(p));
      result = -3;
      break;
    } else if (tv <= t && t <= tb) {
      // Judged and stored as the readout does: a reply with fewer values than the file entry
      // names is stored with those, the other columns left empty.
      const int32_t stored = RawStoreCode(replies_.Store(recordset_, reply, 0));
      if (stored == -3) {
        // The row was not written: the gap stays open from here on, and a later call asks
        // this record again.
        result = -3;
        break;
      }
      if (stored == -1) {
        ++refused;
        if (refusal.empty()) {
          refusal = replies_.StoreRefusal(reply, 0);
          replies_.Refused("Datei " + Text(file_.HS_Nr) + " : " + refusal);
        }
        if (first_refusal.empty()) first_refusal = refusal;
      } else {
        ++taken;
        if (file_.HS_PosLastReadTm < t) {
          file_.HS_PosLastReadTm = t;
          file_.HS_PosLastRead = p;
        }
      }
    }
    if (p == bis) {
      result = 0;
      stop = true;
    }
    if (refused > kMostRefused) {
      result = -4;
      stop = true;
    }
    p = p + 1 > file_.HS_AnzDaten ? 1 : p + 1;
    if (AbbruchAlle == "Abbrechen" || AbbruchAlle == "AbbrechenAlle") {
      result = -5;
      Appended("Daten holen abgebrochen ");
      break;
    }
    if (read_limit > 0 && reads > read_limit) stop = true;
  }
  if (result == 0 && taken == 0 && refused > 0) result = -4;
  if (result == -4 && !first_refusal.empty()) LetzterFehler = first_refusal;
  Line("Gelesen " + file_.HS_DName + " bis Pos " + Text(p));
  CloseRecordset();
  return result;
}

}  // namespace

platform::vb::Variant ADO_Tolv_DatenholenVonPosBisPos(platform::net::Winsock& tcp,
                                                      platform::serial::SerialPort& comm,
                                                      int32_t datei, TolvTyp& station,
                                                      StatusLabel& label, ReadoutLines& grid,
                                                      int32_t von, int32_t bis,
                                                      int32_t read_limit) {
  if (von == 0 || bis == 0) return platform::vb::Variant();
  if (!(ADO_Tolv_Connect(station, tcp, comm, label) == platform::vb::Variant(0))) {
    return platform::vb::Variant(-6);
  }
  int32_t result = -9;
  try {
    PositionRangeRead read(tcp, comm, datei, station, label, grid);
    try {
      result = read.Run(von, bis, read_limit);
    } catch (const std::exception&) {
      read.CloseRecordset();
      throw;
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    result = -9;
  }
  ADO_Tolv_Close(station, tcp, comm, label);
  return platform::vb::Variant(result);
}

}  // namespace orvo
