#include "orvomaster/acquisition/newest_readings.h"

#include <exception>
#include <string>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// One row per meter and tariff: input number, newest and oldest reading time.
constexpr char kRangeQuery[] =
    " select Zaehler.lznr, Zaehler.ZQUELLE, Zaehler.EINGNR as Eingang, "
    " ZAEHLERSTAENDE.LZNR as LZNR, max(ZAEHLERSTAENDE.Tm) As Tm, min(ZAEHLERSTAENDE.Tm) As MinTm,"
    " ZAEHLERSTAENDE.ta As Tarif from  ZAEHLERSTAENDE ZAEHLERSTAENDE, Zaehler Zaehler"
    " where Zaehler.lznr = ZAEHLERSTAENDE.lznr and Zaehler.ZQUELLE = ?"
    " group by Zaehler.ZQUELLE, ZAEHLERSTAENDE.LZNR, Zaehler.EINGNR, Zaehler.lznr,"
    " ZAEHLERSTAENDE.ta";

// The reading of a meter at one time and tariff.
constexpr char kNewestQuery[] =
    " select   ZAEHLERSTAENDE.LZNR , ZAEHLERSTAENDE.TM as TM, ZAEHLERSTAENDE.TA as TA,"
    " ZAEHLERSTAENDE.zstand from  ZAEHLERSTAENDE ZAEHLERSTAENDE"
    " where ZAEHLERSTAENDE.lznr = ? and   ZAEHLERSTAENDE.TM = ? and   ZAEHLERSTAENDE.TA = ?";

// Opens a query; a failure raises, so that it ends the work as any other fault does.
void OpenOrRaise(db::Recordset& rs, const char* sql, const std::vector<vb::Variant>& values) {
  if (!OpenBoundQuery(adobasis, rs, sql, values)) vb::Raise(3709, LetzterFehler);
}

}  // namespace

int32_t ADO_Tolv_GetZaehlerMaxTm(TolvTyp& record) {
  if (MandantNr != "1450") return 0;
  if (adobasis.State() != db::adStateOpen) return -1;
  try {
    db::Recordset range;
    OpenOrRaise(range, kRangeQuery, {vb::Variant(record.iername)});
    for (; !range.Eof(); range.MoveNext()) {
      TolvEing& eing =
          record.Eing[CheckedIndex(vb::CLng(range.Fields("Eingang").Value()), kMaxEingNr)];
      // Only the readings of the input's own tariff describe its counter data file.
      if (vb::CLng(range.Fields("Tarif").Value()) != eing.Tarif) continue;
      vb::Variant tm = range.Fields("Tm").Value();
      eing.PeakLastReadTm = vb::CLng(tm);
      eing.TmVon = vb::CLng(range.Fields("MinTm").Value());
      db::Recordset newest;
      OpenOrRaise(newest, kNewestQuery,
                  {range.Fields("lznr").Value(), tm, range.Fields("Tarif").Value()});
      eing.PeakLastReadZStand = vb::CDbl(newest.Fields("zstand").Value());
      newest.Close();
    }
    range.Close();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in ADO_Tolv_GetZaehlerMaxTm : " + LetzterFehler);
    return -2;
  }
}

}  // namespace orvo
