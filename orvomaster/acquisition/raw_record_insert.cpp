/*
 * Builds a raw-table INSERT for one record line, with every value bound as a "?" parameter, and
 * runs it on rohdaten. RawRecordInsert first calls Lumio_Rohdaten_InsertSQL_Erzeugen with
 * rohdaten's engine type to get the SQL text and the ordered values. With skip_stored it then
 * counts the rows of the same DateiNr and Tm, and with the log switch on it writes a trace.
 * Finally it binds the values in the order of the placeholders and executes. A refused table name,
 * an exception or an overflowing conversion each end in -3 with LetzterFehler set.
 */
#include "orvomaster/acquisition/raw_record_insert.h"

#include <cmath>
#include <exception>

#include "orvomaster/acquisition/raw_record_row.h"
#include "orvomaster/acquisition/raw_record_rules.h"
#include "orvomaster/acquisition/raw_record_store.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/command.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// A bound value as the "sql = " trace shows it, the same under every regional setting: numbers
// with a decimal point, dates as yyyy-mm-dd hh:nn:ss, Null as "Null".
std::string TraceText(const vb::Variant& value) {
  if (value.IsNull()) return "Null";
  if (value.Type() == vb::vbDate) return vb::Format(value, "yyyy-mm-dd hh:nn:ss");
  return ZahlInSQLText(value);
}

}  // namespace

bool Lumio_Rohdaten_InsertSQL_Erzeugen(const TolvTyp& record, int32_t datei,
                                       const std::string& zeile, double offset, int32_t basis,
                                       int32_t values, int16_t engine_type,
                                       RawInsertStatement& out) {
  // The table name is the one part pasted into the SQL text rather than bound, so it is checked
  // before anything else. On refusal `out` stays untouched.
  if (!IsRawTableName(record.iername)) {
    LetzterFehler = "Ungültiger Tabellenname: " + record.iername;
    return false;
  }
  // Clears whatever an earlier call left in `out`, since values is appended to below.
  out = RawInsertStatement();
  out.satz_nr = vb::CLng(vb::Variant(RawLineNumber(zeile, 1)));
  // Tm is offset plus line field 2 plus basis, rounded by CLng. For example, field 1000, basis 100
  // and offset 0 give 1100.
  out.tm = vb::CLng(vb::Variant(offset + (RawLineNumber(zeile, 2) + basis)));
  int32_t tag_tm = out.tm;
  std::string columns = "DateiNr, SatzNr, Tm, DT, MEZ, databox_id";
  std::string marks = "?, ?, ?, ?, ?, ?";
  // The order must match the six column names above: file, record number, Tm, its date, MEZ fixed
  // at 2, then Databox_id.
  out.values = {vb::Variant(datei),  vb::Variant(out.satz_nr),
                vb::Variant(out.tm), vb::Variant(TmToDateTage(tag_tm)),
                vb::Variant(2),      vb::Variant(record.Databox_id)};
  // With values 0 or less the loop is skipped and only the six fixed columns are written.
  for (int32_t i = 1; i <= values; ++i) {
    double raw = RawLineNumber(zeile, i + 2);
    vb::Variant value(raw);
    // Only file 0 looks at the input's ModVarTyp; every other file keeps the raw number.
    uint8_t typ = datei == 0 ? record.Eing[CheckedIndex(i, kMaxEingNr)].ModVarTyp : 0;
    if (typ == 2 || typ == 3) {
      std::optional<double> single = SingleAusRegister(raw, false);
      // Rounds to three decimals, so 12.34567 becomes round(12345.67) / 1000 = 12.346. A register
      // outside 32 bits binds Null.
      value = single ? vb::Variant(std::round(*single * 1000) / 1000) : vb::Variant::Null();
    }
    columns += ", " + RawValueColumn(i);
    marks += ", ?";
    out.values.push_back(value);
  }
  out.sql = "INSERT INTO " + QuotedRawTableName(record.iername, engine_type) + " (" + columns +
            ") VALUES (" + marks + ")";
  return true;
}

int32_t RawRecordInsert(const TolvTyp& record, int32_t datei, const std::string& zeile,
                        double offset, int32_t basis, int32_t values, bool skip_stored) {
  try {
    RawInsertStatement insert;
    if (!Lumio_Rohdaten_InsertSQL_Erzeugen(record, datei, zeile, offset, basis, values,
                                           EngineTypeOf(rohdaten), insert)) {
      return -3;
    }
    // Any matching row returns -2 before the trace and the insert, so nothing is logged or written
    // for it.
    if (skip_stored) {
      platform::db::Command count;
      count.SetActiveConnection(rohdaten);
      count.SetCommandText("SELECT COUNT(*) FROM " +
                           QuotedRawTableName(record.iername, EngineTypeOf(rohdaten)) +
                           " WHERE DATEINR = ? AND TM = ?");
      count.AppendParameter(vb::Variant(datei));
      count.AppendParameter(vb::Variant(insert.tm));
      if (vb::CLng(count.Execute().Fields(0).Value()) > 0) return -2;
    }
    // Each value goes through TraceText, joined by "; " in bind order, so the trace lines up with
    // the placeholders.
    if (LogSchalter[0] != 0) {
      std::string werte;
      for (const vb::Variant& value : insert.values) {
        werte += (werte.empty() ? "" : "; ") + TraceText(value);
      }
      LogSchreiben("sql = " + insert.sql + "  [" + werte + "]", "sql_speichern.txt", true,
                   "yymmdd");
    }
    platform::db::Command command;
    command.SetActiveConnection(rohdaten);
    command.SetCommandText(insert.sql);
    // The parameters are appended in exactly the order of the "?" marks built above.
    for (const vb::Variant& value : insert.values) command.AppendParameter(value);
    command.Execute();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -3;
  }
}

}  // namespace orvo
