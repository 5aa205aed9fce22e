#include "orvomaster/acquisition/raw_text_import.h"

#include <exception>
#include <optional>
#include <vector>

#include "orvomaster/acquisition/raw_record_store.h"
#include "orvomaster/acquisition/raw_table_rows.h"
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

}  // namespace

void ADO_RohdatenAusTextImportieren(const std::string& pfad, TolvTyp& record, double offset) {
  LetzterFehler = "";
  db::Recordset recordset;
  if (!OpenRawTableRows(record.iername, "Tm > 0 and DateiNr = 0", recordset)) return;
  try {
    const std::optional<std::vector<std::string>> lines =
        platform::text::ReadTextLines(platform::fs::ResolvePath(pfad));
    if (!lines) vb::Raise(53, "Datei nicht gefunden: " + pfad);
    int32_t stored = 0;
    int32_t without_data = 0;
    for (const std::string& line : *lines) {
      platform::ui::DoEvents();
      const std::optional<std::string> satz = RecordOfLine(line);
      if (!satz) {
        ++without_data;
        continue;
      }
      const int32_t tm = vb::CLng(vb::Variant(TextFieldGet(*satz, 2, ";")));
      int32_t date_tm = tm + RawLineTimeBase(record, RawLineKind::kCollectorTime);
      const std::string zeile = TextFieldInsert(*satz, 2, vb::CStr(TmToDate(date_tm)), ";");
      LetzterFehler = "";
      const int32_t rc = ADO_RohdatensatzSpeichern(recordset, record, zeile, 0, offset, false, true,
                                                   RawLineKind::kCollectorTime);
      if (rc == 0) {
        ++stored;
      } else if (rc != -2) {
        LogSchreiben(record.iername + " Datensatz Tm " + std::to_string(tm) +
                     " nicht importiert: " + LetzterFehler);
      }
    }
    platform::ui::MsgBox(std::to_string(stored) + " Dtensätze importiert  " +
                         std::to_string(without_data) + " Zeilen ohne Daten von " +
                         std::to_string(lines->size()) + " Zeilen in der Datei " + pfad);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  CloseQuietly(recordset);
}

}  // namespace orvo
