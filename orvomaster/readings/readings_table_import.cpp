/*
 * Imports the raw rows of one collector input into the readings table zaehlerstaende. It first
 * probes the table's columns to pick the key, index and value columns and the insert statement,
 * and checks that the meter is in table zaehler. It then finds the newest stored reading under the
 * input's tariff to seed the running reading and the start time. Next it applies the installation
 * window and walks the raw rows, inserting one row per raw row. The result is the number of rows
 * committed.
 */
#include "orvomaster/readings/readings_table_import.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/raw_columns.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/masterdata/reading_lookup.h"
#include "orvomaster/readings/installation_window.h"
#include "orvomaster/readings/raw_walk.h"
#include "orvomaster/readings/reading_inserts.h"
#include "orvomaster/readings/value_mode.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The columns the table's layout uses for key, index and value ("" when it has none).
struct TableLayout {
  // Holds "lznr" or "METER_ID" as spelled in the code, while index and value hold the column name
  // upper-cased.
  std::string key;
  std::string index;
  std::string value;
};

// Reads the layout from the table's columns; a later column overrides an earlier one. The
// classic layout's Idx column is the index only in a table without Ta: the rows are written
// with the tariff in ta, so the newest reading and the deletes must look there too.
bool ProbeLayout(db::Connection& target, TableLayout& layout) {
  db::Recordset rs;
  if (!OpenBoundQuery(target, rs, " select * from zaehlerstaende", {}, 1)) return false;
  for (int i = 0; i < rs.FieldCount(); ++i) {
    // Names are upper-cased, so "Meter_id" or "Value" in the portal layout match as well as the
    // classic names.
    const std::string name = vb::UCase(rs.Fields(i).Name());
    if (name == "LZNR") layout.key = "lznr";
    if (name == "METER_ID") layout.key = "METER_ID";
    if (name == "TA" || name == "INDEX_ID") layout.index = name;
    // TA or INDEX_ID always wins: with columns idx then ta, idx is taken first and ta then
    // overwrites it; with ta then idx, idx is ignored.
    if (name == "IDX" && layout.index.empty()) layout.index = name;
    if (name == "ZSTAND" || name == "VALUE") layout.value = name;
  }
  rs.Close();
  return true;
}

}  // namespace

