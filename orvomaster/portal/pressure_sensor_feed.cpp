#include "orvomaster/portal/pressure_sensor_feed.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/meter_readings_store.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

constexpr const char* kKunde = "8190";
constexpr const char* kSammler = "Z8195";
constexpr int32_t kEingang = 9;

// The number of the quarter hour of a raw row, (TM - 1) \ 900, on the engine of the raw data.
std::string SlotNumber(int16_t engine) {
  return engine == 5 ? "((TM - 1) DIV 900)" : "CAST((TM - 1) / 900 AS INTEGER)";
}

// The reading of index 1 stored last before `tm` in the portal readings table `table`; 0 when
// there is none.
double ReadingBefore(db::Connection& portal, const std::string& table, int32_t meter, int32_t tm) {
  db::Recordset rs;
  if (!OpenBoundQuery(portal, rs,
                      "SELECT value FROM " + table +
                          " WHERE meter_id = ? AND index_id = 1 AND tm < ? ORDER BY tm DESC",
                      {vb::Variant(meter), vb::Variant(tm)}, 1)) {
    throw std::runtime_error(LetzterFehler);
  }
  const double value = rs.Eof() ? 0 : vb::CDbl(rs.Fields("value").Value());
  rs.Close();
  return value;
}

}  // namespace

int32_t LumioDatenDruckdoseKessinEintragen(db::Connection& portal) {
  int32_t result = -1;
  db::Recordset rs;
  try {
    const int32_t meter =
        static_cast<int32_t>(vb::Val(LumioGetMeter_ID_AusDataboxUIoNr(kKunde, kSammler, kEingang)));
    if (meter <= 0) throw std::runtime_error("Kein Zähler auf dem Eingang 9 von Z8195");
    double stored = 0;
    std::string readings;
    const int32_t newest = Lumio_meter_GetLetzterZStand(portal, kKunde, meter, stored, readings, 1);
    int32_t t = (newest / 900) * 900;

    const int16_t engine = EngineTypeOf(rohdaten);
    const std::string raw = QuotedRawTableName(kSammler, engine);
    ExecuteBound(rohdaten,
                 "UPDATE " + raw + " SET f = 1 WHERE DateiNr = 3 AND E009 >= 45 AND TM >= ?",
                 {vb::Variant(t)});
    ExecuteBound(rohdaten,
                 "UPDATE " + raw + " SET f = 0 WHERE DateiNr = 3 AND E009 < 45 AND TM >= ?",
                 {vb::Variant(t)});

    // The newest quarter hour may have been stored before all its raw rows were read: it is
    // computed again in full, carried on from the reading before it.
    double total = 0;
    if (t < 1) {
      t = 0;
    } else {
      result = -2;
      const std::string table = PortalReadingsTable(portal, kKunde);
      total = ReadingBefore(portal, table, meter, t);
      ExecuteBound(portal, "DELETE FROM " + table + " WHERE meter_id = ? AND tm >= ?",
                   {vb::Variant(meter), vb::Variant(t)});
    }

    result = -3;
    const std::string slot = SlotNumber(engine);
    if (!OpenBoundQuery(rohdaten, rs,
                        "SELECT Sum(f * ((E009 - 45) * 320 / 67 + 110) / 60) AS kWh, " + slot +
                            " AS Nr, " + slot + " * 900 + 900 AS TT, Avg(E009) AS DS, " +
                            "Count(E009) AS anz FROM " + raw +
                            " WHERE DateiNr = 3 AND TM > ? GROUP BY " + slot + " ORDER BY " + slot,
                        {vb::Variant(t + 2700)})) {
      throw std::runtime_error(LetzterFehler);
    }

    result = -4;
    int32_t count = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      ++count;
      platform::ui::DoEvents();
      const vb::Variant kwh = rs.Fields("kWh").Value();
      if (kwh.IsNull()) throw std::runtime_error("Ungültige Verwendung von Null");
      total += vb::CDbl(kwh);
      const int32_t tm = vb::CLng(rs.Fields("TT").Value()) - 3600;
      Lumio_MeterReadings_DatenSatzSpeichern(portal, kKunde, meter, tm, total, 1);
      Lumio_MeterReadings_DatenSatzSpeichern(portal, kKunde, meter, tm,
                                             vb::CDbl(rs.Fields("DS").Value()) / 10, 2);
    }
    rs.Close();
    return count;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in LumioDatenDruckdoseKessinEintragen : " + LetzterFehler);
    CloseQuietly(rs);
    return result;
  }
}

}  // namespace orvo
