/*
 * Implements the serial-port control on a termios device. SetPortOpen turns the port number into a
 * device path, opens it non-blocking, locks it with flock and TIOCEXCL, applies the settings and
 * then switches DTR and RTS. Close undoes this and drops received bytes not yet taken. Drain moves
 * bytes into `received_`, which Input, InBufferCount and WaitForInput take from, so no read
 * blocks. Settings and line states set while closed are stored and applied by the open, and
 * failures raise VbError with the control's error numbers.
 */
#include "platform/serial/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial/serial_device.h"
#include "platform/vb/error.h"

namespace platform::serial {
namespace {

// Picks the message for each CommError number and appends a detail, such as the device path or the
// system error, in parentheses. Numbers without a case get a generic text. It does not return,
// because vb::Raise throws the error that callers catch.
[[noreturn]] void RaiseComm(int32_t number, const std::string& detail = {}) {
  std::string text;
  switch (number) {
    case kCommInvalidPropertyValue:
      text = "Ungültiger Eigenschaftswert";
      break;
    case kCommPortOpen:
      text = "Vorgang bei geöffnetem Anschluss nicht zulässig";
      break;
    case kCommPortInvalid:
      text = "Ungültige Anschlussnummer";
      break;
    case kCommPortAlreadyOpen:
      text = "Anschluss bereits geöffnet";
      break;
    case kCommNoOpen:
      text = "Das Gerät ist nicht geöffnet";
      break;
    case kCommSetCommStateFailed:
      text = "Kommunikationsstatus konnte nicht gesetzt werden";
      break;
    case kCommPortNotOpen:
      text = "Vorgang nur bei geöffnetem Anschluss zulässig";
      break;
    default:
      text = "Fehler beim Zugriff auf die Schnittstelle";
      break;
  }
  if (!detail.empty()) text += " (" + detail + ")";
  vb::Raise(number, text);
}

// Only the listed standard rates are accepted. Any other, such as 12345, yields B0, which
// ApplySettings treats as a refused setting.
speed_t SpeedFor(long baud) {
  switch (baud) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    default:
      return B0;
  }
}

// Modem-line ioctls fail with these on devices that have no such lines.
bool NoModemLines(int error) { return error == ENOTTY || error == EINVAL || error == EIO; }

}  // namespace

PosixSerialPort::PosixSerialPort(std::string ini_file) : ini_file_(std::move(ini_file)) {
  // Sets the starting settings to 9600,N,8,1 through the parser, which Settings then reports as
  // "9600,n,8,1".
  ParseCommSettings("9600,N,8,1", settings_);
}

PosixSerialPort::~PosixSerialPort() {
  // Closing here releases the flock and exclusive mode, so another open can take the device.
  if (fd_ >= 0) Close();
}

void PosixSerialPort::SetCommPort(int16_t port) {
  if (fd_ >= 0) RaiseComm(kCommPortOpen);
  if (port < 1) RaiseComm(kCommPortInvalid);
  port_ = port;
}

void PosixSerialPort::SetSettings(std::string_view settings) {
  // Parses into a copy, so a refused text raises before `settings_` is touched.
  CommSettings parsed = settings_;
  if (!ParseCommSettings(settings, parsed)) RaiseComm(kCommInvalidPropertyValue);
  CommSettings old = settings_;
  settings_ = parsed;
  // While the port is closed the new settings are only stored; Open applies them.
  if (fd_ < 0) return;
  try {
    ApplySettings();
  } catch (...) {
    // Restores the old settings when the device refuses the new ones, so Settings keeps reporting
    // what the device runs. Example: 12345 on an open port raises 8015 and Settings stays
    // "19200,n,8,1".
    settings_ = old;
    throw;
  }
}

void PosixSerialPort::SetDTREnable(bool on) {
  // The flag is kept even while closed, so that Open can apply it.
  dtr_ = on;
  if (fd_ >= 0) SwitchLine(TIOCM_DTR, on);
}

void PosixSerialPort::SetRTSEnable(bool on) {
  rts_ = on;
  if (fd_ >= 0) SwitchLine(TIOCM_RTS, on);
}

