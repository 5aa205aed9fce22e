#include "orvomaster/readings/reading_rows.h"

#include <exception>
#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Stands the recordset on the row of meter `lznr`, tariff `tarif` at time `tm`, searching from
// its first row; at EOF when there is none. The time is looked up alone (an indexed search)
// and each hit checked for meter and tariff, so a row of another meter at the same time is
// passed over.
bool ZeileFinden(platform::db::Recordset& rs, int32_t lznr, int32_t tm, int32_t tarif) {
  if (rs.Bof() && rs.Eof()) return false;
  rs.MoveFirst();
  const std::string kriterium = "tm=" + std::to_string(tm);
  rs.Find(kriterium);
  while (!rs.Eof()) {
    const vb::Variant meter = rs.Fields("lznr").Value();
    const vb::Variant ta = rs.Fields("ta").Value();
    if (!meter.IsNull() && !ta.IsNull() && vb::CLng(meter) == lznr && vb::CLng(ta) == tarif) {
      return true;
    }
    rs.Find(kriterium, 1);
  }
  return false;
}

}  // namespace

int32_t ADO_ZaehlerstandSchreiben(platform::db::Recordset& rs, int32_t lznr, int32_t tm,
                                  int32_t tarif, double zstand, bool ueberschreiben) {
  try {
    int32_t zeit = tm;
    if (!ZeileFinden(rs, lznr, tm, tarif)) {
      rs.AddNew();
      rs.Fields("lznr").SetValue(vb::Variant(lznr));
      rs.Fields("Tm").SetValue(vb::Variant(tm));
      rs.Fields("ta").SetValue(vb::Variant(tarif));
      rs.Fields("zstand").SetValue(vb::Variant(zstand));
      rs.Fields("DT").SetValue(TmToDate(zeit));
      rs.Update();
    } else if (ueberschreiben) {
      rs.Fields("zstand").SetValue(vb::Variant(zstand));
      rs.Fields("DT").SetValue(TmToDate(zeit));
      rs.Update();
    }
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

int32_t ADO_ZaehlerstandFelderLesen(platform::db::Recordset& rs, int32_t lznr, int32_t tm,
                                    uint8_t idx, double zstand, const vb::Variant& intervall) {
  try {
    int32_t zeit = tm;
    rs.AddNew();
    rs.Fields("lznr").SetValue(vb::Variant(lznr));
    rs.Fields("Tm").SetValue(vb::Variant(tm));
    rs.Fields("Idx").SetValue(vb::Variant(int32_t{idx}));
    rs.Fields("zstand").SetValue(vb::Variant(zstand));
    rs.Fields("DT").SetValue(TmToDate(zeit));
    rs.Fields("Impulse").SetValue(intervall);
    rs.Update();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

}  // namespace orvo
