/*
 * Connects and closes the TCP link. TCPConnect guards itself with the caller's state text. On each
 * try it closes the socket, starts a connect and lets AwaitConnect poll the socket state until it
 * is connected, the try times out or the host name fails to resolve. The last case is thrown as a
 * VbError and handled in TCPConnect's catch, which sets LetzterFehler, beeps and writes a log
 * line. Any other socket error, such as a refused connect, just waits out the try.
 */
#include "orvomaster/devices/tcp_link.h"

#include "orvomaster/devices/link_wait.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::net::Winsock;

// Waits one try of a connect: true when connected within the time-out. A host name that does
// not resolve is a fault, as the connect itself failing was.
bool AwaitConnect(Winsock& socket, double timeout_seconds) {
  // Every pass yields to the event loop on both sides of a 1 ms wait on the socket.
  LinkWait wait;
  for (;;) {
    platform::ui::DoEvents();
    socket.WaitForData(1);
    platform::ui::DoEvents();
    if (wait.TimedOut(timeout_seconds)) return false;
    wait.ApplyMidnightRule();
    const int16_t state = socket.State();
    if (state == Winsock::sckConnected) return true;
    // Only host-not-found is thrown; other errors keep polling until the try's time-out.
    if (state == Winsock::sckError && socket.LastErrorNumber() == platform::net::kSckHostNotFound) {
      throw platform::vb::VbError(socket.LastErrorNumber(), socket.LastErrorText());
    }
  }
}

}  // namespace

platform::vb::Variant TCPConnect(Winsock& socket, int32_t port, std::string_view host,
                                 double& timeout_seconds, std::string& state_text, int32_t tries) {
  if (timeout_seconds == 0) timeout_seconds = 2;
  // A call that finds "Warte" returns -1 without touching the socket or the time-out's other uses.
  if (state_text == "Warte") return -1;
  try {
    // An existing connection returns 0 and leaves the state text as it was.
    if (socket.State() == Winsock::sckConnected) return 0;
    state_text = "Warte";
    int32_t made = 0;
    for (;;) {
      // Each try starts from a closed socket.
      socket.Close();
      platform::ui::Sleep(5);
      ++made;
      socket.Connect(platform::vb::LTrim(host), port);
      if (AwaitConnect(socket, timeout_seconds)) {
        state_text = "Connect";
        return 0;
      }
      state_text = "TimeOut";
      // Example: 2 tries of 0.3 s give about 0.6 s of waiting, then -2 with "TimeOut".
      if (made >= tries) return -2;
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in TCPConnect : " + LetzterFehler, "", true, "yymmdd");
    // Setting "Error" here replaces "Warte", so a later call with the same record is tried again.
    state_text = "Error";
    return "Error";
  }
}

void TCPClose(Winsock& socket) {
  // TCPCloseStatus is written only when there was something to close.
  if (socket.State() != Winsock::sckClosed) {
    TCPCloseStatus = "Close";
    socket.Close();
  }
}

}  // namespace orvo
