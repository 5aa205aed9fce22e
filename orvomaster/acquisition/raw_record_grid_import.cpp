#include "orvomaster/acquisition/raw_record_grid_import.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_record_rules.h"
#include "orvomaster/acquisition/raw_row_blocks.h"
#include "orvomaster/acquisition/raw_row_inserter.h"
#include "orvomaster/acquisition/record_answers.h"
#include "orvomaster/acquisition/refused_answer_reason.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The earliest Tm an imported row may have (25.04.1980 17:46:40): below it a cell held no
// device time.
constexpr int32_t kEarliestImportTm = 325532800;

bool Cancelled() { return AbbruchTage == "Abbrechen"; }

std::string Text(int64_t number) { return std::to_string(number); }

// The rows of a file loaded by the raw-data tools: the collector's own time count, values as
// people write them (whole-number data, no register conversion), as many as the store writes.
RecordAnswerRules GridRules(const TolvTyp& record, int32_t datei, double offset) {
  RecordAnswerRules rules;
  rules.datei = datei;
  rules.time_kind = RawLineKind::kCollectorTime;
  rules.values = IstZentrale(record)
                     ? record.HS_Datei[CheckedIndex(datei, kMaxHSDateiNr)].HS_AnzEing
                     : record.AnzEing;
  rules.long_values = true;
  rules.written_numbers = true;
  rules.convert_registers = false;
  rules.earliest = kEarliestImportTm;
  rules.offset = offset;
  return rules;
}

// Grid row `r` as the fields of a record line: its cells.
std::vector<std::string> RowFields(const platform::ui::FlexGrid& grid, int32_t r) {
  std::vector<std::string> fields;
  fields.reserve(static_cast<size_t>(std::max(grid.Cols(), 0)));
  for (int32_t c = 0; c < grid.Cols(); ++c) fields.push_back(grid.TextMatrix(r, c));
  return fields;
}

// Grid row `r` as a record line: its cells joined by ";".
std::string RowLine(const platform::ui::FlexGrid& grid, int32_t r) {
  std::string line;
  for (const std::string& cell : RowFields(grid, r)) line += cell + ";";
  return line;
}

// The record number of grid row `r` (its cell of HS_SpalteSpPlatzNr), for the lines that
// name a refused row; 0 when the cell holds none.
int32_t RecordNumber(const platform::ui::FlexGrid& grid, int32_t r, const TolvHSDatei& h) {
  const double number = vb::Val(grid.TextMatrix(r, h.HS_SpalteSpPlatzNr));
  return number >= 0 && number < 2147483647.0 ? static_cast<int32_t>(number) : 0;
}

// Why an import may not start now, nullptr when it may: a fetch or another long operation
// holds the busy flag, or a block of raw rows is open (this click was served from the event
// loop of another import). Rows written now would land in that one's transaction, to be
// committed or lost with it, and a block of their own could not begin.
const char* Occupied() {
  if (Beschaeftigt == 1) return kDatenholenLaeuft;
  if (RohdatenBloeckeOffen > 0) return kRohdatenBlockOffen;
  return nullptr;
}

}  // namespace

int32_t ADO_GridInKeskTabelleSpeichern(platform::db::Recordset& recordset, TolvTyp& record,
                                       int32_t datei, const platform::ui::FlexGrid& grid,
                                       double offset, const std::string& quelle,
                                       GridImportCounts* counts,
                                       const std::vector<int32_t>& passed_over) {
  GridImportCounts own;
  GridImportCounts& n = counts != nullptr ? *counts : own;
  n = GridImportCounts();
  const auto failed = [] {
    LogSchreiben("Fehler in ADO_GridInKeskTabelleSpeichern : " + LetzterFehler);
    return -1;
  };
  try {
    if (const char* occupied = Occupied()) {
      platform::ui::MsgBox(occupied);
      LetzterFehler = occupied;
      return -1;
    }
    const TolvHSDatei& h = record.HS_Datei[CheckedIndex(datei, kMaxHSDateiNr)];
    int answer = platform::ui::MsgBox(
        "Hier muss jetzt geprüft werden, ob der ZStand aus der Datei umgerechnet werden "
        "muss!\r\nEs können keine IEEE754 importiert werden. Nur Longdaten!\r\nWollen Sie "
        "fortfahren?",
        platform::ui::vbYesNo, "");
    if (answer == platform::ui::vbNo) return -1;
    RecordAnswers answers(GridRules(record, datei, offset));
    // Many rows are written by one prepared INSERT; the stations that write their rows by an
    // SQL text of their own keep the recordset's store.
    std::optional<RawRowInserter> inserter;
    if (!RawRecordRulesFor(record).insert_by_sql) {
      inserter.emplace(record.iername, recordset, record.Databox_id);
    }
    RawRowBlocks blocks(rohdaten);
    platform::ui::EventPacer events;
    for (int32_t r = 1; r <= grid.Rows() - 1; ++r) {
      events.DoEvents();
      if (Cancelled()) break;
      if (std::binary_search(passed_over.begin(), passed_over.end(), r)) continue;
      blocks.BeforeRow();
      const int32_t satz_nr = RecordNumber(grid, r, h);
      const AnswerVerdict verdict =
          inserter ? answers.Take(*inserter, record, satz_nr, RowFields(grid, r), offset)
                   : answers.Take(recordset, record, satz_nr, RowLine(grid, r), offset);
      if (verdict == AnswerVerdict::kNotWritten) {
        // The rows before it are sound: they stay.
        const std::string reason = LetzterFehler;
        blocks.Commit();
        LetzterFehler = reason;
        return failed();
      }
      if (verdict == AnswerVerdict::kStored) {
        blocks.RowWritten();
        ++n.stored;
      } else if (verdict == AnswerVerdict::kPresent) {
        ++n.present;
      } else if (verdict != AnswerVerdict::kUnwritten) {
        ++n.refused;
        n.refused_rows.push_back(r);
        const std::string reason =
            RefusedAnswerReason(answers, verdict, record, satz_nr, RowFields(grid, r), datei,
                                offset, RawLineKind::kCollectorTime);
        LogSchreiben(record.iername + " Import " + quelle + " Zeile " + Text(r) +
                     " abgewiesen : " + reason);
      }
      if (blocks.Due() && !blocks.Commit()) return failed();
    }
    if (!blocks.Commit()) return failed();
    LogSchreiben(record.iername + " Import " + quelle + " : " + Text(n.stored) +
                 " Zeilen gespeichert, " + Text(n.present) + " vorhanden, " + Text(n.refused) +
                 " abgewiesen");
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return failed();
  }
}

}  // namespace orvo
