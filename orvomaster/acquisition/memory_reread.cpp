#include "orvomaster/acquisition/memory_reread.h"

#include <exception>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/logger_record_line.h"
#include "orvomaster/acquisition/memory_reread_line.h"
#include "orvomaster/acquisition/raw_table_rows.h"
#include "orvomaster/acquisition/record_answers.h"
#include "orvomaster/acquisition/slave_info_by_family.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/devices/record_reads.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"

namespace orvo {

namespace {

// Tries of each record read.
constexpr int32_t kTries = 2;
// Failed reads in a row after which the link counts as lost (the logger readout's limit).
constexpr int32_t kMostFailures = 15;
// Room for the record time and the values of the largest logger.
constexpr size_t kValueSlots = 141;

std::string Text(int64_t number) { return std::to_string(number); }

// Reads the record at `p` and offers it to the raw table, asking again while its answer is
// refused (logged); a position refused RecordAnswers::kMostRefusals times is passed over with
// a log line. False when the read itself failed.
bool ReadPosition(platform::net::Winsock& tcp, platform::serial::SerialPort& comm, TolvTyp& record,
                  RecordAnswers& answers, ReadoutLines& lines, platform::db::Recordset& recordset,
                  int32_t p, AnswerVerdict& verdict) {
  const auto refused = [&](const std::string& text) {
    lines.Insert(ReadoutLineStart() + record.iername + " " + text);
    LogSchreiben(record.iername + " " + text);
  };
  for (;;) {
    std::vector<int32_t> werte(kValueSlots, kValueNotRead);
    const int32_t rc = Tolv_LesePosAllgemein(comm, tcp, record, 0, p, werte, kTries, false);
    if (rc == kRecordValuePastLong) {
      verdict = answers.Refuse(p, AnswerVerdict::kBadValue, LetzterFehler);
    } else if (rc != 0) {
      return false;
    } else {
      verdict = answers.Take(recordset, record, p, MemoryRereadLine(record, p, werte), 0);
    }
    if (!AnswerRefused(verdict)) return true;
    refused(answers.Reason());
    if (answers.GiveUp()) {
      refused(answers.SkipText(p));
      return true;
    }
  }
}

// Reads every position of memory file 0 into the open recordset; returns the closing line.
// A slot never written stores nothing.
std::string ReadAll(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                    TolvTyp& record, StatusLabel& label, ReadoutLines& lines,
                    platform::db::Recordset& recordset) {
  const std::string& name = record.iername;
  const int32_t size = record.AnzPeak;
  RecordAnswers answers(LoggerAnswerRules(record));
  int32_t count = 0;
  int32_t failures = 0;
  for (int32_t p = 1; p <= size; ++p) {
    label.SetCaption(name + " Lese Satznummer " + Text(p) + " von " + Text(size));
    AnswerVerdict verdict = AnswerVerdict::kFits;
    if (ReadPosition(tcp, comm, record, answers, lines, recordset, p, verdict)) {
      failures = 0;
      if (verdict == AnswerVerdict::kStored) ++count;
      if (verdict == AnswerVerdict::kNotWritten) {
        lines.Insert(ReadoutLineStart() + name + " Fehler beim speichern rc = -3 " + LetzterFehler);
        break;
      }
    } else if (++failures > kMostFailures) {
      LogSchreiben(name + " Fehler Datensatz lesen: SatzNr " + Text(p) +
                   " , Datenholen wird beendet");
      break;
    }
    if (AbbruchAlle == "Abbrechen" || AbbruchAlle == "AbbrechenAlle") {
      lines.Append(ReadoutLineStart() + "Daten holen abgebrochen ");
      break;
    }
  }
  return name + " Fehlende Datensätze eingetragen: " + Text(count);
}

}  // namespace

platform::vb::Variant ADO_Tolv_FehlendeSaetzeNachlesen(platform::net::Winsock& tcp,
                                                       platform::serial::SerialPort& comm,
                                                       TolvTyp& record, StatusLabel& label,
                                                       platform::ui::FlexGrid& grid) {
  GridReadoutLines lines(grid);
  const auto line = [&](const std::string& text) { lines.Insert(ReadoutLineStart() + text); };
  const std::string name = record.iername;
  AbbruchAlle.clear();
  if (!(ADO_Tolv_Connect(record, tcp, comm, label) == platform::vb::Variant(0))) {
    line("Fehler Connect " + name);
    return platform::vb::Variant();
  }
  line("Ok Connect " + name);
  std::string closing;
  platform::db::Recordset recordset;
  try {
    line("Lese Slaveinfo " + name);
    label.SetCaption(name + " Lese Slaveinfo ");
    int16_t link_kind = -1;
    if (Tolv_GetSlaveInfo(comm, tcp, record, grid, label, link_kind) != 0) {
      closing = "Fehler Slaveinfo lesen " + name;
    } else {
      const bool opened = OpenRawTableRows(name, "DateiNr = 0", recordset);
      // Without the table nothing could be stored: the memory is not asked.
      closing = opened ? ReadAll(tcp, comm, record, label, lines, recordset)
                       : "Fehler öffnen Tabelle " + name;
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    closing = "Fehler : " + LetzterFehler;
  }
  CloseQuietly(recordset);
  line(closing);
  ADO_Tolv_Close(record, tcp, comm, label);
  return platform::vb::Variant(-3);
}

}  // namespace orvo
