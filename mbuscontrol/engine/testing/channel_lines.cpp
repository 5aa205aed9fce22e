// Test lines for the channel tests.
#include "mbuscontrol/engine/testing/channel_lines.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_port.h"
#include "mbuscontrol/engine/port_description.h"

namespace mbus::testing {

ChannelLines::ChannelLines(int count) {
  static int made = 0;
  dir_ = std::filesystem::temp_directory_path() /
         ("orvo_mbus_channel_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  std::filesystem::create_directories(dir_);
  std::ofstream ini(dir_ / "mbus.ini");
  ini << "[Serial]\r\n";
  for (int i = 0; i < count; ++i) {
    lines_.push_back(std::make_shared<peers::MBusLine>());
    ini << "COM" << i + 1 << "=" << server_.ServeOnPty(lines_.back()) << "\r\n";
  }
  ini.close();
  ::setenv(kMBusSerialIniSetting, (dir_ / "mbus.ini").c_str(), 1);
  server_.Start();
}

ChannelLines::~ChannelLines() {
  server_.Stop();
  ::unsetenv(kMBusSerialIniSetting);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

mbus::MBSlaveValues TelegramSlave(const std::string& name, unsigned char address) {
  return peers::SlaveFromTelegram(
      peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/" + name + ".hex"), address);
}

MBPortSettings LineSettings(int port) {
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
  MBusLockGuard lock(MBusLockJobQueue);
  channel.ClearJobQueue();
  channel.jobQueue = std::move(jobs);
  channel.stepNumber = 1;
  return channel.StartScriptThread() == 1;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool RunScript(MBChannel& channel, std::vector<std::unique_ptr<MBChannelJob>> jobs,
               std::chrono::milliseconds limit) {
  if (!StartScript(channel, std::move(jobs))) return false;
  return WaitFor([&] { return channel.stepNumber == 0; }, limit);
}

std::vector<unsigned char> HeardCFields(peers::MBusLine& line) {
  std::vector<unsigned char> cs;
  for (const std::string& frame : line.FramesHeard()) {
    if (frame.size() == 5) cs.push_back(static_cast<unsigned char>(frame[1]));
    if (frame.size() > 6) cs.push_back(static_cast<unsigned char>(frame[4]));
  }
  return cs;
}

}  // namespace mbus::testing
