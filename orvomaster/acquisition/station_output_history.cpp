/*
 * Copies a central station's switching actions (rows of memory file 1 in its raw table) into the
 * Mandant's portal history table, keeping only rows newer than what the portal already holds for
 * that station's databox. The entry function checks the station name, creates the table if needed,
 * finds the customer and databox, and reads the newest copied TmUTC. It then builds a selection of
 * newer raw rows, exports it as an XML file in the Mandant's log folder, and bulk-loads that file.
 * The newest-time lookup must succeed before anything is exported. Errors travel through the
 * shared LetzterFehler text and the daily log.
 */
#include "orvomaster/acquisition/station_output_history.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/ddl_text.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/database/xml_export.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/xml_table_load.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The history columns after Nr, with their DAO type codes.
struct HistoryColumn {
  const char* name;
  int16_t type_code;
};
// The order here is the column order after Nr in the created table. Each type code decides how
// AddFieldToTable declares the column.
constexpr HistoryColumn kHistoryColumns[] = {
    {"databox_id", kDaoLong}, {"TmUTC", kDaoLong},    {"Status", kDaoLong},  {"PMax", kDaoDouble},
    {"PMom", kDaoDouble},     {"PTrend", kDaoDouble}, {"PKorr", kDaoDouble}, {"MPNr", kDaoLong},
    {"TRest", kDaoLong},      {"Arbeit", kDaoDouble},
};

constexpr char kCrLf[] = "\r\n";

// The selection of the station's switching actions after raw Tm `after_tm`, with the portal's
// column names and scaling.
std::string HistorySelection(const std::string& quoted_table, int32_t databox, int64_t after_tm) {
  // Only rows with DateiNr 1 are taken, so counter rows with DateiNr 0 are left out. Raw Tm is
  // shifted by 3600 to give TmUTC, and E002 to E005 are divided by 10. Example: Tm 1000 and E002
  // 1234 become TmUTC 4600 and PMom 123.4. The comparison uses raw Tm, so the caller must pass a
  // raw time rather than a TmUTC.
  return std::string(" SELECT TM + 3600 AS TmUTC ") + kCrLf + " , E001 AS Status" + kCrLf +
         " , E002/10 AS PMom" + kCrLf + " , E003/10 AS PTrend" + kCrLf + " , E004/10 AS Arbeit" +
         kCrLf + " , E005/10 AS PKorr" + kCrLf + " , E006 AS TRest" + kCrLf + " , E007 AS PMax" +
         kCrLf + " , E008 AS MPNr" + kCrLf + " , " + std::to_string(databox) + " AS databox_id " +
         kCrLf + " FROM " + quoted_table + kCrLf + " where DateiNr = 1" + kCrLf + " AND  Tm > " +
         std::to_string(after_tm) + kCrLf + " ORDER BY TM " + kCrLf;
}

}  // namespace

std::string Lumio_QuelmOutputHistorieTabellenName(const std::string& suffix) {
  return "lumio_quelm_output_historie_" + suffix;
}

