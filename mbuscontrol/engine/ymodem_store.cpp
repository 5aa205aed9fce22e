// The YMODEM block store of the link layer: judges what the central unit or a YMODEM peer sent
// and keeps the data of good blocks in the memory image or the target file.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "mbuscontrol/engine/mb_layer2.h"
#include "mbuscontrol/engine/ymodem.h"

namespace mbus {

namespace {

// Creates (or replaces) `name` inside `folder` without following a symbolic link at the name;
// returns the descriptor, -1 when it cannot be created.
int CreateInFolder(const std::string& folder, const std::string& name) {
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  const int fd =
      openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  close(dir);
  return fd;
}

// Block 0 of a file download: names the file in the folder and announces its size. False when
// the name is unusable, so that the transfer ends.
bool OpenAnnouncedFile(MBLayer2& layer2, const unsigned char* data) {
  const char* text = reinterpret_cast<const char*>(data);
  const size_t nameLength = strnlen(text, 128);
  const std::string name = YmodemTargetName(std::string(text, nameLength));
  if (name.empty()) return false;
  int64_t size = 0;
  for (size_t i = nameLength + 1; i < 128 && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (size < (int64_t{1} << 40)) size = size * 10 + (text[i] - '0');
  }
  layer2.ymodemFileSize = size;
  std::string& path = layer2.ymodemFileName;
  const std::string folder = path;
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path += name;
  layer2.ymodemFile = CreateInFolder(folder, name);
  return true;
}

// Keeps the data of a good block; false when the transfer must end.
bool StoreBlock(MBLayer2& layer2, const unsigned char* data, int size) {
  const bool first = layer2.ymodemBlockNumber == 0;
  if (layer2.ymodemFileName.empty()) {
    if (first) return true;
    const int32_t pos = layer2.ymodemBufferPos;
    if (pos < kYmodemImageLimit &&
        static_cast<size_t>(pos) + static_cast<size_t>(size) <= layer2.ymodemBuffer.size()) {
      std::memcpy(layer2.ymodemBuffer.data() + pos, data, static_cast<size_t>(size));
      layer2.ymodemBufferPos = pos + size;
    }
    return true;
  }
  if (first) return OpenAnnouncedFile(layer2, data);
  if (layer2.ymodemFile >= 0) {
    size_t done = 0;
    while (done < static_cast<size_t>(size)) {
      const ssize_t w = write(layer2.ymodemFile, data + done, static_cast<size_t>(size) - done);
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
  }
  layer2.ymodemFileBytes += size;
  return true;
}

}  // namespace

int MBLayer2::YMODEMStoreAndTestBlock() {
  const unsigned char* b = layer1.receiveBuffer;
  const int n = layer1.receivedCount;
  if (n < 1) return kYmodemBad;
  switch (b[0]) {
    case 0x13:
      return kYmodemStartSignal;
    case kYmodemCan:
      return kYmodemCancel;
    case kYmodemEot:
      return n == 1 ? kYmodemEndOfFile : kYmodemBad;
    case kYmodemAck:
      if (n == 1) return kYmodemAckReceived;
      return n == 2 && b[1] == kYmodemC ? kYmodemAckReady : kYmodemBad;
    case kYmodemNak:
      return n == 1 ? kYmodemNakReceived : kYmodemBad;
    case kYmodemC:
      return n == 1 ? kYmodemReady : kYmodemBad;
    case kYmodemSoh:
    case kYmodemStx: {
      const int size = b[0] == kYmodemSoh ? 128 : 1024;
      if (n != size + 5) return kYmodemBad;
      if (b[1] != (ymodemBlockNumber & 0xFF) || b[2] != 255 - b[1]) return kYmodemBad;
      const uint16_t crc = YmodemCrc16(b + 3, static_cast<size_t>(size));
      if (b[3 + size] != (crc >> 8) || b[4 + size] != (crc & 0xFF)) return kYmodemBad;
      if (!StoreBlock(*this, b + 3, size)) return kYmodemCancel;
      ++ymodemBlockNumber;
      return size == 128 ? kYmodemShortStored : kYmodemLongStored;
    }
    default:
      return kYmodemBad;
  }
}

}  // namespace mbus
