// The serial device under layer 1: what MBLayer1 needs of a port, behind one interface so that
// tests can inject UART errors, modem-line states and timing without a device.
#ifndef MBUSCONTROL_ENGINE_MB_PORT_H_
#define MBUSCONTROL_ENGINE_MB_PORT_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace mbus {

// UART error bits reported by MBPort::TakeErrors (the values the serial layer's error rule
// distinguishes: parity alone, framing alone, anything else).
constexpr uint32_t kPortErrorOverrun = 0x0002;
constexpr uint32_t kPortErrorParity = 0x0004;
constexpr uint32_t kPortErrorFrame = 0x0008;
constexpr uint32_t kPortErrorBreak = 0x0010;

// Line settings of a port. `baud` is the rate the UART is programmed with (any positive rate);
// `stopBits` 1 or 2; `parity` 0 none, 1 even, 2 odd.
struct MBLineSettings {
  int32_t baud = 2400;
  int dataBits = 8;
  int stopBits = 1;
  int parity = 1;
};

// Modem lines: DTR and RTS are outputs, the other four inputs.
enum class MBPortLine { kDTR, kRTS, kCTS, kDSR, kRI, kDCD };

// One open serial device. Calls come from one thread at a time (the layer's caller or one of
// its worker threads, handed over by the layer's active flags).
class MBPort {
 public:
  virtual ~MBPort() = default;
  // Opens the device exclusively. 0 on success, else the errno (EBUSY when it is in use).
  virtual int Open(const std::string& device) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Programs the line; false when the device refuses.
  virtual bool Configure(const MBLineSettings& settings) = 0;
  // Writes n bytes, giving up after timeoutMs; returns the bytes written.
  virtual int Write(const unsigned char* bytes, int n, int timeoutMs) = 0;
  // Waits until the output has left the device, at most timeoutMs; false on time-out.
  virtual bool Drain(int timeoutMs) = 0;
  // Bytes received and not yet read.
  virtual int BytesWaiting() = 0;
  // Reads what is waiting, at most max bytes, without blocking; -1 on a failed read.
  virtual int Read(unsigned char* buffer, int max) = 0;
  // Discards what is waiting.
  virtual void PurgeInput() = 0;
  // The UART errors since the last call (kPortError... bits), and clears them.
  virtual uint32_t TakeErrors() = 0;
  // Raises or drops an output line (DTR, RTS).
  virtual void SetLine(MBPortLine line, bool on) = 0;
  // The state of an input line (CTS, DSR, RI, DCD); false when the device has none.
  virtual bool LineState(MBPortLine line) = 0;
  // Sets or clears a break on the line.
  virtual void SetBreak(bool on) = 0;
};

// Makes the ports of new layers. By default a termios port on a Linux terminal device.
using MBPortFactory = std::function<std::unique_ptr<MBPort>()>;

// Replaces the factory (tests); an empty function restores the default.
void SetMBPortFactory(MBPortFactory factory);
std::unique_ptr<MBPort> MakeMBPort();

// Setting naming the INI file that maps port numbers to devices (section "Serial", key
// "COM<n>"); unset, ports map to /dev/ttyS<n-1>.
constexpr const char* kMBusSerialIniSetting = "ORVO_MBUS_SERIAL_INI";

// The device file of port number `port` by that setting.
std::string MBusPortDevice(int port);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_PORT_H_