void PosixSerialPort::SetPortOpen(bool open) {
  if (open) {
    if (fd_ >= 0) RaiseComm(kCommPortAlreadyOpen);
    Open();
  } else {
    if (fd_ < 0) RaiseComm(kCommNoOpen);
    Close();
  }
}

void PosixSerialPort::Open() {
  std::string device = SerialDevicePath(port_, ini_file_);
  // O_NONBLOCK lets reads and writes return at once, and O_NOCTTY keeps the device from becoming
  // this process's controlling terminal. O_CLOEXEC keeps the descriptor out of programs this
  // process starts.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    // EBUSY means another open holds the terminal exclusively, so it maps to 8005. Any other error
    // means no usable device, which maps to 8002 with the system text.
    if (error == EBUSY) RaiseComm(kCommPortAlreadyOpen, device);
    RaiseComm(kCommPortInvalid, device + ": " + std::strerror(error));
  }
  // A non-blocking exclusive flock refuses the device when another open, in this or another
  // process, holds it. The descriptor is closed before raising, so nothing is left open.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    RaiseComm(kCommPortAlreadyOpen, device);
  }
  // `fd_` is set before ApplySettings because ApplySettings works on it. On failure Close resets
  // it, so the port stays closed.
  fd_ = fd;
  device_ = device;
  try {
    ApplySettings();
  } catch (...) {
    Close();
    throw;
  }
  ::ioctl(fd_, TIOCEXCL);
  ::tcflush(fd_, TCIOFLUSH);
  // The lines are switched after the flush and apply the DTR and RTS values stored while the port
  // was closed.
  SwitchLine(TIOCM_DTR, dtr_);
  SwitchLine(TIOCM_RTS, rts_);
}

void PosixSerialPort::Close() {
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // also releases the flock
  fd_ = -1;
  device_.clear();
  // Bytes not taken before the close are lost.
  received_.clear();
}

void PosixSerialPort::ApplySettings() {
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) RaiseComm(kCommSetCommStateFailed, std::strerror(errno));
  speed_t speed = SpeedFor(settings_.baud);
  if (speed == B0) RaiseComm(kCommSetCommStateFailed, "Baudrate");
  ::cfmakeraw(&tio);
  // CLOCAL makes the device ignore modem control lines, and CREAD enables the receiver.
  tio.c_cflag |= CLOCAL | CREAD;
  // Clears every size, parity, stop and flow-control bit first, so a change from 7,E,2 to 8,N,1
  // leaves none of the old bits behind.
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CMSPAR | CRTSCTS);
  // Four data bits are a valid MSComm setting that no termios device offers.
  if (settings_.data_bits < 5) RaiseComm(kCommSetCommStateFailed, "Datenbits");
  static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  // Here data_bits is 5 to 8, so the index runs from 0 to 3. For example, 7 picks CS7.
  tio.c_cflag |= kSizes[settings_.data_bits - 5];
  switch (settings_.parity) {
    case 'E':
      tio.c_cflag |= PARENB;
      break;
    case 'O':
      tio.c_cflag |= PARENB | PARODD;
      break;
    case 'M':
      // CMSPAR makes the parity bit fixed: with PARODD it is always 1 (mark), and without it
      // always 0 (space).
      tio.c_cflag |= PARENB | PARODD | CMSPAR;
      break;
    case 'S':
      tio.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }
  // Both 1.5 and 2 stop bits map to CSTOPB, because termios has no setting for one and a half stop
  // bits.
  if (settings_.stop_tenths > 10) tio.c_cflag |= CSTOPB;
  // With VMIN and VTIME at 0 a read returns at once with whatever is there, which Drain relies on.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
    RaiseComm(kCommSetCommStateFailed, std::strerror(errno));
  }
}

void PosixSerialPort::SwitchLine(int line, bool on) {
  // TIOCMBIS sets and TIOCMBIC clears the bits given in `line`. Errors that mean the device has no
  // modem lines are ignored.
  if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) != 0 && !NoModemLines(errno)) {
    RaiseComm(kCommReadError, std::strerror(errno));
  }
}

