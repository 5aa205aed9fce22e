// Layer 1's port on a terminal device. termios2 (BOTHER) programs any rate, so the standard and
// the divided high-speed rates take one path.
#include "mbuscontrol/engine/termios_port.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace mbus {

namespace {

using Clock = std::chrono::steady_clock;

int ModemBit(MBPortLine line) {
  switch (line) {
    case MBPortLine::kDTR:
      return TIOCM_DTR;
    case MBPortLine::kRTS:
      return TIOCM_RTS;
    case MBPortLine::kCTS:
      return TIOCM_CTS;
    case MBPortLine::kDSR:
      return TIOCM_DSR;
    case MBPortLine::kRI:
      return TIOCM_RI;
    case MBPortLine::kDCD:
      return TIOCM_CD;
  }
  // Reached only for a value outside the enum; the 0 makes SetLine change no line and LineState
  // return false.
  return 0;
}

}  // namespace

TermiosPort::~TermiosPort() { Close(); }

int TermiosPort::Open(const std::string& device) {
  Close();
  // O_NONBLOCK makes read and write return EAGAIN instead of waiting, which the Read and Write
  // loops depend on; O_NOCTTY keeps the port from becoming the process's controlling terminal.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  // A lock held elsewhere fails with EWOULDBLOCK, which is reported as EBUSY; on any failure the
  // descriptor is closed and fd_ stays -1.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    const int error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    return error;
  }
  fd_ = fd;
  int p, f, o, b;
  // This call stores the kernel's current error totals as the baseline, so the first TakeErrors
  // counts only errors since Open.
  ReadCounters(p, f, o, b);
  return 0;
}

void TermiosPort::Close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

bool TermiosPort::Configure(const MBLineSettings& s) {
  if (fd_ < 0) return false;
  struct termios2 tio;
  if (::ioctl(fd_, TCGETS2, &tio) != 0) return false;
  // Raw mode: the input, output and local flags are replaced outright, so there is no echo, line
  // editing or character translation; INPCK turns on parity checking whenever a parity is set.
  tio.c_iflag = IGNBRK;
  if (s.parity != 0) tio.c_iflag |= INPCK;
  tio.c_oflag = 0;
  tio.c_lflag = 0;
  tio.c_cflag &= ~(CBAUD | CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  tio.c_cflag |= BOTHER | CLOCAL | CREAD;
  static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  // Data bits outside 5 to 8 fall back to 8, so 9 selects CS8; 7 selects kSizes[2], which is CS7.
  tio.c_cflag |= kSizes[(s.dataBits < 5 || s.dataBits > 8 ? 8 : s.dataBits) - 5];
  if (s.stopBits == 2) tio.c_cflag |= CSTOPB;
  if (s.parity == 1) tio.c_cflag |= PARENB;
  if (s.parity == 2) tio.c_cflag |= PARENB | PARODD;
  // With BOTHER set, the kernel takes these fields as the rate in baud itself.
  tio.c_ispeed = static_cast<speed_t>(s.baud);
  tio.c_ospeed = static_cast<speed_t>(s.baud);
  // With VMIN and VTIME both 0, a read returns at once with whatever is waiting, possibly nothing.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  return ::ioctl(fd_, TCSETS2, &tio) == 0;
}

int TermiosPort::Write(const unsigned char* bytes, int n, int timeoutMs) {
  if (fd_ < 0) return 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd_, bytes + done, static_cast<size_t>(n - done));
    if (w > 0) {
      done += static_cast<int>(w);
      continue;
    }
    // Other errors end the loop; on EAGAIN, EINTR or a zero write the loop waits for POLLOUT in
    // slices of at most 10 ms until the deadline, so the count returned can be less than n.
    if (w < 0 && errno != EAGAIN && errno != EINTR) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left < 10 ? left : 10));
  }
  return done;
}

bool TermiosPort::Drain(int timeoutMs) {
  if (fd_ < 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int queued = 0;
    // TIOCOUTQ gives the bytes still queued for output; an empty queue and a failed ioctl both
    // count as drained.
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

int TermiosPort::BytesWaiting() {
  int waiting = 0;
  if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
  return waiting;
}

int TermiosPort::Read(unsigned char* buffer, int max) {
  if (fd_ < 0) return -1;
  int done = 0;
  while (done < max) {
    const ssize_t r = ::read(fd_, buffer + done, static_cast<size_t>(max - done));
    if (r > 0) {
      done += static_cast<int>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    // EAGAIN or a zero read means nothing more is waiting; another error returns the bytes already
    // read, or -1 when there are none.
    if (r < 0 && errno != EAGAIN) return done > 0 ? done : -1;
    break;
  }
  return done;
}

void TermiosPort::PurgeInput() {
  if (fd_ >= 0) ::ioctl(fd_, TCFLSH, TCIFLUSH);
}

bool TermiosPort::ReadCounters(int& parity, int& frame, int& overrun, int& brk) {
  struct serial_icounter_struct counters {};
  if (fd_ < 0 || ::ioctl(fd_, TIOCGICOUNT, &counters) != 0) return false;
  parity = counters.parity - lastParity_;
  frame = counters.frame - lastFrame_;
  // Hardware and buffer overruns are summed; the last* fields keep the previous totals, so each
  // call returns only what was added since the call before.
  overrun = counters.overrun + counters.buf_overrun - lastOverrun_;
  brk = counters.brk - lastBreak_;
  lastParity_ = counters.parity;
  lastFrame_ = counters.frame;
  lastOverrun_ = counters.overrun + counters.buf_overrun;
  lastBreak_ = counters.brk;
  return true;
}

uint32_t TermiosPort::TakeErrors() {
  int parity = 0, frame = 0, overrun = 0, brk = 0;
  if (!ReadCounters(parity, frame, overrun, brk)) return 0;
  uint32_t errors = 0;
  // Each counter that grew sets its own flag; a closed port or unreadable counters give 0.
  if (parity > 0) errors |= kPortErrorParity;
  if (frame > 0) errors |= kPortErrorFrame;
  if (overrun > 0) errors |= kPortErrorOverrun;
  if (brk > 0) errors |= kPortErrorBreak;
  return errors;
}

void TermiosPort::SetLine(MBPortLine line, bool on) {
  if (fd_ < 0) return;
  const int bit = ModemBit(line);
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

bool TermiosPort::LineState(MBPortLine line) {
  int bits = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &bits) != 0) return false;
  return (bits & ModemBit(line)) != 0;
}

void TermiosPort::SetBreak(bool on) {
  if (fd_ >= 0) ::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK);
}

}  // namespace mbus
