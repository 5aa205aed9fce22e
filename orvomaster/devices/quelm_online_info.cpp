#include "orvomaster/devices/quelm_online_info.h"

#include <string>

#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/devices/quelm_station_time.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// 200 days: a station clock further behind the PC is taken as never set.
constexpr int32_t kLostClockSeconds = 17280000;

// Reads and drops what waits on a connected link, so that a late answer is not taken for the
// next one.
void DiscardWaitingInput(platform::net::Winsock& tcp) {
  if (tcp.State() != platform::net::Winsock::sckConnected) return;
  std::string dropped;
  tcp.GetData(dropped);
}

// Runs one assignment; a fault skips it and leaves its text in LetzterFehler.
void Step(const std::function<void()>& step) {
  std::string fault;
  if (!SkipOnFault(step, &fault)) LetzterFehler = fault;
}

// QuelmSommerOffset from a station's summer-time flag field ("1" in summer time). A field
// that is no number raises a type mismatch.
void TakeSummerFlag(const std::string& flag) {
  QuelmSommerOffset = vb::CDbl(vb::Variant(flag)) == 1 ? 3600 : 0;
}

// Reads the fields of a usable G1 answer into the record.
void ReadOnlineInfo(const std::string& answer, TolvTyp& collector) {
  auto field = [&](int16_t n) { return TextFieldGet(answer, n, ";"); };
  Step([&] { TakeSummerFlag(field(11)); });
  Step([&] { collector.Uhrzeit = StationFieldTm(field(1), 0); });
  Step([&] {
    const int32_t behind = DateVarToTm(vb::Variant(vb::Now())) - collector.Uhrzeit;
    if (behind > kLostClockSeconds) {
      collector.TimeDiff = behind;
      const int32_t pc_time = collector.Uhrzeit + collector.TimeDiff;
      collector.Uhrzeit = pc_time - GetSommerzeitOffset(vb::Variant::Long(pc_time), 7200);
    } else {
      collector.TimeDiff = 0;
    }
  });
  collector.GeraetTm = collector.Uhrzeit;
  Step([&] { collector.StartZeit = StationFieldTm(field(17), QuelmSommerOffset); });
  if (vb::Val(collector.KNOTENADR.str()) >= 9001) {
    collector.TempInnenTxt.clear();
    collector.TempAussenTxt.clear();
  } else {
    collector.TempInnenTxt = field(20);
    collector.TempAussenTxt = field(19);
  }
  Step([&] { collector.ZuletztAus = StationFieldTm(field(37), QuelmSommerOffset); });
}

}  // namespace

int32_t Quelm_OnlineAllgemein(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                              TolvTyp& collector) {
  collector.TmOutRead = collector.KNOTENADR.str() == "4651" ? 5.0 : 2.0;
  DiscardWaitingInput(tcp);
  std::string answer;
  const int32_t rc = QuelmEinzelBefehl(tcp, comm, collector,
                                       QuelmRequestStart(collector) + "G1;;x        ", answer);
  if (rc == 0 && TextFieldGetAnz(answer, ";") > 30) {
    ReadOnlineInfo(answer, collector);
    return 0;
  }
  collector.TmOutRead = 2.0;
  DiscardWaitingInput(tcp);
  const int32_t query = QuelmEinzelBefehl(tcp, comm, collector, "y!!!!x        ", answer);
  if (query == 0) {
    LogSchreiben("Fehler fehlerQuelm_OnlineAllgemein bei lesen der Gerätenummer rc = " +
                 std::to_string(query));
  }
  return -2;
}

int32_t Quelm_OeffnungszeitenLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                   TolvTyp& collector) {
  if (collector.IERTyp != "Quelm") return 0;
  std::string answer;
  if (QuelmEinzelBefehl(tcp, comm, collector, QuelmRequestStart(collector) + "G7;x;", answer) !=
      0) {
    return -1;
  }
  auto field = [&](int16_t n) { return TextFieldGet(answer, n, ";"); };
  SkipOnFault([&] { TakeSummerFlag(field(7)); });
  SkipOnFault([&] { collector.OeffnungVonTm = StationFieldTm(field(1), QuelmSommerOffset); });
  SkipOnFault([&] { collector.OeffnungBisTm = StationFieldTm(field(2), QuelmSommerOffset); });
  return 0;
}

}  // namespace orvo