int32_t ZaehlerstaendeAusRohdatenImportierenEingangV2(db::Connection& source,
                                                      db::Connection& target, TolvTyp& record,
                                                      int32_t input, int32_t dateiNr,
                                                      int32_t offset, StatusLabel& label) {
  // Tracks the stage reached, so a thrown exception returns -1 before the walk, -2 around the raw
  // query and -4 once writing starts.
  int32_t result = -1;
  try {
    if (LogSchalter[0] != 0) LogSchreiben("Starte ZaehlerstaendeAusRohdatenImportierenEingangV2");
    if (target.State() != db::adStateOpen) return -1;
    const TolvEing& eing = record.Eing[CheckedIndex(input, kMaxEingNr)];
    // A readings table that is missing or cannot be read is a failure the caller reports,
    // not one of the early ends.
    TableLayout layout;
    if (!ProbeLayout(target, layout)) {
      LetzterFehler = "Tabelle zaehlerstaende nicht lesbar : " + LetzterFehler;
      return kReadingsTableUnreadable;
    }
    // The key, index and value columns are all needed to build the newest-reading query and the
    // inserts.
    if (layout.value.empty() || layout.key.empty() || layout.index.empty()) {
      LetzterFehler = "Tabelle zaehlerstaende ohne Spalten für Zähler, Index und Wert";
      return kReadingsTableUnreadable;
    }

    const int32_t lznr = eing.lznr;
    uint8_t tarif = eing.Tarif;
    {
      db::Recordset meter;
      // Only an empty result ends the import; if the lookup itself cannot be opened, the import
      // carries on.
      if (OpenBoundQuery(target, meter, " select * from zaehler where lznr = ?",
                         {vb::Variant(lznr)})) {
        const bool missing = meter.Eof();
        meter.Close();
        if (missing) return -1;
      }
    }
    // Drops any text left by the meter lookup, so a later failure message is this import's own.
    LetzterFehler.clear();

    RunningReading running;
    int32_t last = 0;
    {
      db::Recordset newest;
      if (!OpenBoundQuery(target, newest,
                          " select * from zaehlerstaende where " + layout.key + " = ? And " +
                              layout.index + " = ? order by tm desc",
                          {vb::Variant(lznr), vb::Variant(int32_t{tarif})}, 1)) {
        LetzterFehler = "Tabelle zaehlerstaende nicht lesbar : " + LetzterFehler;
        return kReadingsTableUnreadable;
      }
      // With no stored reading under the tariff, the running reading keeps its default and last
      // stays 0.
      if (!newest.Eof()) {
        running.reading = vb::CDbl(newest.Fields(layout.value).Value());
        last = vb::CLng(newest.Fields("tm").Value());
      }
      newest.Close();
    }

    int32_t removal = 0;
    const ReadingsKey key{layout.key, layout.index, lznr, tarif, eing.Zname};
    if (!ApplyInstallationWindow(target, key, last, running.reading, removal)) return -1;

    ValueRules rules;
    rules.absolute = WerteSindZaehlerstaende(record);
    rules.temperature = vb::CStr(ADO_GetTaEinheit(tarif)) == "°C";
    // Stored tm is raw Tm - 3600, so the raw bound is the newest stored tm + 3600: stored 10000
    // means the raw row at 13600 is already in.
    last += 3600;

    result = -2;
    const std::string column = ValueColumnName(input - offset);
    // The removal time limits the walk only when it lies after the start bound; otherwise 0 is
    // passed.
    RawWalkRows rows{record.iername, {column}, last, dateiNr, removal > last ? removal : 0};
    db::Recordset rs;
    if (!OpenRawWalk(source, rows, rs)) return -2;
    // No newer raw rows is a normal end with 0 written.
    if (rs.RecordCount() <= 0) {
      rs.Close();
      return 0;
    }
    result = -3;
    label.SetCaption("Es sind " + std::to_string(rs.RecordCount()) + " Datensätze einzutragen");
    result = -4;

    // A VALUE column selects the portal statement, which has no DT or impulse column.
    const bool classic = layout.value == "ZSTAND";
    ReadingInserts inserts(
        target, classic ? "INSERT INTO zaehlerstaende (lznr, zstand, DT, ta, tm, impulse) "
                          "VALUES (?, ?, ?, ?, ?, ?)"
                        : "INSERT INTO zaehlerstaende (Meter_id, Value, Index_id, tm) "
                          "VALUES (?, ?, ?, ?)");
    const int32_t walked = WalkRawRows(
        rs, column, rules, running, label,
        record.iername + " Importiere in Tabelle Zaehlerstände. Eing = " + std::to_string(input),
        [&](int32_t tm, const std::string& dt, bool& counted) {
          const auto outcome =
              classic ? inserts.Insert({vb::Variant(lznr), vb::Variant(running.reading),
                                        vb::Variant(dt), vb::Variant(int32_t{tarif}),
                                        vb::Variant(tm), vb::Variant(running.interval)})
                      : inserts.Insert({vb::Variant(lznr), vb::Variant(running.reading),
                                        vb::Variant(int32_t{tarif}), vb::Variant(tm)});
          // Only a written row is counted; returning false on a rejection stops the walk, while
          // any other outcome, such as a duplicate, goes on uncounted.
          counted = outcome == ReadingInserts::Outcome::kWritten;
          return outcome != ReadingInserts::Outcome::kRejected;
        });
    rs.Close();
    // Commits before the walk result is checked, so rows written before a rejection are kept even
    // though -4 is returned.
    const bool committed = inserts.Commit();
    if (walked < 0) return walked;
    if (!committed) return result;
    return inserts.Committed();
  } catch (const std::exception& error) {
    // The exception text becomes the reason, and the stage code in result is returned.
    LetzterFehler = error.what();
    return result;
  }
}

}  // namespace orvo
