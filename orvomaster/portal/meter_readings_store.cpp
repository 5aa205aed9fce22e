/*
 * Stores one reading in a customer's readings table and reports the time and value range of a
 * meter's readings there. Both functions get the table from PortalReadingsTable, where an empty
 * result means an unusable customer number, and pass meter, index and time as bound values.
 */
#include "orvomaster/portal/meter_readings_store.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

// 0 stored; -2 duplicate key; -1 for a reading too far ahead (LetzterFehler untouched), a bad
// customer number or any other error, which is logged with the time in UTC. The lead is computed
// in 64 bits: with the clock at 1000, tm 1100 is stored and tm 1101 is refused.
int16_t Lumio_MeterReadings_DatenSatzSpeichern(db::Connection& connection,
                                               const std::string& customer, int32_t meter_id,
                                               int32_t tm, double value, uint8_t index_id) {
  // A reading up to 100 s ahead of the clock is accepted; later ones are refused.
  if (int64_t{tm} - GetTmUTCJetzt() > 100) return -1;
  const std::string table = PortalReadingsTable(connection, customer);
  if (table.empty()) {
    LetzterFehler = "Ungültige Kundennummer: " + customer;
    return -1;
  }
  try {
    ExecuteBound(connection,
                 "INSERT INTO " + table + " (Meter_id, Value, Index_id, tm) VALUES (?, ?, ?, ?)",
                 {vb::Variant(meter_id), vb::Variant(value), vb::Variant(int32_t{index_id}),
                  vb::Variant(tm)});
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // LetzterFehler first takes the engine's text and is replaced by the fixed message for a
    // duplicate key.
    if (platform::db::IsDuplicateKey(error)) {
      LetzterFehler = "Datensatz schon vorhanden";
      return -2;
    }
    int32_t at = tm;
    LogSchreibenAdmin("Fehler in Lumio_MeterReadings_DatenSatzSpeichern : Tm = " +
                      vb::CStr(TmToDate(at)) + " UTC  DB" + customer + "  ");
    return -1;
  }
}

// Returns MaxTm; 0 with all outputs 0 when the meter has no readings; -1 for a bad customer number
// or a failed open, outputs unchanged; -99 when a value cannot be converted. Max and Min of value
// are taken apart from tm, so MaxWert need not be the reading at MaxTm.
int32_t Lumio_meter_GetTmMinMax_und_ZStandMinMax(db::Connection& connection,
                                                 const std::string& customer, int32_t meter_id,
                                                 int32_t& MaxTm, double& MaxWert, int32_t& MinTm,
                                                 double& MinWert, int32_t index_id) {
  const std::string table = PortalReadingsTable(connection, customer);
  if (table.empty()) {
    LetzterFehler = "Ungültige Kundennummer: " + customer;
    return -1;
  }
  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs,
                      " SELECT Max(tm) AS MaxTm , Max(value) AS MaxWert , Min(tm) AS MinTm"
                      " , Min(value) AS MinWert from " +
                          table +
                          " where meter_id = ? And index_id = ? GROUP BY meter_id, index_id",
                      {vb::Variant(meter_id), vb::Variant(index_id)})) {
    return -1;
  }
  try {
    if (rs.Eof()) {
      MaxTm = MinTm = 0;
      MaxWert = MinWert = 0;
    } else {
      MaxTm = vb::CLng(rs.Fields("MaxTm").Value());
      MaxWert = vb::CDbl(rs.Fields("MaxWert").Value());
      MinTm = vb::CLng(rs.Fields("MinTm").Value());
      MinWert = vb::CDbl(rs.Fields("MinWert").Value());
    }
    rs.Close();
    return MaxTm;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in Umio_meter_GetTmMinMax_und_ZStandMinMax : " + LetzterFehler);
    CloseQuietly(rs);
    return -99;
  }
}

}  // namespace orvo
