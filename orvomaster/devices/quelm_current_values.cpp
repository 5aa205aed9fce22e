/*
 * Reads the current counter of each input with command A0. Element 0 of values receives the
 * station time converted to PC local time, and element k receives the counter of input k. Each
 * counter that converts is also passed to its input record, which keeps the previous counter, the
 * difference and a momentary value. The answer must echo the range 0 to n - 1 in its fields 2 and
 * 3, or the read ends with -4 and no records change.
 */
#include "orvomaster/devices/quelm_current_values.h"

#include <string>

#include "orvomaster/devices/quelm_send.h"
#include "orvomaster/devices/quelm_station_time.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// True when the answer echoes the requested inputs 0 to n - 1 in its fields 2 and 3.
bool EchoesRange(const std::string& answer, int32_t n) {
  const std::string from = TextFieldGet(answer, 2, ";");
  const std::string to = TextFieldGet(answer, 3, ";");
  if (!vb::IsNumeric(vb::Variant(from)) || !vb::IsNumeric(vb::Variant(to))) return false;
  // For 16 inputs, the answer must carry 0 in field 2 and 15 in field 3.
  return vb::CDbl(vb::Variant(from)) == 0 && vb::CDbl(vb::Variant(to)) + 1 == n;
}

// Takes counter k into input record k and derives its momentary value.
void TakeCounter(TolvEing& input, int32_t counter) {
  // The current counter must move to ZStandAlt before the new one is stored, so ImpDiff is the
  // change since the last read.
  input.ZStandAlt = input.ZStandAkt;
  input.ZStandAkt = counter;
  SkipOnFault([&] {
    // The subtraction is done in double. If CLng faults, ImpDiff keeps its old value instead of
    // aborting the read.
    input.ImpDiff = vb::CLng(vb::Variant(static_cast<double>(input.ZStandAkt) - input.ZStandAlt));
  });
  // A zero Faktor or a difference of zero or less gives 0. Example: counters 100 then 130, Faktor
  // 10, impulse 2 give ImpDiff 30 and PMom 30 / 10 * 2 = 6.
  if (input.Faktor != 0 && input.ImpDiff > 0) {
    input.PMom = input.ImpDiff / input.Faktor * input.impulse;
  } else {
    input.PMom = 0;
  }
}

}  // namespace

int32_t Quelm_AktuelleWerteLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                 TolvTyp& collector, std::vector<int32_t>& values) {
  // The read is refused only when the status lacks "OK" and the TCP socket is also not connected;
  // either one is enough to go on.
  if (vb::InStr(vb::UCase(collector.Status.str()), "OK") == 0 &&
      tcp.State() != platform::net::Winsock::sckConnected) {
    platform::ui::Beep();
    return -1;
  }
  int32_t n = collector.AnzEing;
  // Without a stored count, the count of the first HS_Datei entry is used and written back into
  // the record.
  if (n == 0) {
    n = collector.HS_Datei[0].HS_AnzEing;
    collector.AnzEing = static_cast<int16_t>(n);
  }
  NodeZeroAsFourZeros(collector);
  // One element per input plus element 0 for the time, all starting at 0.
  values.assign(n + 1, 0);
  // For 16 inputs this gives QuelmRequestStart followed by "A0;0;15;;x".
  const std::string request =
      QuelmRequestStart(collector) + "A0;0;" + std::to_string(n - 1) + ";;x";
  collector.MsgSend = request;
  std::string answer;
  // A failed exchange returns -4 without writing the answer to MsgRead.
  if (QuelmEinzelBefehl(tcp, comm, collector, request, answer) != 0) return -4;
  collector.MsgRead = answer;
  if (!EchoesRange(answer, n)) {
    LetzterFehler = "Quelm_AktuelleWerteLesen : Antwort für andere Eingänge: " + answer;
    return -4;
  }
  // Counter k sits in field k + 3, and the loop runs from field 4 up to field c - 3.
  const int32_t c = TextFieldGetAnz(answer, ";");
  // Enlarges values to c + 1 when c - 3 passes its last index, so the highest k, c - 6, stays in
  // range.
  if (c - 3 > static_cast<int32_t>(values.size()) - 1) values.resize(c + 1, 0);
  // Field 1 holds the station's seconds. Adding kStationTimeStart and then the summer offset gives
  // the PC's local time.
  values[0] = vb::CLng(vb::Variant(vb::Val(TextFieldGet(answer, 1, ";")) + kStationTimeStart));
  values[0] += GetSommerzeitOffset(vb::Variant::Long(values[0]));
  for (int32_t i = 4; i <= c - 3; ++i) {
    const int32_t k = i - 3;
    const bool converted =
        SkipOnFault([&] { values[k] = vb::CLng(vb::Variant(TextFieldGet(answer, i, ";"))); });
    if (converted) {
      // TakeCounter runs under SkipOnFault, so a fault on one input does not stop the loop over
      // the others.
      SkipOnFault([&] { TakeCounter(collector.Eing[CheckedIndex(k, kMaxEingNr)], values[k]); });
    } else if (k <= kMaxEingNr) {
      // An input whose counter did not convert keeps its previous values: a 0 taken here would
      // turn the next good counter into one huge momentary value.
      values[k] = collector.Eing[k].ZStandAkt;
    }
  }
  return 0;
}

}  // namespace orvo
