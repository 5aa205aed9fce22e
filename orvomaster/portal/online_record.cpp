/*
 * Turns a parsed measuring period into rows of the station online log. OnlineRecordTm brings the
 * station time toward UTC by taking off up to two hours. LumioOnlineTabelleAddDatensatz appends
 * one row of the period's powers and the module's G5 values. LumioOnlineTabelleAddGMDatensatz
 * appends one row for each of motors 0 to 3. Both write through an already opened
 * OnlineLogAppender and turn any error into a return code with LetzterFehler set.
 */
#include "orvomaster/portal/online_record.h"

#include <exception>
#include <limits>
#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/mbus/state.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// tm - 3600 as a 32-bit Tm; below its range the subtraction overflows.
int32_t HourEarlier(int32_t tm) {
  // VB error 6 is Overflow, the error VB raises for this subtraction, so callers see that number.
  if (tm < std::numeric_limits<int32_t>::min() + 3600) throw vb::VbError(6);
  return tm - 3600;
}

// The VB error number of a caught error; 0 for one that did not come as a VB error.
int32_t ErrorNumber(const std::exception& error) {
  const auto* vb_error = dynamic_cast<const vb::VbError*>(&error);
  return vb_error != nullptr ? vb_error->Number() : 0;
}

}  // namespace

int32_t OnlineRecordTm(int32_t station_tm, int32_t mez_now, int32_t utc_now) {
  int32_t tm = station_tm;
  // The differences are taken in 64 bits so they cannot overflow. For example, with MEZ now 10000,
  // UTC now 6400 and station 10000, the first test gives 0 and the second gives 3600 > 3500, so
  // the result is 6400.
  if (static_cast<int64_t>(tm) - mez_now > 3500) tm = HourEarlier(tm);
  if (static_cast<int64_t>(tm) - utc_now > 3500) tm = HourEarlier(tm);
  return tm;
}

int32_t LumioOnlineTabelleAddDatensatz(OnlineLogAppender& appender, const QuelmMPTyp& mp,
                                       const int32_t& databox_id) {
  try {
    const int32_t tm = OnlineRecordTm(mp.Tm, GetTmMEZJetzt(), GetTmUTCJetzt());
    // The semicolons of GM_PMomTxt become tabs before the text is stored.
    std::string powers = GM_PMomTxt;
    ReplaceText(powers, ";", "\t", 1000);
    // The appender matches these names without regard to case. A name the table lacks makes the
    // engine refuse the whole row, which is returned as -1.
    appender.Append({
        {"Databox_ID", vb::Variant(databox_id)},
        {"Tm", vb::Variant(tm)},
        {"P_Max", vb::Variant(mp.P_Max)},
        {"P_Mom", vb::Variant(mp.P_Mom)},
        {"P_Trend", vb::Variant(mp.P_Trend)},
        {"P_TrendLZ", vb::Variant(mp.P_TrendLZ)},
        {"P_Rest", vb::Variant(mp.P_Rest)},
        {"P_KorrPlus", vb::Variant(mp.P_KorrPlus)},
        {"P_KorrMinus", vb::Variant(mp.P_KorrMinus)},
        {"P_Diff", vb::Variant(mp.P_Diff)},
        {"P_EigenErz", vb::Variant(mp.P_EigenErz)},
        {"W_Mom", vb::Variant(mp.W_Mom)},
        {"W_EigenErz", vb::Variant(mp.W_EigenErz)},
        {"P_Max_Trafo", vb::Variant(mp.P_Max_Trafo)},
        {"TgNr", vb::Variant(mp.TgNr)},
        {"MPNr", vb::Variant(mp.MPNr)},
        {"TRest", vb::Variant(mp.TRest)},
        {"P_LastMP", vb::Variant(mp.P_LastMP)},
        {"Reihenfolge", vb::Variant(mp.Reihenfolge)},
        {"P_RestzuRegeln", vb::Variant(mp.P_RestzuRegeln)},
        {"P_AlleZugeschaltet", vb::Variant(mp.P_AlleZugeschaltet)},
        {"P_AlleAbgeschaltet", vb::Variant(mp.P_AlleAbgeschaltet)},
        {"P_Reserve", vb::Variant(mp.P_Reserve)},
        {"EingStatusAlle", vb::Variant(mp.EingStatusAlle)},
        {"AusgStatusAlle", vb::Variant(mp.AusgStatusAlle)},
        {"QuelmStatus", vb::Variant(mp.QuelmStatus)},
        {"RestZuRegelnEingeschalteteGM", vb::Variant(mp.RestZuRegelnEingeschalteteGM)},
        {"P_Zugeschaltet", vb::Variant(mp.P_Zugeschaltet)},
        {"St_b", vb::Variant(mp.St_b)},
        {"St_r", vb::Variant(mp.St_r)},
        {"St_b_NextMP", vb::Variant(mp.St_b_NextMP)},
        {"St_r_NextMP", vb::Variant(mp.St_r_NextMP)},
        // The two safety powers are Doubles; their columns hold whole numbers.
        {"P_Sicherheit", vb::Variant(P_Sicherheit)},
        {"P_SicherheitMom", vb::Variant(P_SicherheitMom)},
        {"GM_Status20mA", vb::Variant(GM_Status20mA)},
        {"GM_PMomTxt", vb::Variant(powers)},
    });
    return 0;
  } catch (const std::exception& error) {
    // No transaction is opened for the append: a refused INSERT stored nothing.
    LetzterFehler = error.what();
    return -1;
  }
}

