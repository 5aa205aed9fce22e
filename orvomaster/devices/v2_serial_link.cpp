#include "orvomaster/devices/v2_serial_link.h"

#include <cmath>
#include <exception>

#include "orvomaster/devices/answer_gatherer.h"
#include "orvomaster/devices/link_wait.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/v2_answer_check.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::serial::SerialPort;
using platform::vb::InStr;
using platform::vb::Variant;

const std::string kSixBlanks(6, ' ');

int32_t Milliseconds(double seconds) { return static_cast<int32_t>(std::lround(seconds * 1000)); }

// The system timer as the send loop compares it: single precision.
float TimerSingle() { return static_cast<float>(platform::vb::Timer()); }

// At most this many takes drop stale input before a send, as the TCP exchange drains.
constexpr int32_t kStaleInputTakes = 20;

// Takes what has arrived and drops it, until a take after a short pause brings nothing. A line
// that keeps delivering (bus noise, a streaming device, an echo loop) is drained no longer
// than its takes allow: the send goes out then.
void DropStaleInput(SerialPort& port) {
  port.Input();
  for (int32_t takes = 0; takes < kStaleInputTakes; ++takes) {
    platform::ui::DoEvents();
    platform::ui::Sleep(1);
    if (port.Input().empty()) return;
  }
}

// Waits until every queued byte has left the port, or the send time-out has passed (false).
bool WaitUntilSent(SerialPort& port, double send_timeout) {
  float start = TimerSingle();
  for (;;) {
    platform::ui::DoEvents();
    const float now = TimerSingle();
    if (now >= start) {
      if (send_timeout != 0 && now - start > send_timeout) return false;
    } else {
      start = now;
    }
    if (port.OutBufferCount() == 0) return true;
    platform::ui::Sleep(1);
  }
}

}  // namespace

void WaitForTimerTick() {
  double start = platform::vb::Timer();
  for (;;) {
    platform::ui::DoEvents();
    const double now = platform::vb::Timer();
    if (now > start) return;
    if (now < start) start = now;
    platform::ui::Sleep(1);
  }
}

int32_t AllgV2CommSendMsg(SerialPort& port, std::string& text, double rts_on, double send_timeout,
                          double rts_off) {
  if (V2SendeStatus == "Send") return -1;
  V2SendeStatus = "Send";
  int32_t result = -1;
  try {
    if (!port.CDHolding()) V2SendeStatus.clear();
    port.SetOutBufferCount(0);
    port.SetInBufferCount(0);
    port.SetInputLen(0);
    DropStaleInput(port);
    if (rts_on != 0) {
      port.SetRTSEnable(true);
      platform::ui::Sleep(Milliseconds(rts_on));
      text = kSixBlanks + platform::vb::Trim(text) + kSixBlanks;
    }
    port.Output(text);
    if (!WaitUntilSent(port, send_timeout)) {
      if (rts_off > 0) port.SetRTSEnable(false);
    } else {
      if (rts_off > 0) {
        platform::ui::Sleep(Milliseconds(rts_off));
        port.SetRTSEnable(false);
      } else {
        WaitForTimerTick();
      }
      result = 0;
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    result = -9;
    try {
      if (rts_off > 0) port.SetRTSEnable(false);
    } catch (const std::exception&) {
    }
  }
  V2SendeStatus.clear();
  return result;
}

Variant AllgV2CommReadMsg(SerialPort& port, std::string_view start_mark, std::string_view end_mark,
                          double timeout, int32_t read_mode) {
  Variant result = -1;
  try {
    LinkWait silence;
    const SteadyWait overall;
    platform::ui::Sleep(15);
    AnswerGatherer gathered(start_mark, end_mark);
    for (;;) {
      platform::ui::DoEvents();
      port.WaitForInput(1);
      platform::ui::DoEvents();
      const std::string piece = port.Input();
      if (!piece.empty()) {
        silence.Restart();
        if (gathered.Append(piece)) break;
        if (gathered.Full()) {
          // No device answers this much: what arrived is garbage, as an answer failing its check.
          result = "FEHLER CRC : " + gathered.text();
          port.Input();
          return result;
        }
      }
      silence.ApplyMidnightRule();
      if (silence.TimedOut(timeout) || overall.TimedOut(LinkReadLimitSeconds())) {
        result =
            "FEHLER Timeout : " + gathered.text() + "  " + platform::vb::CStr(silence.Elapsed());
        port.Input();
        return result;
      }
    }
    std::string answer = gathered.Frame();
    int32_t start = gathered.StartPosition();
    int32_t end = gathered.EndPosition();
    result = answer;
    if (read_mode == 1) return result;
    if (start_mark.size() <= 4) start = end = 0;
    if (AllgV2CommCheckCRC(answer, start, end) || InStr(answer, "y1.92") > 0 ||
        InStr(answer, "y; ") > 0) {
      result = answer;
    } else {
      result = "FEHLER CRC : " + answer;
    }
    port.SetInBufferCount(0);
    port.SetOutBufferCount(0);
    port.Input();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  return result;
}

}  // namespace orvo
