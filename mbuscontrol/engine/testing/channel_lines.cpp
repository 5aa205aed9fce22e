// Test lines for the channel tests.
#include "mbuscontrol/engine/testing/channel_lines.h"

#include <thread>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/port_description.h"

namespace mbus::testing {

// Each line is kept with its MBusLine type for the tests and handed to PeerPorts as a PeerDevice;
// vector order fixes the port numbers.
ChannelLines::ChannelLines(int count) {
  std::vector<std::shared_ptr<peers::PeerDevice>> devices;
  for (int i = 0; i < count; ++i) {
    lines_.push_back(std::make_shared<peers::MBusLine>());
    devices.push_back(lines_.back());
  }
  ports_ = std::make_unique<PeerPorts>(devices);
}

// ports_ is declared after lines_, so it is destroyed first and the server stops before the lines
// are released.
ChannelLines::~ChannelLines() = default;

mbus::MBSlaveValues TelegramSlave(const std::string& name, unsigned char address) {
  // The telegram is read from frames/<name>.hex under MBUS_TESTDATA_DIR.
  return peers::SlaveFromTelegram(
      peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/" + name + ".hex"), address);
}

MBPortSettings LineSettings(int port) {
  // Only the port number and baud rate are set here; every other field keeps the value from
  // DefaultPortSettings.
  MBPortSettings s = DefaultPortSettings();
  s.COMPort = port;
  s.COMBaudrate = 9600;
  return s;
}

std::unique_ptr<MBChannelJob> Job(int32_t code, int32_t parameter, const std::string& data) {
  auto job = std::make_unique<MBChannelJob>();
  job->code = code;
  job->parameter = parameter;
  job->data = data;
  return job;
}

bool StartScript(MBChannel& channel, std::vector<std::unique_ptr<MBChannelJob>> jobs) {
  // The job-queue lock is held while the queue is replaced, stepNumber is set to 1 and the thread
  // starts; StartScriptThread returns 1 when it started.
  MBusLockGuard lock(MBusLockJobQueue);
  channel.ClearJobQueue();
  channel.jobQueue = std::move(jobs);
  channel.stepNumber = 1;
  return channel.StartScriptThread() == 1;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // `done` is checked before the deadline, so a condition that already holds returns true even
  // with a zero limit; polling is every 2 ms.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool RunScript(MBChannel& channel, std::vector<std::unique_ptr<MBChannelJob>> jobs,
               std::chrono::milliseconds limit) {
  if (!StartScript(channel, std::move(jobs))) return false;
  // The script has ended once stepNumber is back to 0.
  return WaitFor([&] { return channel.stepNumber == 0; }, limit);
}

std::vector<unsigned char> HeardCFields(peers::MBusLine& line) {
  std::vector<unsigned char> cs;
  for (const std::string& frame : line.FramesHeard()) {
    // A 5-byte frame gives its byte 1, a frame longer than 6 bytes its byte 4; frames of any other
    // length add nothing.
    if (frame.size() == 5) cs.push_back(static_cast<unsigned char>(frame[1]));
    if (frame.size() > 6) cs.push_back(static_cast<unsigned char>(frame[4]));
  }
  return cs;
}

}  // namespace mbus::testing
