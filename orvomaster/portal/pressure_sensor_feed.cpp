#include "orvomaster/portal/pressure_sensor_feed.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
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

// One quarter hour of raw rows: its end TT (raw time), the energy (Null when no row of it has
// a pressure value) and the average pressure.
struct Slot {
  int32_t tt = 0;
  vb::Variant kwh;
  vb::Variant ds;
};

// The grouped query of the quarter hours after raw Tm `?`, in the dialect of the raw data's
// engine: Jet's on the embedded engine (the provider translates "\" and "/"), DIV and back
// quotes on MySQL. The power is computed in floating point on both.
std::string SlotQuery(int16_t engine) {
  if (engine == 5) {
    const std::string nr = "((`TM` - 1) DIV 900)";
    return "SELECT Sum(`f` * (((`E009` - 45) * (320e0 / 67)) + 110) / 60) AS kWh, " + nr +
           " AS Nr, (" + nr + " * 900) + 900 AS TT, Avg(`E009`) AS DS, Count(`E009`) AS anz" +
           " FROM `Z8195` WHERE DateiNr = 3 AND TM > ? GROUP BY " + nr + " ORDER BY " + nr;
  }
  const std::string nr = "([tm]-1)\\900";
  return "SELECT Sum(([f])*((([E009]-45)*(320/67))+110)/60) AS kWh, " + nr + " AS Nr, ((" + nr +
         ")*900)+900 AS TT, Avg([E009]) AS DS, Count([E009]) AS anz FROM [Z8195]" +
         " WHERE DateiNr = 3 AND [tm] > ? GROUP BY " + nr + " ORDER BY " + nr;
}

// The engine of the raw data: the one its connect noted, else the connection's own.
int16_t RawEngine() { return rohdatenTyp != 0 ? int16_t{rohdatenTyp} : EngineTypeOf(rohdaten); }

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

// The quarter hours of raw time after `after`, in time order.
std::vector<Slot> ReadSlots(int16_t engine, int32_t after) {
  db::Recordset rs;
  if (!OpenBoundQuery(rohdaten, rs, SlotQuery(engine), {vb::Variant(after)})) {
    throw std::runtime_error(LetzterFehler);
  }
  std::vector<Slot> slots;
  try {
    for (; !rs.Eof(); rs.MoveNext()) {
      slots.push_back(
          {vb::CLng(rs.Fields("TT").Value()), rs.Fields("kWh").Value(), rs.Fields("DS").Value()});
    }
  } catch (...) {
    CloseQuietly(rs);
    throw;
  }
  rs.Close();
  return slots;
}

// Stores one reading; a refused statement (other than an existing row) raises.
void Store(db::Connection& portal, int32_t meter, int32_t tm, double value, uint8_t index) {
  if (Lumio_MeterReadings_DatenSatzSpeichern(portal, kKunde, meter, tm, value, index) == -1) {
    throw std::runtime_error(LetzterFehler);
  }
}

}  // namespace

int32_t LumioDatenDruckdoseKessinEintragen(db::Connection& portal) {
  int32_t result = -1;
  bool in_transaction = false;
  try {
    const int32_t meter =
        static_cast<int32_t>(vb::Val(LumioGetMeter_ID_AusDataboxUIoNr(kKunde, kSammler, kEingang)));
    if (meter <= 0) throw std::runtime_error("Kein Zähler auf dem Eingang 9 von Z8195");
    double stored = 0;
    std::string readings;
    const int32_t newest = Lumio_meter_GetLetzterZStand(portal, kKunde, meter, stored, readings, 1);
    if (newest < 0) throw std::runtime_error(LetzterFehler);
    int32_t t = (newest / 900) * 900;
    if (t < 1) t = 0;

    const int16_t engine = RawEngine();
    const std::string raw = QuotedRawTableName(kSammler, engine);
    ExecuteBound(rohdaten,
                 "UPDATE " + raw + " SET f = 1 WHERE DateiNr = 3 AND E009 >= 45 AND TM >= ?",
                 {vb::Variant(t)});
    ExecuteBound(rohdaten,
                 "UPDATE " + raw + " SET f = 0 WHERE DateiNr = 3 AND E009 < 45 AND TM >= ?",
                 {vb::Variant(t)});

    // Everything is computed before the portal is touched. The newest stored quarter hour
    // (tm t, raw rows after t + 2700 up to t + 3600) may have been stored before all its raw
    // rows were read: it is computed again in full, carried on from the reading before it.
    result = -3;
    const std::vector<Slot> slots = ReadSlots(engine, t + 2700);

    const std::string table = PortalReadingsTable(portal, kKunde);
    double total = 0;
    result = -2;
    portal.BeginTrans();
    in_transaction = true;
    if (t > 0) {
      total = ReadingBefore(portal, table, meter, t);
      ExecuteBound(portal, "DELETE FROM " + table + " WHERE meter_id = ? AND tm >= ?",
                   {vb::Variant(meter), vb::Variant(t)});
    }

    result = -4;
    int32_t count = 0;
    for (const Slot& slot : slots) {
      platform::ui::DoEvents();
      const int32_t tm = slot.tt - 3600;
      // The newest quarter hour is still being filled while it lies ahead of the clock; it and
      // the ones after it wait for the next run.
      if (int64_t{tm} - GetTmUTCJetzt() > 100) break;
      // A quarter hour without any pressure value adds nothing and is not written.
      if (slot.kwh.IsNull()) continue;
      total += vb::CDbl(slot.kwh);
      Store(portal, meter, tm, total, 1);
      Store(portal, meter, tm, vb::CDbl(slot.ds) / 10, 2);
      ++count;
    }
    portal.CommitTrans();
    in_transaction = false;
    return count;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    if (in_transaction) {
      RollbackQuietly(portal);
    }
    LogSchreiben("Fehler in LumioDatenDruckdoseKessinEintragen : " + LetzterFehler);
    return result;
  }
}

}  // namespace orvo
