/*
 * Resolves the target table, the meter and its newest stored reading, then walks the input's raw
 * rows and feeds each one to a ReadingInserts batch through a callback, and commits once at the
 * end. `result` and the running reading (seeded from the newest stored value) carry state across
 * these steps. LetzterFehler carries each step's error text into the log lines. The return code is
 * raised step by step, so an exception reports the step it happened in.
 */
#include "orvomaster/readings/portal_style_import.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/raw_columns.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/readings/portal_customer.h"
#include "orvomaster/readings/raw_walk.h"
#include "orvomaster/readings/reading_inserts.h"
#include "orvomaster/readings/value_mode.h"
#include "platform/db/recordset.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

int32_t ZaehlerstaendeAusRohdatenImportierenEingangV3(db::Connection& source,
                                                      db::Connection& target, TolvTyp& record,
                                                      int32_t input, int32_t dateiNr,
                                                      int32_t offset, StatusLabel& label) {
  // Raised to -2 before the raw query and to -4 before the inserts, so the catch below returns the
  // code of the step that threw.
  int32_t result = -1;
  const std::string kunde = PortalKundenNr();
  std::string table = GetIniWert(MandantNr, "ExportZaehlerStaendeTabelle", ".\\Orvo.INI");
  // An empty INI value means the customer's own portal table.
  if (table.empty()) table = "lumio_meter_readings_" + kunde;
  if (target.State() != db::adStateOpen) {
    LogSchreiben("ZaehlerstaendeAusRohdatenImportierenEingangV3 in Tabelle " + table +
                 " Datenbank nicht geöffnet");
    return -1;
  }
  LogSchreiben("Starte ZaehlerstaendeAusRohdatenImportierenEingangV3 in Tabelle " + table);
  try {
    const TolvEing& eing = record.Eing[CheckedIndex(input, kMaxEingNr)];
    // The INI text ends up in the INSERT statement, so a name that fails the plain-name check is
    // refused here; the raise is caught below and, with `result` still -1, returns -1.
    if (!IsRawTableName(table)) vb::Raise(5, "Ungültiger Tabellenname: " + table);
    bool failed = false;
    int32_t meter = static_cast<int32_t>(
        vb::Val(LumioGetMeter_ID_AusDataboxUIoNr(kunde, record.iername, input, &failed)));
    if (failed) {
      // The meter number stands in only for an input the portal does not know, never for one
      // whose portal meter could not be looked up.
      LogSchreiben("ZaehlerstaendeAusRohdatenImportierenEingangV3 " + record.iername + " Eing. " +
                   std::to_string(input) +
                   " meter_id nicht lesbar, Zähler übersprungen: " + LetzterFehler);
      return -1;
    }
    // 0 means the portal has no meter on the input, so the input's own lznr is used instead.
    if (meter == 0) {
      meter = eing.lznr;
      if (LogSchalter[0] != 0) {
        LogSchreiben(
            "ZaehlerstaendeAusRohdatenImportierenEingangV3 meter_id = AktTolv.Eing(Eing).lznr");
      }
    }
    // Cleared so that the text logged on a failed newest-reading lookup comes only from that
    // lookup.
    LetzterFehler.clear();
    // An lznr of 0 or below also leaves no meter, and the call returns without a log line.
    if (meter <= 0) return -1;

    RunningReading running;
    // Seeds running.reading with the stored value, so readings continue from it; `last` is that
    // reading's tm.
    int32_t last = Lumio_meter_GetLetzterZStand(target, kunde, meter, running.reading, table, 1);
    if (last < 0) {
      LogSchreiben("ZaehlerstaendeAusRohdatenImportierenEingangV3 " + record.iername + " Eing. " +
                   std::to_string(input) + " letzter Zählerstand für meter_id " +
                   std::to_string(meter) + " nicht lesbar, Zähler übersprungen: " + LetzterFehler);
      return -1;
    }
    // Stored tm is raw Tm - 3600, so this moves the newest stored tm back onto the raw time scale;
    // e.g. stored 6400 gives raw 10000.
    last += 3600;
    result = -2;
    // The raw column is chosen by input minus offset; e.g. input 3 with offset 2 reads input 1's
    // column.
    const std::string column = ValueColumnName(input - offset);
    db::Recordset rs;
    if (!OpenRawWalk(source, {record.iername, {column}, last, dateiNr, 0}, rs)) return -2;
    // No raw row is result 0, with nothing prepared or sent.
    if (rs.RecordCount() <= 0) {
      rs.Close();
      return 0;
    }
    result = -4;
    ValueRules rules;
    rules.absolute = WerteSindZaehlerstaende(record);
    rules.keep_on_not_positive = true;
    ReadingInserts inserts(target, "INSERT INTO " +
                                       QuotedRawTableName(table, EngineTypeOf(target)) +
                                       " (Meter_id, Value, Index_id, tm) VALUES (?, ?, 1, ?)");
    int32_t written = WalkRawRows(
        rs, column, rules, running, label,
        record.iername +
            " Lumio Importiere in Tabelle Zaehlerstände. Eing = " + std::to_string(input),
        [&](int32_t tm, const std::string&, bool& counted) {
          // Only a written row counts; any other outcome, such as a skipped duplicate, goes
          // uncounted. Only a rejection returns false and stops the walk.
          const auto outcome =
              inserts.Insert({vb::Variant(meter), vb::Variant(running.reading), vb::Variant(tm)});
          counted = outcome == ReadingInserts::Outcome::kWritten;
          return outcome != ReadingInserts::Outcome::kRejected;
        });
    rs.Close();
    // Commits even after a stopped walk. A failed commit turns a non-negative count into -4; a
    // negative walk result stays as it is.
    const bool committed = inserts.Commit();
    if (written >= 0) written = committed ? inserts.Committed() : result;
    if (written < 0) {
      LogSchreiben("Fehler ZaehlerstaendeAusRohdatenImportierenEingangV3  " + LetzterFehler);
    }
    return written;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler ZaehlerstaendeAusRohdatenImportierenEingangV3  " + LetzterFehler);
    return result;
  }
}

}  // namespace orvo
