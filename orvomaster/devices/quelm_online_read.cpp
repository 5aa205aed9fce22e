/*
 * Runs one G9 exchange for a station's measuring period and spreads the answer over the period
 * record, the collector, a trace string and two logs. Quelm_MPLesen sends through
 * Quelm_SendeBefehl, checks the field count and then calls the answer helpers in a fixed order.
 * TraceText formats the record only after Quelm_MPAntwortZerlegen has filled it.
 * SetLastPeriodPower's result decides whether the later steps fail quietly.
 */
#include "orvomaster/devices/quelm_online_read.h"

#include <functional>

#include "orvomaster/devices/protocol_grid_day_file.h"
#include "orvomaster/devices/quelm_log.h"
#include "orvomaster/devices/quelm_online_answer.h"
#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The fewest fields a G9 answer must have to be read.
constexpr int16_t kLeastFields = 19;

// CStr of a double gives the decimal comma the trace expects, for example 812.25 as "812,25".
std::string Text(double value) { return vb::CStr(vb::Variant(value)); }

std::string TraceText(const TolvTyp& collector, const QuelmMPTyp& mp) {
  int32_t tm = mp.Tm;
  std::string trace = "  ('" + collector.iername + "', " + vb::CStr(TmToDate(tm));
  for (const double value :
       {static_cast<double>(mp.MPNummer), mp.TRestWert, mp.PMaxWert, mp.PTrendWert, mp.PMomWert,
        mp.WMomWert, mp.PRestWert, mp.PAbgeschaltetWert, mp.MPZusatz17, mp.MPZusatz16,
        mp.MPZusatz18, mp.MPZusatz19, mp.MPZusatz20, static_cast<double>(mp.AusgStatusAlle),
        static_cast<double>(mp.EingStatusByte)}) {
    trace += ", " + Text(value);
  }
  return trace + ") ";
}

}  // namespace

int32_t Quelm_MPLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                      TolvTyp& collector, QuelmMPTyp& mp, std::string& trace) {
  collector.TmOutRead = 1.0;
  int16_t link_kind = -1;
  std::string answer;
  const int32_t result =
      Quelm_SendeBefehl(tcp, comm, link_kind, QuelmRequestStart(collector) + "G9;;x", "y", "x",
                        collector, answer, false, 3);
  if (result != 0) return result;
  // A shorter answer leaves mp untouched. Nineteen fields still reach field 13, which is read
  // below.
  if (TextFieldGetAnz(answer, ";") < kLeastFields) return -2;

  collector.GeraetTm = DateToTm(vb::Variant(vb::Now()));
  collector.MsgRead = answer;

  // Read before SetLastPeriodPower and outside any step, so a value past the Long range, such as
  // "3e10", raises an overflow to the caller with MsgRead already set.
  mp.P_KorrPlus = vb::CLng(vb::Variant(vb::Val(TextFieldGet(answer, 13, ";"))));
  // Its result picks whether the steps below swallow faults through SkipOnFault or pass them to
  // the caller.
  const bool ignore_faults = SetLastPeriodPower(answer, collector, mp);
  const auto step = [&](const std::function<void()>& action) {
    if (ignore_faults) {
      SkipOnFault(action);
    } else {
      action();
    }
  };
  step([&] { SetStValues(answer, mp); });
  // Not wrapped in step, so a fault here always reaches the caller.
  Quelm_MPAntwortZerlegen(answer, mp);
  step([&] { trace = TraceText(collector, mp); });
  step([&] {
    if (PlainFileName(collector.iername, "Quelm_MPLesen")) {
      LogSchreiben("Opt=;" + answer, collector.iername + "Opt.txt");
    }
  });
  step([&] {
    std::string file_name;
    int32_t tm = mp.Tm;
    Quelm_OnlineLogDateiName(file_name, tm, collector.KNOTENADR.str());
    Quelm_OnlineLogSchreiben(file_name, answer, mp);
  });
  return 0;
}

}  // namespace orvo
