#include "orvomaster/acquisition/late_input_wait.h"

#include <chrono>
#include <exception>
#include <string>

#include "orvomaster/devices/link_kind.h"
#include "platform/ui/event_pump.h"

namespace orvo {
namespace {

using Clock = std::chrono::steady_clock;

// The longest a pass blocks on the link.
constexpr int32_t kPassMilliseconds = 10;

Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(seconds > 0 ? seconds : 0));
}

// What arrived on the link since the last take ("" when nothing did).
std::string TakeArrived(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                        bool over_tcp) {
  std::string piece;
  if (over_tcp) {
    tcp.WaitForData(kPassMilliseconds);
    tcp.GetData(piece);
  } else {
    comm.WaitForInput(kPassMilliseconds);
    piece = comm.Input();
  }
  return piece;
}

}  // namespace

size_t WaitOutLateInput(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                        const TolvTyp& collector, double quiet_seconds, double most_seconds) {
  const bool over_tcp = LinkKindOf(collector.VERBINDUNG) == kLinkTcp;
  if (over_tcp && tcp.State() != platform::net::Winsock::sckConnected) return 0;
  if (!over_tcp && !comm.PortOpen()) return 0;
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + Seconds(most_seconds);
  Clock::time_point quiet_since = start;
  size_t dropped = 0;
  try {
    while (Clock::now() < end && Clock::now() - quiet_since < Seconds(quiet_seconds)) {
      platform::ui::DoEvents();
      const std::string piece = TakeArrived(tcp, comm, over_tcp);
      if (piece.empty()) continue;
      dropped += piece.size();
      quiet_since = Clock::now();
    }
  } catch (const std::exception&) {
    // A link that fails while it is waited on has nothing more to deliver.
  }
  return dropped;
}

}  // namespace orvo
