#include "orvomaster/portal/meter_dump.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/table_services.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_builder.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/xml_table_load.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Readings per INSERT statement into the staging table.
constexpr int32_t kRowsPerInsert = 1000;

// The columns of the work table.
constexpr const char* kWorkColumns =
    " (Nr int(11) AUTO_INCREMENT PRIMARY KEY, DT datetime,"
    " index_id int(11) NOT NULL DEFAULT 1, meter_id int(11) NOT NULL, Tm int(11) UNIQUE KEY,"
    " ZStandAlt double, ZStandNeu double, Diff double, diff_neu double, value_neu double,"
    " TmAlt int(1), TmDiff int(1))";
// The columns of its companion, the predecessor side of the difference join: the same in the
// same order, without the work table's defaults and NOT NULLs.
constexpr const char* kCompanionColumns =
    " (Nr int(11) AUTO_INCREMENT PRIMARY KEY, DT datetime, index_id int(11), meter_id int(11),"
    " Tm int(11) UNIQUE KEY, ZStandAlt double, ZStandNeu double, Diff double, diff_neu double,"
    " value_neu double, TmAlt int(1), TmDiff int(1))";

// Runs a statement whose failure does not matter (a table that is not there to drop).
void Quietly(db::Connection& connection, const std::string& sql) {
  try {
    connection.Execute(sql);
  } catch (const std::exception&) {
  }
}

// The first value of a one-row query read as a number; 0 when there is no row or it is Null.
double FirstNumber(db::Connection& connection, const std::string& sql) {
  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs, sql, {})) throw std::runtime_error(LetzterFehler);
  double value = 0;
  if (!rs.Eof() && !rs.Fields(0).Value().IsNull()) value = vb::CDbl(rs.Fields(0).Value());
  rs.Close();
  return value;
}

// The export of the raw column: memory file 0 from raw Tm `from` on, in Tm order, with the
// columns of the work table. Rows without a value are left out: a gap must not turn the
// differences on both sides of it into Null.
std::string ExportQuery(int32_t meter_id, int32_t index_id, const std::string& quoted_table,
                        int32_t input, int32_t from) {
  const std::string column = RawValueColumn(input);
  return " SELECT " + std::to_string(meter_id) + " AS meter_id , " + std::to_string(index_id) +
         " AS index_id , TM AS Tm , 0 AS ZStandAlt , " + column +
         " AS ZStandNeu , 0 AS diff , 0 AS TmAlt , 0 AS TmDiff FROM " + quoted_table +
         " WHERE DATEINR=0 AND TM >= " + std::to_string(from) + " AND " + column +
         " IS NOT NULL ORDER BY TM";
}

}  // namespace

std::string MeterDump_GetTabellenName(int32_t meter_id, int32_t& index_id) {
  if (meter_id <= 0) return "";
  if (index_id <= 0) index_id = 1;
  return "MeterDump_" + std::to_string(meter_id) + "_" + std::to_string(index_id);
}

