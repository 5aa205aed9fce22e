#include "orvomaster/program/unread_report.h"

#include <exception>

#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// A column's value as text; a Null as "".
std::string Text(const platform::db::Recordset& rs, const char* spalte) {
  const vb::Variant wert = rs.Fields(spalte).Value();
  return wert.IsNull() || wert.IsEmpty() ? std::string() : vb::CStr(wert);
}

}  // namespace

int32_t ADO_AlleIERAusgelesen(platform::db::Connection& ADO_DB, std::string& hTxt) {
  platform::db::Recordset rs;
  try {
    std::string sql = "Select * from ier ";
    if (!ADO_GetRecordset(ADO_DB, rs, sql, 0, -1, 0, false)) return -1;
    hTxt.clear();
    const vb::VbDate jetzt = vb::Now();
    int32_t anzahl = 0;
    while (!rs.Eof()) {
      const std::string kopf = Text(rs, "iername") + " " + Text(rs, "Ort");
      const vb::Variant bis = rs.Fields("Erfassungbis").Value();
      // A collector without a date of its last record has not been read either.
      const bool datum = !bis.IsNull() && vb::IsDate(bis);
      if (!datum || vb::DateDiff("s", vb::CDate(bis), jetzt) > kUngelesenNachSekunden) {
        hTxt += kopf + " Nicht bis zum aktuellen Datum Ausgelesen \r";
        ++anzahl;
      } else {
        hTxt += kopf + " ausgelesen bis " + vb::CStr(vb::Variant(vb::CDate(bis))) + "\r";
      }
      rs.MoveNext();
    }
    rs.Close();
    return anzahl;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler in ADO_AlleIERAusgelesen : " + LetzterFehler);
    return -1;
  }
}

}  // namespace orvo