void PosixSerialPort::RequireOpen() const {
  if (fd_ < 0) RaiseComm(kCommPortNotOpen);
}

void PosixSerialPort::Drain() {
  char buffer[4096];
  while (true) {
    // Reads in chunks of up to 4096 bytes until the device has nothing more, appending each chunk.
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      received_.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: nothing more waits. EIO: the far end of a pseudo-terminal is closed, which for
    // the line means silence, as a cable without a device.
    if (n < 0 && errno != EAGAIN && errno != EIO) RaiseComm(kCommReadError, std::strerror(errno));
    return;
  }
}

int32_t PosixSerialPort::InBufferCount() {
  RequireOpen();
  Drain();
  return static_cast<int32_t>(received_.size());
}

void PosixSerialPort::SetInBufferCount(int32_t count) {
  RequireOpen();
  // Only 0 is accepted, because the count can only be cleared.
  if (count != 0) RaiseComm(kCommInvalidPropertyValue);
  ::tcflush(fd_, TCIFLUSH);
  // Both the kernel's input queue and `received_` are emptied, so discarded bytes come back
  // neither from the device nor from the buffer.
  received_.clear();
}

int32_t PosixSerialPort::OutBufferCount() {
  RequireOpen();
  int pending = 0;
  // A device that cannot report its output queue counts as 0 pending bytes, not as an error.
  if (::ioctl(fd_, TIOCOUTQ, &pending) != 0) return 0;
  return pending;
}

void PosixSerialPort::SetOutBufferCount(int32_t count) {
  RequireOpen();
  if (count != 0) RaiseComm(kCommInvalidPropertyValue);
  ::tcflush(fd_, TCOFLUSH);
}

std::string PosixSerialPort::Input() {
  RequireOpen();
  Drain();
  std::string taken;
  // When InputLen is 0 or no more bytes are waiting than it allows, the swap takes everything and
  // leaves `received_` empty. Example: with 8 bytes waiting and InputLen 3, "abc" is returned and
  // 5 bytes remain.
  if (input_len_ == 0 || received_.size() <= static_cast<size_t>(input_len_)) {
    taken.swap(received_);
  } else {
    taken = received_.substr(0, static_cast<size_t>(input_len_));
    received_.erase(0, static_cast<size_t>(input_len_));
  }
  return taken;
}

void PosixSerialPort::Output(std::string_view text) {
  RequireOpen();
  while (!text.empty()) {
    // A write may take only part of the text; the loop drops what was written and retries the
    // rest.
    ssize_t n = ::write(fd_, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The device queue is full: wait until it takes more, as a full output buffer does.
      pollfd p{fd_, POLLOUT, 0};
      // A result of 0 means a full second passed without room, which raises 8020. A poll error of
      // -1 just loops to try the write again.
      if (::poll(&p, 1, 1000) == 0) RaiseComm(kCommReadError, "Sendepuffer voll");
      continue;
    }
    RaiseComm(kCommReadError, std::strerror(errno));
  }
}

bool PosixSerialPort::CDHolding() { return LineHeld(TIOCM_CAR); }

bool PosixSerialPort::CTSHolding() { return LineHeld(TIOCM_CTS); }

bool PosixSerialPort::LineHeld(int line) {
  RequireOpen();
  int lines = 0;
  // If TIOCMGET fails, the line reads as not held.
  if (::ioctl(fd_, TIOCMGET, &lines) != 0) return false;
  return (lines & line) != 0;
}

bool PosixSerialPort::WaitForInput(int32_t milliseconds) {
  RequireOpen();
  Drain();
  if (!received_.empty()) return true;
  pollfd p{fd_, POLLIN, 0};
  // A negative wait becomes 0, which is a plain check that does not block.
  int ready = ::poll(&p, 1, milliseconds < 0 ? 0 : milliseconds);
  // Poll reports ready both for waiting data and for a hang-up, and Drain handles both.
  if (ready > 0) Drain();
  if (!received_.empty()) return true;
  // A closed far end of a pseudo-terminal reports a hang-up at once: wait out the step so
  // that a wait loop does not spin.
  if (ready > 0 && milliseconds > 0) ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
  return false;
}

}  // namespace platform::serial