int16_t MeterDump_TableBerechnen_MitStartWert(db::Connection& portal, db::Connection& raw,
                                              int32_t& meter_id, int32_t& index_id,
                                              const vb::Variant& start,
                                              const std::string& raw_table, int32_t input,
                                              StatusLabel& label) {
  const auto began = std::chrono::steady_clock::now();
  try {
    if (meter_id == 0) {
      meter_id = static_cast<int32_t>(
          vb::Val(LumioGetMeter_ID_AusDataboxUIoNr(MandantNr, raw_table, input)));
    }
    if (meter_id <= 0) {
      LetzterFehler = "Kein Zähler auf dem Eingang " + std::to_string(input);
      return 0;
    }
    const std::string t = MeterDump_GetTabellenName(meter_id, index_id);
    Quietly(portal, "DROP TABLE " + t);
    Quietly(portal, "DROP TABLE " + t + "_temp");
    portal.Execute(" CREATE TABLE IF NOT EXISTS " + t + kWorkColumns);
    portal.Execute(" CREATE TABLE IF NOT EXISTS " + t + "_temp" + kCompanionColumns);
    if (raw_table.empty()) {
      LetzterFehler = "Keine Datenquelle angegeben ";
      return 0;
    }
    if (!IsRawTableName(raw_table))
      throw std::runtime_error("Ungültiger Tabellenname: " + raw_table);
    std::string path = DBPath + t + ".xml";

    // The readings continue from the value stored at the portal's last tm; after a counter
    // fall that is not the largest value of the meter.
    int32_t start_tm = 0;
    double start_value = 0;
    if (!vb::IsDate(start)) {
      std::string readings;
      start_tm = Lumio_meter_GetLetzterZStand(portal, MandantNr, meter_id, start_value, readings,
                                              index_id);
      if (start_tm < 0) throw std::runtime_error(LetzterFehler);
    }

    label.SetCaption("Erzeuge xml aus Rohdaten EingNr = " + std::to_string(input));
    // The start time counts UTC and the raw Tm standard time: the export begins one hour
    // before the portal's last reading, so the first new row finds its predecessor.
    const std::string query = ExportQuery(
        meter_id, index_id, QuotedRawTableName(raw_table, EngineTypeOf(raw)), input, start_tm);
    if (ADO_DB_SQL_Export_Nach_Datei(raw, query, path) < 0) {
      LetzterFehler += "  " + label.Caption();
      return -1;
    }

    label.SetCaption("Importiere Tabelle " + t);
    // The companion gets the same rows, numbers included, by a copy on the server.
    if (!Lumio_XMLDateiInTabelleLaden(portal, path, t)) {
      LetzterFehler += "  " + label.Caption();
      return -1;
    }
    portal.Execute("INSERT INTO " + t + "_temp SELECT * FROM " + t);
    // Raw time is standard time (UTC+1); shifted from the earliest row up, so that no row
    // meets the Tm key of its neighbour an hour earlier.
    portal.Execute("UPDATE " + t + " SET Tm = Tm - 3600 ORDER BY Tm");
    // FROM_UNIXTIME gives the session's local time; DT is to show UTC.
    portal.Execute("SET time_zone = '+00:00'");
    portal.Execute("UPDATE " + t + " SET DT = FROM_UNIXTIME(Tm)");
    portal.Execute("UPDATE " + t + "_temp SET Tm = Tm - 3600 ORDER BY Tm");

    label.SetCaption("Berechne Differenzen in meter_dump_" + std::to_string(meter_id));
    platform::ui::DoEvents();
    portal.Execute(" UPDATE " + t + " INNER JOIN " + t + "_temp ON " + t + "_temp.Nr = " + t +
                   ".Nr - 1 SET " + t + ".ZStandAlt = " + t + "_temp.ZStandNeu , " + t +
                   ".TmAlt = " + t + "_temp.Tm");
    portal.Execute(" UPDATE " + t + " SET Diff = ZStandNeu - ZStandAlt , TmDiff = Tm - TmAlt");

    label.SetCaption("MeterDump_TableBerechnen_MitStartWert ");
    const int16_t rc = MeterDump_In_Lumio_MeterReadingsUebertragen(
        portal, meter_id, index_id, start_value, start_tm, MandantNr, label);
    if (rc == 0) {
      const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - began;
      label.SetCaption("Fertig " + vb::Format(seconds.count(), "0.000"));
    }
    return rc;
  } catch (const std::exception& error) {
    LetzterFehler = std::string(error.what()) + "  " + label.Caption();
    return -99;
  }
}

