// The YMODEM block store of the link layer: judges what the central unit or a YMODEM peer sent
// and keeps the data of good blocks in the memory image or the target file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "mbuscontrol/engine/mb_layer2.h"
#include "mbuscontrol/engine/ymodem.h"

namespace mbus {

namespace {

// Creates the part file of a download of `name` into `folder`: a new file of its own beside the
// name (never an entry that exists, never through a link), which the end of the download renames
// over the name. Refused when something other than a regular file stands at the name (a
// symbolic link, a folder, a device, a pipe), since the rename would replace it. The part takes
// the mode of an older file of the name. Returns the descriptor and sets `part` to the part's
// name; -1 when it cannot be created.
int CreatePartInFolder(const std::string& folder, const std::string& name, std::string* part) {
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  struct stat older {};
  const bool hasOlder = fstatat(dir, name.c_str(), &older, AT_SYMLINK_NOFOLLOW) == 0;
  if ((hasOlder && !S_ISREG(older.st_mode)) || (!hasOlder && errno != ENOENT)) {
    close(dir);
    return -1;
  }
  static std::atomic<uint32_t> counter{0};
  int fd = -1;
  // Another download into the folder may hold a part of the same name: the next number is tried.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    *part = ".ymodem-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part";
    fd = openat(dir, part->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  close(dir);
  // A mode that cannot be taken over leaves the part with the mode of a new file.
  if (fd >= 0 && hasOlder) fchmod(fd, older.st_mode & 07777);
  return fd;
}

// Block 0 of a file download: names the file in the folder, announces its size and creates the
// file. False when the name is unusable or the file cannot be created, so that the transfer
// ends.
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
  std::string part;
  layer2.ymodemFile = CreatePartInFolder(folder, name, &part);
  if (layer2.ymodemFile >= 0) layer2.ymodemPartName = path + part;
  path += name;
  return layer2.ymodemFile >= 0;
}

// Writes the data of a block to the download's file, up to the announced size (the padding of
// the last block is not part of the file); counts only what was written. False when the file
// did not take all of it.
bool WriteToFile(MBLayer2& layer2, const unsigned char* data, int size) {
  if (layer2.ymodemFile < 0) return false;
  size_t wanted = static_cast<size_t>(size);
  if (layer2.ymodemFileSize > 0) {
    const int64_t left = std::max<int64_t>(layer2.ymodemFileSize - layer2.ymodemFileBytes, 0);
    wanted = static_cast<size_t>(std::min<int64_t>(left, size));
  }
  size_t done = 0;
  // Each pass writes at least one byte or ends the loop.
  while (done < wanted) {
    const ssize_t w = write(layer2.ymodemFile, data + done, wanted - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  layer2.ymodemFileBytes += static_cast<int64_t>(done);
  return done == wanted;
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
  return WriteToFile(layer2, data, size);
}

}  // namespace

bool MBLayer2::EndYmodemFile(bool keep) {
  bool ok = true;
  if (ymodemFile >= 0) {
    // The data are on disk before the name shows them.
    if (keep && !ymodemPartName.empty() && fsync(ymodemFile) != 0) ok = false;
    if (close(ymodemFile) != 0) ok = false;
    ymodemFile = -1;
  }
  if (ymodemPartName.empty()) return ok;
  const bool kept = keep && ok && rename(ymodemPartName.c_str(), ymodemFileName.c_str()) == 0;
  if (!kept) unlink(ymodemPartName.c_str());
  ymodemPartName.clear();
  return kept;
}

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
