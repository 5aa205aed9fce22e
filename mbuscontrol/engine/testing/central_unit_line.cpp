// The central unit's test line and the start of YMODEM file transfers.
#include "mbuscontrol/engine/testing/central_unit_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_port.h"
#include "mbuscontrol/engine/ymodem.h"

namespace mbus::testing {

CentralUnitLine::CentralUnitLine() : unit_(std::make_shared<peers::CentralUnit>()) {
  static int made = 0;
  dir_ = std::filesystem::temp_directory_path() /
         ("orvo_mbus_central_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  std::filesystem::create_directories(dir_);
  std::ofstream ini(dir_ / "mbus.ini");
  ini << "[Serial]\r\nCOM1=" << server_.ServeOnPty(unit_) << "\r\n";
  ini.close();
  ::setenv(kMBusSerialIniSetting, (dir_ / "mbus.ini").c_str(), 1);
  server_.Start();
}

CentralUnitLine::~CentralUnitLine() {
  server_.Stop();
  ::unsetenv(kMBusSerialIniSetting);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

namespace {

// Hands listen state 200 to the listen thread with nothing sent, in YMODEM mode.
bool StartTransfer(MBChannel& channel) {
  MBListenCommand command;
  command.listenState = 200;
  channel.SetListenCommand(std::move(command));
  channel.lastReceiveCode = 4;
  channel.receivedSomething = 0;
  int ok = 0;
  {
    MBusLockGuard lock(MBusLockLayer);
    if (!channel.layer) return false;
    MBLayer2& layer2 = channel.layer->layer2;
    ok = layer2.SendNothing();
    if (ok) {
      layer2.layer1.ymodemMode = 1;
      layer2.ymodemErrorCount = 0;
    }
  }
  if (ok) channel.ResumeListenThread();
  return ok != 0;
}

}  // namespace

bool StartYmodemDownload(MBChannel& channel, const std::string& folder) {
  {
    MBusLockGuard lock(MBusLockLayer);
    if (!channel.layer) return false;
    MBLayer2& l = channel.layer->layer2;
    l.ymodemBuffer.assign(1280, 0);
    l.ymodemBlockNumber = 0;
    l.ymodemBufferPos = 0;
    l.ymodemState = 10;
    l.ymodemFileName = folder.empty() || folder.back() != '/' ? folder + "/" : folder;
    l.ymodemFileBytes = 0;
    l.ymodemFileSize = 0;
  }
  return StartTransfer(channel);
}

bool StartYmodemUpload(MBChannel& channel, const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  fstat(fd, &info);
  {
    MBusLockGuard lock(MBusLockLayer);
    if (!channel.layer) {
      close(fd);
      return false;
    }
    MBLayer2& l = channel.layer->layer2;
    l.ymodemBuffer.assign(1280, 0);
    l.ymodemBlockNumber = 0;
    l.ymodemBufferPos = 1;
    l.ymodemState = 10;
    l.ymodemFileName = file;
    l.ymodemFile = fd;
    l.ymodemFileSize = info.st_size;
    l.ymodemFileBytes = 0;
    const std::string base = file.substr(file.find_last_of('/') + 1);
    const std::string header = base + '\0' + std::to_string(info.st_size) + ' ';
    BuildYmodemBlock(0, reinterpret_cast<const unsigned char*>(header.data()),
                     static_cast<int>(header.size()), 128, 0, l.ymodemBuffer.data());
  }
  return StartTransfer(channel);
}

}  // namespace mbus::testing