int16_t MeterDump_In_Lumio_MeterReadingsUebertragen(db::Connection& portal, int32_t meter_id,
                                                    int32_t index_id, double start_value,
                                                    int32_t start_tm, const std::string& customer,
                                                    StatusLabel& label) {
  bool in_transaction = false;
  try {
    label.SetCaption("Bearbeite meter_id = " + std::to_string(meter_id));
    const std::string t = MeterDump_GetTabellenName(meter_id, index_id);
    const std::string readings = PortalReadingsTable(portal, customer);
    if (t.empty() || readings.empty()) {
      throw std::runtime_error("Ungültiger Zähler oder Kunde: " + std::to_string(meter_id) + " " +
                               customer);
    }
    const std::string staging =
        "Meter_readings_" + std::to_string(meter_id) + "_" + std::to_string(index_id);

    // The first row whose value changed after a non-zero value: where the readings continue.
    const int32_t first = static_cast<int32_t>(FirstNumber(
        portal, "SELECT Nr FROM " + t + " WHERE Diff <> 0 AND ZStandAlt <> 0 ORDER BY Tm LIMIT 1"));
    if (first == 0) return -1;

    db::Recordset rs;
    if (!OpenBoundQuery(portal, rs,
                        "SELECT Tm, Diff FROM " + t + " WHERE Tm > 0 AND Nr >= ? ORDER BY Tm",
                        {vb::Variant(first)})) {
      return -1;
    }
    const int32_t a = rs.Eof() ? 0 : rs.RecordCount();
    label.SetCaption("Berechnen 1 Von " + std::to_string(a));

    Quietly(portal, "DROP TABLE " + staging);
    portal.Execute("CREATE TABLE " + staging + " LIKE " + readings);

    const std::string head = "INSERT INTO " + staging + " (Meter_id, Value, Index_id, tm) VALUES ";
    const std::string meter = std::to_string(meter_id);
    const std::string index = std::to_string(index_id);
    concat rows;
    int32_t collected = 0;
    int32_t taken = 0;
    int32_t first_tm = 0;  // the first staged tm (rows come in Tm order); 0 none
    double value = start_value;
    platform::ui::EventPacer events;
    for (; !rs.Eof(); rs.MoveNext()) {
      events.DoEvents();
      const int32_t tm = vb::CLng(rs.Fields("Tm").Value());
      if (tm <= start_tm) continue;
      value += vb::CDbl(rs.Fields("Diff").Value());
      if (collected > 0) rows.Concat(" , ");
      rows.Concat("(" + meter + ", " + ZahlInSQLText(vb::Variant(value)) + ", " + index + ", " +
                  std::to_string(tm) + ")");
      if (taken++ == 0) first_tm = tm;
      if (++collected == kRowsPerInsert) {
        portal.Execute(head + rows.Value());
        rows.Clear();
        collected = 0;
        label.SetCaption("Berechnt " + std::to_string(taken) + " Von " + std::to_string(a));
      }
    }
    if (collected > 0) portal.Execute(head + rows.Value());
    rs.Close();
    label.SetCaption("Fertig Berechnt " + std::to_string(a));

    // The portal's rows are replaced from the first staged tm on; none when nothing was staged.
    if (first_tm > 0) {
      const std::string suffix = meter + "_" + index;
      label.SetCaption("Lösche alte Werte für meter_id = " + suffix);
      platform::ui::DoEvents();
      // The old readings go and the new ones come in one step.
      portal.BeginTrans();
      in_transaction = true;
      ExecuteBound(portal,
                   "DELETE FROM " + readings + " WHERE meter_id = ? AND index_id = ? AND tm >= ?",
                   {vb::Variant(meter_id), vb::Variant(index_id), vb::Variant(first_tm)});
      label.SetCaption("Importiere neue Werte für meter_id = " + suffix);
      portal.Execute("INSERT INTO " + readings + " (meter_id, index_id, tm, value)" +
                     " SELECT meter_id, index_id, tm, value FROM " + staging);
      portal.CommitTrans();
      in_transaction = false;
    }
    label.SetCaption("Fertig meter_id = " + meter + "_" + index);
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    if (in_transaction) {
      RollbackQuietly(portal);
    }
    return -99;
  }
}

}  // namespace orvo
