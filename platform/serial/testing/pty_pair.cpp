/*
 * Opens a pseudo-terminal master that is non-blocking, then unlocks its slave and opens the slave
 * once to hold it. The held slave is put in raw mode so bytes pass unchanged. The destructor
 * closes the held slave first, then the master.
 */
#include "platform/serial/testing/pty_pair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace platform::serial::testing {

PtyPair::PtyPair() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // Short-circuiting stops at the first failing setup call, and the exception carries errno's
  // text.
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("ptsname");
  slave_path_ = name;
  slave_hold_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios tio{};
  ::tcgetattr(slave_hold_, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(slave_hold_, TCSANOW, &tio);
}

PtyPair::~PtyPair() {
  CloseSlaveHold();
  if (master_ >= 0) ::close(master_);
}

void PtyPair::CloseSlaveHold() {
  // Resetting to -1 means a second call, or the destructor after one, closes nothing.
  if (slave_hold_ >= 0) ::close(slave_hold_);
  slave_hold_ = -1;
}

}  // namespace platform::serial::testing
