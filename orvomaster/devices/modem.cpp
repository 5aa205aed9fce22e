/*
 * Drives an AT-command modem over a serial port: initialisation, dialling, waiting for a reply and
 * hanging up. Each wait runs in passes that pump the event loop, block at most one millisecond for
 * input and append whatever arrived. A LinkWait on the VB timer, with its midnight rule, bounds
 * each wait. Failures and caught exceptions leave their text in the global LetzterFehler. Dialling
 * also stops when the global AbbruchWahl holds "Abbrechen".
 */
#include "orvomaster/devices/modem.h"

#include "orvomaster/devices/link_wait.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::serial::SerialPort;
using platform::vb::InStr;
using platform::vb::UCase;

constexpr int32_t kPassMilliseconds = 1;

// Empties both buffers so that replies to earlier commands are not read as answers to the next
// one.
void DiscardBoth(SerialPort& port) {
  port.SetInBufferCount(0);
  port.SetOutBufferCount(0);
}

// One pass of a serial wait: the event loop, then at most one step's block on the port, then
// what has arrived.
std::string PassAndTake(SerialPort& port) {
  platform::ui::DoEvents();
  port.WaitForInput(kPassMilliseconds);
  return port.Input();
}

bool HoldsOk(const std::string& gathered) { return InStr(UCase(gathered), "OK") > 0; }

// Waits up to 2 seconds for "OK" after a send of ModemInit. On time-out the port is closed,
// RTS switched off and the label's caption kept in LetzterFehler.
bool AwaitInitOk(SerialPort& port, StatusLabel& label) {
  std::string gathered;
  LinkWait wait;
  for (;;) {
    gathered += PassAndTake(port);
    // The time-out is tested before the OK test, so an OK that arrives in the pass where the wait
    // runs out is not accepted.
    if (wait.TimedOut(2)) {
      port.SetPortOpen(false);
      port.SetRTSEnable(false);
      // The caption names the step that failed, for example "Sende AT" or "Sende ATE0".
      LetzterFehler = label.Caption();
      return false;
    }
    wait.ApplyMidnightRule();
    if (HoldsOk(gathered)) return true;
  }
}

}  // namespace

int32_t ModemInit(SerialPort& port, std::string& init_text, StatusLabel& label) {
  // The result follows the step reached: -1 before AT is sent, -2 while waiting on AT and -3 while
  // waiting on the init string. An exception returns the value of the current step.
  int32_t result = -1;
  try {
    label.SetCaption("Init Modem " + init_text);
    DiscardBoth(port);
    port.SetRTSEnable(true);
    label.SetCaption("Sende AT");
    port.Output("AT\r");
    result = -2;
    if (!AwaitInitOk(port, label)) return result;
    // The default is also written back into the caller's init_text.
    if (init_text.empty()) init_text = "ATX1%C0L3";
    DiscardBoth(port);
    const std::string sent = platform::vb::RTrim(init_text);
    label.SetCaption("Sende " + sent);
    port.Output(sent + "\r");
    result = -3;
    if (!AwaitInitOk(port, label)) return result;
    LetzterFehler.clear();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return result;
  }
}

int32_t ModemWaehlen(SerialPort& port, std::string_view dial_command, std::string_view number,
                     double timeout_seconds, StatusLabel& label) {
  try {
    DiscardBoth(port);
    // Reads and drops anything still arriving before the dial is sent.
    port.Input();
    port.Output(platform::vb::Trim(dial_command) + platform::vb::Trim(number) + "\r");
    std::string gathered;
    LinkWait wait;
    for (;;) {
      gathered += PassAndTake(port);
      // A time-out leaves LetzterFehler empty, which tells a dial that got no answer apart from a
      // busy one.
      if (wait.TimedOut(timeout_seconds)) {
        LetzterFehler.clear();
        return -2;
      }
      if (AbbruchWahl == "Abbrechen") return -2;
      // "BUS" is matched in the raw text, letter case as received, while "CON" below is matched
      // upper-cased.
      if (InStr(gathered, "BUS") > 0) {
        LetzterFehler = "Besetzt";
        return -2;
      }
      // Shows the seconds left with two digits. With a time-out of 5 and 1.3 s elapsed, 3.7 is
      // shown as "04".
      label.SetCaption("Warte auf Verbindung " +
                       platform::vb::Format(timeout_seconds - wait.Elapsed(), "00"));
      wait.ApplyMidnightRule();
      if (InStr(UCase(gathered), "CON") > 0) {
        // Drops the rest of the connect message so that it does not reach the protocol reads that
        // follow.
        port.SetInBufferCount(0);
        return 0;
      }
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -2;
  }
}

int32_t ModemAntwortAbwarten(SerialPort& port, double seconds, std::string_view expected) {
  try {
    std::string gathered;
    LinkWait wait;
    for (;;) {
      // Pumps the event loop 101 times per pass before the short block on the port.
      for (int i = 0; i < 101; ++i) platform::ui::DoEvents();
      port.WaitForInput(kPassMilliseconds);
      const std::string piece = port.Input();
      if (!piece.empty()) {
        gathered += piece;
        const std::string upper = UCase(gathered);
        // The whole gathered text is upper-cased, so `expected` must be given in upper case.
        // "RELEASED" also counts as success.
        if (InStr(upper, expected) > 0 || InStr(upper, "RELEASED") > 0) return 0;
      }
      if (wait.TimedOut(seconds)) return -1;
      wait.ApplyMidnightRule();
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

int32_t ModemAuflegen(SerialPort& port, StatusLabel& label, int32_t /*tries*/) {
  try {
    label.SetCaption("Auflegen");
    label.SetBackColor(kLabelGelb);
    // Makes up to two rounds of the escape "+++" followed by "ATh". A round ends the loop only
    // when both commands answer OK.
    for (int attempt = 0; attempt < 2; ++attempt) {
      port.Output("+++");
      if (ModemAntwortAbwarten(port, 2, "OK") != 0) continue;
      port.Output("ATh\r");
      if (ModemAntwortAbwarten(port, 1, "OK") == 0) break;
    }
    // The port is reopened and re-initialised with AT whether or not the hang-up succeeded. The
    // last reply is not checked, so only an exception gives -1.
    port.SetPortOpen(false);
    port.SetPortOpen(true);
    DiscardBoth(port);
    port.SetRTSEnable(true);
    port.Output("AT\r");
    ModemAntwortAbwarten(port, 1, "OK");
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

}  // namespace orvo
