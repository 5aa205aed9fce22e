// M-Bus lines with emulated slaves on pseudo-terminals for the channel tests, named as COM1,
// COM2, ... through the serial INI setting, and helpers that run scripts on a channel.
#ifndef MBUSCONTROL_ENGINE_TESTING_CHANNEL_LINES_H_
#define MBUSCONTROL_ENGINE_TESTING_CHANNEL_LINES_H_

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/testing/peer_ports.h"
#include "tests/peers/mbus_line.h"

namespace mbus::testing {

// `count` lines, served from construction to destruction. Line i is port i + 1.
class ChannelLines {
 public:
  explicit ChannelLines(int count);
  ~ChannelLines();
  ChannelLines(const ChannelLines&) = delete;
  ChannelLines& operator=(const ChannelLines&) = delete;

  peers::MBusLine& Line(int i) { return *lines_.at(static_cast<size_t>(i)); }
  // A temporary folder of the test (removed with the lines).
  const std::filesystem::path& Dir() const { return ports_->Dir(); }

 private:
  std::vector<std::shared_ptr<peers::MBusLine>> lines_;
  std::unique_ptr<PeerPorts> ports_;
};

// A slave with the identity and records of the test telegram `name` (tests/data/mbus/frames).
mbus::MBSlaveValues TelegramSlave(const std::string& name, unsigned char address);

// Port settings of a test line: port `port`, 9600 baud, 3 retries.
MBPortSettings LineSettings(int port);

// A job of `code` with its parameter and data.
std::unique_ptr<MBChannelJob> Job(int32_t code, int32_t parameter, const std::string& data = "");

// Queues `jobs` on the channel and starts its script; false when it did not start.
bool StartScript(MBChannel& channel, std::vector<std::unique_ptr<MBChannelJob>> jobs);

// Waits until `done` holds, at most `limit`; true when it held.
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds limit = std::chrono::seconds(20));

// Starts the script and waits until it has ended; false when it did not end within `limit`.
bool RunScript(MBChannel& channel, std::vector<std::unique_ptr<MBChannelJob>> jobs,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

// The C fields of the frames a line heard.
std::vector<unsigned char> HeardCFields(peers::MBusLine& line);

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_CHANNEL_LINES_H_
