/*
 * Sends one Tolv request and gives back the answer text, choosing the link by the text of the
 * collector's connection name: serial for "V11", "MODEM" or "LOGEM", TCP for "TCP". The serial
 * path shares the global TolvLeseFrei with the reader: the sender sets it before writing, the
 * reader returns empty unless it is set, clears it while it reads and sets it again on every exit.
 * The reader polls the port and feeds each piece to an AnswerGatherer until a frame is complete,
 * the buffer fills, or the silence or overall limit runs out. Faults are kept in LetzterFehler.
 */
#include "orvomaster/devices/tolv_link.h"

#include <exception>
#include <string>

#include "orvomaster/devices/answer_gatherer.h"
#include "orvomaster/devices/link_wait.h"
#include "orvomaster/devices/tcp_exchange.h"
#include "orvomaster/devices/v2_serial_link.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::InStr;
using platform::vb::UCase;
using platform::vb::Val;
using platform::vb::Variant;

// The text written to the serial line: loggers of firmware 1.1x and 1.4x take the frame twice
// between blanks, the others between "WWWW".
std::string SerialText(const std::string& frame, std::string_view firmware) {
  // InStr is 1-based, so above 0 means found; "V1.41" matches "1.4".
  if (InStr(firmware, "1.4") > 0 || InStr(firmware, "1.1") > 0) {
    return "    " + frame + "    " + frame + "   ";
  }
  return "WWWW" + frame + "WWWW";
}

}  // namespace

Variant AllgTolv_SendMsg(platform::serial::SerialPort& port, platform::net::Winsock& socket,
                         TolvBefehlTyp& befehl, TolvTyp& tolv) {
  // Stays empty when the connection name matches no link.
  Variant result = "";
  try {
    const std::string frame =
        Tolv_FrameBauen(befehl, platform::vb::CLng(Val(tolv.KNOTENADR.str())));
    // The TCP path sends this padded text, not the bare frame.
    befehl.Text = frame + "      ";
    tolv.MsgSend = frame;
    const std::string verbindung = UCase(tolv.VERBINDUNG);
    if (InStr(verbindung, "V11") > 0 || InStr(verbindung, "MODEM") > 0 ||
        InStr(verbindung, "LOGEM") > 0) {
      // Drops anything already waiting on the port, so that old text cannot be taken for this
      // answer.
      port.Input();
      // Without this the read below returns an empty result at once.
      TolvLeseFrei = true;
      std::string text = SerialText(frame, tolv.SlaveVersion);
      const int32_t sent =
          AllgV2CommSendMsg(port, text, tolv.TmOutRTSOn, tolv.TmOutSend, tolv.TmOutRTSOff);
      if (sent != 0) {
        result = sent;
      } else {
        result = AllgTolv_ReadMsg(port, "y", "x", tolv.TmOutRead);
        tolv.MsgRead = platform::vb::CStr(result);
        if (InStr(UCase(tolv.MsgRead), "TIMEOUT") > 0) port.Input();
      }
    }
    // Not an else: a name holding both a serial word and "TCP" would do both exchanges, and the
    // TCP result would be returned.
    if (InStr(verbindung, "TCP") > 0) {
      std::string answer;
      const int32_t exchanged =
          TCPSendeUndEmpfangeTolv(socket, befehl.Text, tolv.TmOutRead, answer, 1);
      if (exchanged == 0) {
        // The TCP exchange gives the answer without its marks; for Tolv collectors, in any letter
        // case, they are put back so the answer parser accepts it.
        if (InStr(UCase(tolv.IERTyp), "TOLV") > 0) answer = "y" + answer + "x";
        result = answer;
        tolv.MsgRead = answer;
      } else {
        result = exchanged;
      }
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    result = -9;
  }
  return result;
}

Variant AllgTolv_ReadMsg(platform::serial::SerialPort& port, std::string_view start_mark,
                         std::string_view end_mark, double timeout) {
  // A read already running has cleared the flag, so a second one gives an empty Variant and leaves
  // the port alone.
  if (!TolvLeseFrei) return Variant();
  Variant result = -1;
  try {
    platform::ui::Sleep(10);
    TolvLeseFrei = false;
    LinkWait silence;
    const SteadyWait overall;
    AnswerGatherer gathered(start_mark, end_mark);
    for (;;) {
      platform::ui::DoEvents();
      port.WaitForInput(3);
      const std::string piece = port.Input();
      if (!piece.empty()) {
        platform::ui::DoEvents();
        silence.Restart();
        // The start must lie before the end, so an "x" seen before any "y" does not close a frame.
        if (gathered.Append(piece) && gathered.StartPosition() < gathered.EndPosition()) {
          result = gathered.Frame();
          // Clears both buffers so that a second copy of the answer, as loggers sent a doubled
          // frame give, is not read by the next request.
          port.SetInBufferCount(0);
          port.SetOutBufferCount(0);
          port.Input();
          TolvLeseFrei = true;
          return result;
        }
        if (gathered.Full()) {
          // No logger answers this much: what arrived is garbage, which no answer check takes.
          port.Input();
          TolvLeseFrei = true;
          return gathered.text();
        }
      }
      platform::ui::DoEvents();
      silence.ApplyMidnightRule();
      // The silence clock restarts with each piece, so a slow trickle is ended only by the overall
      // limit.
      if (silence.TimedOut(timeout) || overall.TimedOut(LinkReadLimitSeconds())) {
        TolvLeseFrei = true;
        return "Timeout : " + gathered.text() + "  " + platform::vb::CStr(silence.Elapsed());
      }
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    TolvLeseFrei = true;
    result = -1;
  }
  return result;
}

}  // namespace orvo