// Returns a double so that the -1 failure value, the 0 empty value and large times share one
// result.
double Lumio_QuelmOutputHistorieMaxTm(db::Connection& portal, int32_t databox,
                                      const std::string& suffix) {
  db::Recordset rs;
  if (!OpenBoundQuery(portal, rs,
                      " SELECT max(TmUTC) as MaxTm FROM " +
                          Lumio_QuelmOutputHistorieTabellenName(suffix) + " WHERE databox_id = ?",
                      {vb::Variant(databox)})) {
    return -1;
  }
  try {
    // No result row means nothing is copied yet, and the search starts from the beginning.
    if (rs.Eof()) return 0;
    const vb::Variant max_tm = rs.Fields("MaxTm").Value();
    // MAX over no matching rows gives Null, which also counts as 0. Otherwise the value goes
    // through text to a number.
    return max_tm.IsNull() ? 0 : vb::Val(vb::CStr(max_tm));
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

void Lumio_QuelmOutputHistorieTabelleAnlegen(db::Connection& connection, const std::string& suffix,
                                             int16_t engine_type) {
  std::string table = Lumio_QuelmOutputHistorieTabellenName(suffix);
  std::string key = "Nr";
  int16_t engine = engine_type;
  // Columns are added only when the create call returns 0. Any other result leaves the table as it
  // stands.
  if (DDL_CreateTableADO(connection, table, key, kDaoLong, kDaoAutoIncrField, true, engine) != 0) {
    return;
  }
  for (const HistoryColumn& column : kHistoryColumns) {
    AddFieldToTable(engine, connection, table, column.name, column.type_code, 0, true, false,
                    false);
  }
}

vb::Variant ADO_Lumio_QuelmOutputHistorieEintragen(db::Connection& raw, db::Connection& portal,
                                                   const std::string& iername,
                                                   const std::string& mandant) {
  // The station names its raw table: only a plain raw-table name reaches the SQL.
  if (!IsRawTableName(iername)) {
    LetzterFehler = "Ungültiger Tabellenname: " + iername;
    LogSchreiben("Fehler in ADO_Lumio_QuelmOutputHistorieEintragen : " + LetzterFehler);
    return vb::Variant::Integer(-9);
  }
  // The table is created on every call before it is queried, so the newest-time lookup finds it
  // even on a Mandant's first run.
  Lumio_QuelmOutputHistorieTabelleAnlegen(portal, mandant, 5);

  int32_t customer = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, mandant));
  const double databox = LumioGetDatabox_ID_AusNrUName(portal, customer, iername, mandant);
  // This also catches a non-number result. Nothing is written and the result is Empty.
  if (!(databox > 0)) return vb::Variant();

  const std::string table = Lumio_QuelmOutputHistorieTabellenName(mandant);
  const int32_t databox_id = static_cast<int32_t>(databox);
  const double newest = Lumio_QuelmOutputHistorieMaxTm(portal, databox_id, mandant);
  // Without the newest copied time the whole history would travel again: send nothing.
  if (newest < 0) {
    LogSchreiben("Fehler in ADO_Lumio_QuelmOutputHistorieEintragen : " + LetzterFehler);
    return vb::Variant::Integer(-1);
  }
  // Example: newest 4600 gives last 4600. The raw bound below is then 1000, so the already copied
  // row with Tm 1000 is not selected again. With an empty table, last is 0 and the bound is -3600,
  // which selects every row.
  int32_t last = static_cast<int32_t>(newest);
  const std::string selection = HistorySelection(QuotedRawTableName(iername, EngineTypeOf(raw)),
                                                 databox_id, static_cast<int64_t>(last) - 3600);
  // The file is named by the day of last. For example, last 0 gives a name ending in
  // _19700101.xml, and 1709600000 gives one ending in _20240305.xml.
  std::string file = DBPath + "LOG" + mandant + "\\" + table + "_" +
                     vb::Format(TmToDateTage(last), "yyyymmdd") + ".xml";

  const vb::Variant written = ADO_DB_SQL_Export_Nach_XML(raw, file, selection, vb::Variant(true));
  // Empty (the raw connection closed) counts as not written, like a negative result.
  if (written.IsEmpty() || vb::CDbl(written) < 0) {
    if (written.IsEmpty()) LetzterFehler = "Datenbank nicht geöffnet!";
    return vb::Variant::Integer(-9);
  }
  // A refused load changes only the log, not the result. The newest TmUTC stays put, so the same
  // rows are selected on the next run.
  if (!Lumio_XMLDateiInTabelleLaden(portal, file, table)) {
    LogSchreiben("Fehler in ADO_Lumio_QuelmOutputHistorieEintragen : " + LetzterFehler);
  }
  return vb::Variant::Integer(0);
}

}  // namespace orvo
