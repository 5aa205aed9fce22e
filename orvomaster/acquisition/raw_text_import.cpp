#include "orvomaster/acquisition/raw_text_import.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "orvomaster/acquisition/raw_table_rows.h"
#include "orvomaster/acquisition/record_answers.h"
#include "orvomaster/acquisition/refused_answer_reason.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/fs/path_map.h"
#include "platform/text/text_file.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The record of a line: from its first "y" up to and including its first "x"; none when the
// line has no "y" or its first "x" does not come after it.
std::optional<std::string> RecordOfLine(const std::string& line) {
  const int32_t x = vb::InStr(line, "x");
  const int32_t y = vb::InStr(line, "y");
  if (y == 0 || x <= y) return std::nullopt;
  return vb::Mid(line, y, x - y + 1);
}

// The records of a log file are a logger's answers in the collector's own time count, in
// whatever order they were logged: every value there and within the Long range; their
// times are not judged against each other.
RecordAnswerRules TextRecordRules(const TolvTyp& record) {
  RecordAnswerRules rules;
  rules.datei = 0;
  rules.time_kind = RawLineKind::kCollectorTime;
  rules.values = record.AnzEing;
  rules.long_values = true;
  rules.convert_registers = true;
  return rules;
}

// The date and time of the record's time field (field 2) as the field inserted before it;
// empty when the field is no whole number (the judgement then refuses the record).
std::string DateText(const TolvTyp& record, const std::string& satz) {
  try {
    const int64_t sum = int64_t{vb::CLng(vb::Variant(TextFieldGet(satz, 2, ";")))} +
                        RawLineTimeBase(record, RawLineKind::kCollectorTime);
    if (sum < INT32_MIN || sum > INT32_MAX) return "";
    int32_t tm = static_cast<int32_t>(sum);
    return vb::CStr(TmToDate(tm));
  } catch (const std::exception&) {
    return "";
  }
}

// The record number of a record (field 1).
int32_t PositionOf(const std::string& satz) {
  const double number = vb::Val(TextFieldGet(satz, 1, ";"));
  return std::fabs(number) < 2147483647.0 ? static_cast<int32_t>(number) : 0;
}

}  // namespace

void ADO_RohdatenAusTextImportieren(const std::string& pfad, TolvTyp& record, double offset) {
  LetzterFehler = "";
  db::Recordset recordset;
  if (!OpenRawTableRows(record.iername, "Tm > 0 and DateiNr = 0", recordset)) return;
  try {
    const std::optional<std::vector<std::string>> lines =
        platform::text::ReadTextLines(platform::fs::ResolvePath(pfad));
    if (!lines) vb::Raise(53, "Datei nicht gefunden: " + pfad);
    RecordAnswers answers(TextRecordRules(record));
    int32_t stored = 0;
    int32_t refused = 0;
    int32_t without_data = 0;
    int32_t number = 0;
    for (const std::string& line : *lines) {
      ++number;
      platform::ui::DoEvents();
      const std::optional<std::string> satz = RecordOfLine(line);
      if (!satz) {
        ++without_data;
        continue;
      }
      const std::string zeile = TextFieldInsert(*satz, 2, DateText(record, *satz), ";");
      const int32_t position = PositionOf(*satz);
      LetzterFehler = "";
      const AnswerVerdict verdict = answers.Take(recordset, record, position, zeile, offset);
      if (verdict == AnswerVerdict::kStored || verdict == AnswerVerdict::kPresent) {
        if (verdict == AnswerVerdict::kStored) ++stored;
        continue;
      }
      ++refused;
      const std::string reason =
          RefusedAnswerReason(answers, verdict, record, position, TextFields(zeile, ";"), 0, offset,
                              RawLineKind::kCollectorTime);
      LogSchreiben(record.iername + " Datensatz Zeile " + std::to_string(number) + " Tm " +
                   TextFieldGet(*satz, 2, ";") + " nicht importiert: " + reason);
    }
    platform::ui::MsgBox(std::to_string(stored) + " Dtensätze importiert  " +
                         std::to_string(refused) + " Datensätze abgewiesen  " +
                         std::to_string(without_data) + " Zeilen ohne Daten von " +
                         std::to_string(lines->size()) + " Zeilen in der Datei " + pfad);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  CloseQuietly(recordset);
}

}  // namespace orvo