int32_t LumioOnlineTabelleAddGMDatensatz(const GM_MotorTabelle& motors, OnlineLogAppender& appender,
                                         const QuelmMPTyp& mp, int32_t databox_id) {
  try {
    // Four rows per call, one for each of motors 0 to 3, so motors must hold at least four
    // entries.
    for (int32_t i = 0; i <= 3; ++i) {
      const GM_Motor& m = motors[static_cast<size_t>(i)];
      // A switch-off time of 0 or less is stored as 0 without the hour taken off; every other time
      // in the row is one hour earlier.
      const int32_t switched_off = m.TmAusgeschaltet > 0 ? HourEarlier(m.TmAusgeschaltet) : 0;
      // A failure at any motor ends the loop. Rows already appended for earlier motors stay, since
      // each append is its own INSERT.
      appender.Append({
          {"Databox_ID", vb::Variant(databox_id > 0 ? databox_id : 0)},
          {"MotorNr", vb::Variant(static_cast<double>(i))},
          {"Tm", vb::Variant(HourEarlier(mp.Tm))},
          {"Status", vb::Variant(m.Status)},
          {"PMom", vb::Variant(m.PMom)},
          {"PSoll", vb::Variant(m.PSoll)},
          {"PKorr", vb::Variant(m.PKorr)},
          {"PKorrNeg", vb::Variant(m.PKorrNeg)},
          {"TmStart", vb::Variant(HourEarlier(m.TmStart))},
          {"ArbeitMP", vb::Variant(m.ArbeitMP)},
          {"TmAusgeschaltet", vb::Variant(switched_off)},
          {"AktStatusTm", vb::Variant(HourEarlier(GM_TmAktStatus[static_cast<size_t>(i)]))},
          {"AnzEin", vb::Variant(m.AnzEin)},
          {"TmBtrh", vb::Variant(m.TmBtrh)},
          {"Grund", vb::Variant(static_cast<double>(m.Grund))},
          // Day and quarter hour of the station time as it came, without the hour taken off.
          {"TgNr", vb::Variant(static_cast<double>((int64_t{mp.Tm} - 1) / 86400))},
          {"peaknr", vb::Variant(MessperiodeDesTages(mp.Tm))},
      });
    }
    return 0;
  } catch (const std::exception& error) {
    // Unlike the period row, this reports -99 and the VB number, for example 6 when an hour is
    // taken off a Tm below the range.
    LetzterFehler = std::string(error.what()) + " err=" + std::to_string(ErrorNumber(error));
    return -99;
  }
}

}  // namespace orvo
