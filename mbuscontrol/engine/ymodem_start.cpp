// The start of YMODEM file transfers: the layer's fields, block 0 of an upload and the hand-over
// of listen state 200.
#include "mbuscontrol/engine/ymodem_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/ymodem.h"

namespace mbus {

namespace {

// The send buffer and YMODEM buffer of a file transfer.
constexpr size_t kTransferBufferSize = 1280;
// Block 0 holds the name up to position 108 and the size digits up to position 118.
constexpr size_t kHeaderNameMax = 106;
constexpr size_t kHeaderSizeEnd = 119;

// Hands listen state 200 to the listen thread with nothing sent, in YMODEM mode.
bool StartTransfer(MBChannel& channel) {
  MBListenCommand command;
  command.listenState = 200;
  command.sendBuffer.assign(kTransferBufferSize, 0);
  channel.SetListenCommand(std::move(command));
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

void BuildYmodemHeaderBlock(const std::string& file, int64_t size, unsigned char* out) {
  std::string header = file.substr(file.find_last_of('/') + 1);
  if (header.size() > kHeaderNameMax) header.resize(kHeaderNameMax);
  header.push_back('\0');
  std::string digits = std::to_string(size);
  digits.resize(std::min(digits.size(), kHeaderSizeEnd - 3 - header.size()));
  header += digits;
  header.push_back(' ');
  BuildYmodemBlock(0, reinterpret_cast<const unsigned char*>(header.data()),
                   static_cast<int>(header.size()), 128, 0, out);
}

bool StartYmodemDownload(MBChannel& channel, const std::string& folder) {
  {
    MBusLockGuard lock(MBusLockLayer);
    if (!channel.layer) return false;
    MBLayer2& l = channel.layer->layer2;
    // A transfer cut by a channel stop may have left its file open and its part behind.
    l.EndYmodemFile(false);
    l.ymodemBuffer.assign(kTransferBufferSize, 0);
    l.ymodemBlockNumber = 0;
    l.ymodemBufferPos = 0;
    l.ymodemState = 10;
    l.ymodemFileName = folder.empty() || folder.back() != '/' ? folder + "/" : folder;
    l.ymodemFileBytes = 0;
    l.ymodemFileSize = 0;
  }
  channel.lastReceiveCode = 4;
  return StartTransfer(channel);
}

bool StartYmodemUpload(MBChannel& channel, const std::string& file) {
  channel.jobResult = 4;
  channel.lastReceiveCode = 4;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  {
    MBusLockGuard lock(MBusLockLayer);
    if (!channel.layer) {
      close(fd);
      return false;
    }
    MBLayer2& l = channel.layer->layer2;
    l.EndYmodemFile(false);
    l.ymodemBuffer.assign(kTransferBufferSize, 0);
    l.ymodemBlockNumber = 0;
    l.ymodemBufferPos = 1;
    l.ymodemState = 10;
    l.ymodemFileName = file;
    l.ymodemFile = fd;
    l.ymodemFileSize = info.st_size;
    l.ymodemFileBytes = 0;
    BuildYmodemHeaderBlock(file, info.st_size, l.ymodemBuffer.data());
  }
  return StartTransfer(channel);
}

}  // namespace mbus
