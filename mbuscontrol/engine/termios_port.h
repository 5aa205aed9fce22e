// The serial port of layer 1 on a Linux terminal device.
#ifndef MBUSCONTROL_ENGINE_TERMIOS_PORT_H_
#define MBUSCONTROL_ENGINE_TERMIOS_PORT_H_

#include "mbuscontrol/engine/mb_port.h"

namespace mbus {

// An MBPort on a terminal device (termios2, so that any baud rate can be programmed). The open
// is exclusive (TIOCEXCL and flock): a device in use fails with EBUSY. UART errors come from the
// driver's interrupt counters (TIOCGICOUNT) as differences since the last call; devices without
// them (pseudo-terminals) report none. Devices without modem lines report them off.
class TermiosPort : public MBPort {
 public:
  TermiosPort() = default;
  ~TermiosPort() override;
  TermiosPort(const TermiosPort&) = delete;
  TermiosPort& operator=(const TermiosPort&) = delete;

  int Open(const std::string& device) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool Configure(const MBLineSettings& settings) override;
  int Write(const unsigned char* bytes, int n, int timeoutMs) override;
  bool Drain(int timeoutMs) override;
  int BytesWaiting() override;
  int Read(unsigned char* buffer, int max) override;
  void PurgeInput() override;
  uint32_t TakeErrors() override;
  void SetLine(MBPortLine line, bool on) override;
  bool LineState(MBPortLine line) override;
  void SetBreak(bool on) override;

 private:
  // Reads the interrupt counters into the last-seen values; false when the device has none.
  bool ReadCounters(int& parity, int& frame, int& overrun, int& brk);

  int fd_ = -1;
  int lastParity_ = 0;
  int lastFrame_ = 0;
  int lastOverrun_ = 0;
  int lastBreak_ = 0;
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_TERMIOS_PORT_H_
