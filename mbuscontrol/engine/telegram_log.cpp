// The debug telegram log file.
#include "mbuscontrol/engine/telegram_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/options.h"

namespace mbus {

std::string TelegramLogLine(const char* direction, int slotNumber, const unsigned char* bytes,
                            int count, int maskStart, int maskCount) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds are the epoch count modulo 1000, so they belong to the whole second in
  // `seconds`; they are appended unpadded, so 7 ms after the second shows as ":7", not ":007".
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S:", &local);
  std::string line = stamp;
  line += std::to_string(ms);
  line += '\t';
  line += direction;
  line += "\tChannel: ";
  line += std::to_string(slotNumber);
  line += '\t';
  for (int i = 0; i < count; ++i) {
    // Indices in [maskStart, maskStart + maskCount) print "** " in place of their hex; with
    // maskCount 0 the range is empty, and with maskStart 4 and maskCount 2 bytes 4 and 5 are
    // hidden.
    if (i >= maskStart && i < maskStart + maskCount) {
      line += "** ";
      continue;
    }
    // The high nibble is printed first, then the low one, each looked up by its value 0 to 15.
    line += HTATab[bytes[i] >> 4];
    line += HTATab[bytes[i] & 0x0F];
    line += ' ';
  }
  line += "\r\n";
  return line;
}

void AppendTelegramLog(const char* direction, int slotNumber, const unsigned char* bytes, int count,
                       int maskStart, int maskCount) {
  if (MBusDebugFileName[0] == '\0') return;
  const std::string line =
      TelegramLogLine(direction, slotNumber, bytes, count, maskStart, maskCount);
  // The file is opened and closed for each line, created with mode 0644 when absent, and O_APPEND
  // puts each write at the current end of the file.
  const int fd = ::open(MBusDebugFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, line.data(), line.size());
  (void)written;  // a line that cannot be written is dropped, as one that cannot be opened
  ::close(fd);
}

}  // namespace mbus
