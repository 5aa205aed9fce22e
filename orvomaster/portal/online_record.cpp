#include "orvomaster/portal/online_record.h"

#include <limits>
#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/mbus/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// tm - 3600 as a 32-bit Tm; below its range the subtraction overflows.
int32_t HourEarlier(int32_t tm) {
  if (tm < std::numeric_limits<int32_t>::min() + 3600) throw vb::VbError(6);
  return tm - 3600;
}

}  // namespace

int32_t OnlineRecordTm(int32_t station_tm, int32_t mez_now, int32_t utc_now) {
  int32_t tm = station_tm;
  if (static_cast<int64_t>(tm) - mez_now > 3500) tm = HourEarlier(tm);
  if (static_cast<int64_t>(tm) - utc_now > 3500) tm = HourEarlier(tm);
  return tm;
}

int32_t LumioOnlineTabelleAddDatensatz(platform::db::Recordset& recordset, const QuelmMPTyp& mp,
                                       const int32_t& databox_id) {
  try {
    const int32_t tm = OnlineRecordTm(mp.Tm, GetTmMEZJetzt(), GetTmUTCJetzt());
    recordset.AddNew();
    auto set = [&recordset](const char* column, const vb::Variant& value) {
      recordset.Fields(column).SetValue(value);
    };
    set("Databox_ID", vb::Variant(databox_id));
    set("Tm", vb::Variant(tm));
    set("P_Max", vb::Variant(mp.P_Max));
    set("P_Mom", vb::Variant(mp.P_Mom));
    set("P_Trend", vb::Variant(mp.P_Trend));
    set("P_TrendLZ", vb::Variant(mp.P_TrendLZ));
    set("P_Rest", vb::Variant(mp.P_Rest));
    set("P_KorrPlus", vb::Variant(mp.P_KorrPlus));
    set("P_KorrMinus", vb::Variant(mp.P_KorrMinus));
    set("P_Diff", vb::Variant(mp.P_Diff));
    set("P_EigenErz", vb::Variant(mp.P_EigenErz));
    set("W_Mom", vb::Variant(mp.W_Mom));
    set("W_EigenErz", vb::Variant(mp.W_EigenErz));
    set("P_Max_Trafo", vb::Variant(mp.P_Max_Trafo));
    set("TgNr", vb::Variant(mp.TgNr));
    set("MPNr", vb::Variant(mp.MPNr));
    set("TRest", vb::Variant(mp.TRest));
    set("P_LastMP", vb::Variant(mp.P_LastMP));
    set("Reihenfolge", vb::Variant(mp.Reihenfolge));
    set("P_RestzuRegeln", vb::Variant(mp.P_RestzuRegeln));
    set("P_AlleZugeschaltet", vb::Variant(mp.P_AlleZugeschaltet));
    set("P_AlleAbgeschaltet", vb::Variant(mp.P_AlleAbgeschaltet));
    set("P_Reserve", vb::Variant(mp.P_Reserve));
    set("EingStatusAlle", vb::Variant(mp.EingStatusAlle));
    set("AusgStatusAlle", vb::Variant(mp.AusgStatusAlle));
    set("QuelmStatus", vb::Variant(mp.QuelmStatus));
    set("RestZuRegelnEingeschalteteGM", vb::Variant(mp.RestZuRegelnEingeschalteteGM));
    set("P_Zugeschaltet", vb::Variant(mp.P_Zugeschaltet));
    set("St_b", vb::Variant(mp.St_b));
    set("St_r", vb::Variant(mp.St_r));
    set("St_b_NextMP", vb::Variant(mp.St_b_NextMP));
    set("St_r_NextMP", vb::Variant(mp.St_r_NextMP));
    // The two safety powers are Doubles kept in whole-number columns.
    set("P_Sicherheit", vb::Variant(vb::CLng(vb::Variant(P_Sicherheit))));
    set("P_SicherheitMom", vb::Variant(vb::CLng(vb::Variant(P_SicherheitMom))));
    set("GM_Status20mA", vb::Variant(GM_Status20mA));
    std::string powers = GM_PMomTxt;
    ReplaceText(powers, ";", "\t", 1000);
    set("GM_PMomTxt", vb::Variant(powers));
    recordset.Update();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // A row left pending would be stored with the next append's values or block it.
    try {
      if (recordset.State() != 0 && recordset.EditMode() != 0) recordset.CancelUpdate();
    } catch (const std::exception&) {
    }
    return -1;
  }
}

}  // namespace orvo
