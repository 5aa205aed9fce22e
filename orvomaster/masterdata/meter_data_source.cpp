/*
 * Picks the file or table that holds a meter's values and reads the first and last Tm stored
 * there. SetMeterDataFile fills DatenDatei. Each Load*Times step then tests DatenDatei for its own
 * marker text and, only on a match, zeroes both times. It then fills them from an RB6 header, a
 * 15-minute header, a raw table on rohdaten or the readings table on ado_ZStaende. Queries take
 * their values as bound parameters, and every recordset is closed through CloseQuietly.
 */
#include "orvomaster/masterdata/meter_data_source.h"

#include <cstdio>
#include <exception>

#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_names.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

std::string Digits(int32_t value, int width) {
  char text[32];
  // Zero-padded to `width`: Digits(7, 3) gives "007".
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

bool Contains(const std::string& text, const char* upper) {
  return vb::UCase(text).find(upper) != std::string::npos;
}

// The first row's value of column `index` as a Tm, 0 when it is Null.
int32_t TmOf(const db::Recordset& recordset, int index) {
  const vb::Variant value = recordset.Fields(index).Value();
  // Min or Max over no matching rows comes back Null, which is read as 0.
  return value.IsNull() ? 0 : vb::CLng(value);
}

}  // namespace

void SetMeterDataFile(ZaehlerTyp& meter) {
  // Station -1 is passed interval 0 instead of TaGemessen.
  const int32_t interval = meter.DateiStation == -1 ? 0 : meter.TaGemessen;
  meter.DatenDatei =
      RB_15pDateiName(DatenPath, DBPath, meter.DateiStation, meter.DateiEingang, interval);
  if (meter.DatenDatei.empty()) {
    // The fallback asks for station -2 with the meter number lznr in place of the input.
    meter.DatenDatei = RB_15pDateiName(DatenPath, DBPath, -2, meter.lznr, meter.TaGemessen);
  }
}

void LoadDataFileTimes(ZaehlerTyp& meter) {
  if (Contains(meter.DatenDatei, ".ORVO")) {
    meter.DatenTmVon = 0;
    meter.DatenTmBis = 0;
    RB6Header header;
    // A header that cannot be read leaves both times 0.
    if (RB6_HeaderLesen(meter.DatenDatei, header) != 0) return;
    meter.DatenTmVon = header.Erster.Tm;
    meter.DatenTmBis = header.Letzter.Tm;
  }
  // This test also runs after the RB6 branch, so a name holding both ".ORVO" and "15P" ends with
  // the 15-minute header's times.
  if (Contains(meter.DatenDatei, "15P")) {
    meter.DatenTmVon = 0;
    meter.DatenTmBis = 0;
    Header15p header;
    // The header reader receives DatenTmBis before DatenTmVon.
    RB_15pHeaderLesen(meter.DatenDatei, header, meter.DatenTmBis, meter.DatenTmVon);
  }
}

void LoadRawTableTimes(ZaehlerTyp& meter) {
  if (!Contains(meter.DatenDatei, "TBTOLV")) return;
  meter.DatenTmVon = 0;
  meter.DatenTmBis = 0;
  ADO_GetRohdatenVonBis(meter.ZQuelle, meter.DatenTmVon, meter.DatenTmBis, 0);
}

bool LoadReadingsTableTimes(ZaehlerTyp& meter) {
  // Any other source counts as success; false comes only from a readings database that stays
  // closed.
  if (!Contains(meter.DatenDatei, "TBZAEHLERSTAENDE")) return true;
  meter.DatenTmVon = 0;
  meter.DatenTmBis = 0;
  if (ado_ZStaende.State() != db::adStateOpen) ADO_ConnectZStaende(0);
  // The times stay 0 when the connection attempt did not open the database.
  if (ado_ZStaende.State() != db::adStateOpen) return false;
  ADO_GetMinMaxTmZaehlerstaende(meter.lznr, meter.DatenTmVon, meter.DatenTmBis);
  if (meter.DatenTmVon < 0) meter.DatenTmVon = 0;
  if (meter.DatenTmBis < 0) meter.DatenTmBis = 0;
  return true;
}

void ADO_GetRohdatenVonBis(const std::string& table, int32_t& von, int32_t& bis, int32_t dateiNr) {
  // The name is spliced into the SQL text, so it is checked first; a name that fails leaves `von`
  // and `bis` untouched.
  if (!IsRawTableName(table)) return;
  const std::string sql = "SELECT Min(TM) AS TmVon, Max(TM) AS TmBis FROM " +
                          QuotedRawTableName(table, EngineTypeOf(rohdaten)) +
                          " WHERE DATEINR = ? GROUP BY DATEINR";
  db::Recordset recordset;
  if (!OpenBoundQuery(rohdaten, recordset, sql, {vb::Variant(dateiNr)})) return;
  try {
    if (!recordset.Eof()) {
      von = TmOf(recordset, 0);
      bis = TmOf(recordset, 1);
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  CloseQuietly(recordset);
}

void ADO_GetMinMaxTmZaehlerstaende(int32_t lznr, int32_t& tmMin, int32_t& tmMax) {
  // Zeroed before the query, so a query that cannot be opened still returns 0 and 0.
  tmMin = 0;
  tmMax = 0;
  db::Recordset recordset;
  if (!OpenBoundQuery(ado_ZStaende, recordset,
                      "SELECT max(tm) AS TmMax, min(tm) AS TmMin FROM zaehlerstaende "
                      "WHERE Meter_id = ?",
                      {vb::Variant(lznr)})) {
    return;
  }
  try {
    if (!recordset.Eof()) {
      // The SELECT lists TmMax first, so column 0 is the maximum.
      tmMax = TmOf(recordset, 0);
      tmMin = TmOf(recordset, 1);
    }
  } catch (const std::exception&) {
  }
  CloseQuietly(recordset);
}

int32_t FirstRawDataTm(const ZaehlerTyp& meter) {
  if (!IsRawTableName(meter.ZQuelle)) return 0;
  db::Recordset known;
  if (!OpenBoundQuery(adobasis, known, "SELECT IERNR FROM IER WHERE IERNAME = ?",
                      {vb::Variant(meter.ZQuelle)})) {
    return 0;
  }
  // The IER lookup on adobasis only confirms that ZQuelle names a collector; its IERNR is not
  // used.
  const bool collector = !known.Eof();
  CloseQuietly(known);
  if (!collector) return 0;

  // EingNr 5 gives column "E005".
  const std::string column = "E" + Digits(meter.EingNr, 3);
  const std::string sql = "SELECT Min(TM) AS MinVonTM, " + column + " FROM " +
                          QuotedRawTableName(meter.ZQuelle, EngineTypeOf(rohdaten)) + " WHERE " +
                          column + " > 0 AND " + column + " <> 2147483647 AND DateiNr = 0" +
                          " GROUP BY " + column + " ORDER BY Min(TM)";
  db::Recordset first;
  if (!OpenBoundQuery(rohdaten, first, sql, {}, 1)) return 0;
  int32_t tm = 0;
  try {
    // Column 0 is Min(TM); the input value in column 1 is not read.
    if (!first.Eof()) tm = TmOf(first, 0);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  CloseQuietly(first);
  return tm;
}

}  // namespace orvo
