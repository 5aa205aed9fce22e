/*
 * Runs the request and answer exchanges over an already connected Winsock. Each exchange sends its
 * request and then loops over passes. Each pass yields to the event loop, waits at most 3 ms for
 * data and feeds what arrived to an AnswerGatherer, which looks for a frame ending in "x". A
 * LinkWait measures silence and is restarted by every piece, while a SteadyWait caps the whole
 * read at LinkReadLimitSeconds. TCPSendeUndEmpfange also drains stale input before the send and
 * runs the V2 CRC check on the frame. TCPSendeUndEmpfangeTolv retries and strips the marks. Both
 * write faults into LetzterFehler, and the first one also reads MandantNr.
 */
#include "orvomaster/devices/tcp_exchange.h"

#include "orvomaster/devices/answer_gatherer.h"
#include "orvomaster/devices/link_wait.h"
#include "orvomaster/devices/v2_answer_check.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::net::Winsock;
using platform::vb::Left;
using platform::vb::Mid;

// The wait of one pass; the general exchange also pauses this long after its send.
constexpr int32_t kPassMilliseconds = 3;

// One pass of a read: the event loop, at most one step's block on the socket, what arrived.
std::string PassAndTake(Winsock& socket) {
  platform::ui::DoEvents();
  socket.WaitForData(kPassMilliseconds);
  std::string piece;
  socket.GetData(piece);
  return piece;
}

// Takes whatever the socket holds, without the wait of a pass; an empty string means nothing had
// arrived.
std::string Take(Winsock& socket) {
  std::string piece;
  socket.GetData(piece);
  return piece;
}

// Takes and counts stale input before a send: false when more than 20 takes brought text.
bool DrainStaleInput(Winsock& socket) {
  // Example: a peer that writes a byte every 0.2 ms makes every take non-empty. The 21st take
  // makes takes 21 > 20, which gives false after 21 sleeps of 5 ms, about 105 ms.
  int32_t takes = 0;
  while (!Take(socket).empty()) {
    ++takes;
    platform::ui::Sleep(5);
    if (takes > 20) return false;
    platform::ui::DoEvents();
  }
  return true;
}

}  // namespace

int32_t TCPSendeUndEmpfange(Winsock& socket, std::string& request, std::string_view start_mark,
                            std::string_view /*end_mark*/, double& timeout_seconds,
                            std::string& answer, bool no_answer, bool check) {
  // Example: "y532401x" becomes "y2354" plus Mid(request, 6), which is "01x", giving "y235401x".
  // Mid counts from 1, and the rewrite reaches the caller through the reference.
  const bool swapped_mandant = MandantNr == "5300";
  if (swapped_mandant && Left(request, 5) == "y5324") request = "y2354" + Mid(request, 6);
  answer.clear();
  // The result stays -1 until the send, so an exception before the send returns -1 and one after
  // it returns -2.
  int32_t result = -1;
  try {
    const int16_t state = socket.State();
    if (state != Winsock::sckConnected) {
      LetzterFehler = "Keine IP Verbindung State = " + std::to_string(state);
      return result;
    }
    // A refused drain returns -1 and leaves LetzterFehler as it was.
    if (!DrainStaleInput(socket)) return result;
    socket.SendData(request);
    // When no answer is wanted, the function waits 80 ms, discards whatever came with one take and
    // reports 0.
    if (no_answer) {
      platform::ui::Sleep(80);
      Take(socket);
      return 0;
    }
    result = -2;
    if (timeout_seconds == 0) timeout_seconds = 1;
    platform::ui::Sleep(kPassMilliseconds);
    LinkWait silence;
    const SteadyWait overall;
    // The end mark is always "x" here, whatever `end_mark` the caller passed.
    AnswerGatherer gathered(start_mark, "x");
    for (;;) {
      const std::string piece = PassAndTake(socket);
      if (!piece.empty()) {
        silence.Restart();
        // The gathered text never begins with blanks.
        const bool framed = gathered.Append(gathered.Empty() ? platform::vb::LTrim(piece) : piece);
        const int32_t end_mark = gathered.EndPosition();
        // Positions count from 1. A start is looked for only once an end position past the first
        // character exists and Append has reported a frame.
        const int32_t start = end_mark > 1 && framed ? gathered.StartPosition() : 0;
        if (start > 0) {
          answer = gathered.Frame();
          // With a one-character start mark such as "y", the check is given 0 for both positions
          // instead of the ones that were found.
          const bool short_mark = start_mark.size() == 1;
          const bool passed =
              AllgV2CommCheckCRC(answer, short_mark ? 0 : start, short_mark ? 0 : end_mark);
          if (check && passed) {
            result = 0;
            // The reverse of the request rewrite, done only on an answer that passed the check.
            if (swapped_mandant && Left(answer, 5) == "2354;") answer = "5324;" + Mid(answer, 6);
          } else {
            // If the check failed, or was not asked for, the answer is the whole gathered text.
            // Only the failed check turns it into -2.
            answer = gathered.text();
            result = check ? -2 : 0;
          }
          // One last take discards whatever followed the frame before the next exchange.
          Take(socket);
          return result;
        }
        if (gathered.Full()) {
          // No device answers this much: what arrived is garbage, refused as a failed check.
          answer = gathered.text();
          Take(socket);
          return -2;
        }
      }
      silence.ApplyMidnightRule();
      // Either clock can end the read, but the message always quotes the silence time-out. For
      // example, a time-out of 0 was turned into 1 and gives "TimeOut nach 1 sec.".
      if (silence.TimedOut(timeout_seconds) || overall.TimedOut(LinkReadLimitSeconds())) {
        LetzterFehler = "TimeOut nach " + platform::vb::CStr(timeout_seconds) + " sec.";
        return -3;
      }
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return result;
  }
}

// The gatherer is built outside the try loop, so text from a try that timed out is still there on
// the next try.
int32_t TCPSendeUndEmpfangeTolv(Winsock& socket, std::string_view request, double timeout_seconds,
                                std::string& answer, int32_t tries) {
  int32_t result = -1;
  AnswerGatherer gathered("y", "x");
  try {
    // `made` counts the tries and is checked only after a try, so a `tries` of 0 or less still
    // gets one try.
    for (int32_t made = 1;; ++made) {
      result = -1;
      if (socket.State() != Winsock::sckConnected) return result;
      // A single take discards leftover input before each send.
      Take(socket);
      socket.SendData(request);
      result = -2;
      LinkWait silence;
      const SteadyWait overall;
      platform::ui::Sleep(15);
      for (;;) {
        const std::string piece = PassAndTake(socket);
        if (!piece.empty()) {
          silence.Restart();
          if (gathered.Append(piece) && gathered.EndPosition() > 1) {
            const std::string frame = gathered.Frame();
            // Cuts off the leading "y" and the trailing "x": "y0123;45;67;077x" becomes
            // "0123;45;67;077".
            answer = frame.substr(1, frame.size() - 2);
            return 0;
          }
          if (gathered.EndPosition() > 1) answer.clear();
          // No logger answers this much: what arrived is garbage, and no try is left to it.
          if (gathered.Full()) return -2;
        }
        silence.ApplyMidnightRule();
        // A time-out only leaves the inner loop; the try count then decides between another send
        // and -3.
        if (silence.TimedOut(timeout_seconds) || overall.TimedOut(LinkReadLimitSeconds())) break;
      }
      if (made >= tries) return -3;
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return result;
  }
}

}  // namespace orvo
