#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::serial {

// The MSComm error numbers that the serial layer raises as platform::vb::VbError.
enum CommError : int32_t {
  kCommInvalidPropertyValue = 380,  // a settings text the control cannot read
  kCommPortOpen = 8000,             // the operation is not allowed while the port is open
  kCommPortInvalid = 8002,          // no device for that port number
  kCommPortAlreadyOpen = 8005,      // the device is held by another open
  kCommNoOpen = 8012,               // closing a port that is not open
  kCommSetCommStateFailed = 8015,   // the device refuses the settings
  kCommPortNotOpen = 8018,          // the operation needs an open port
  kCommReadError = 8020,            // reading or writing the device failed
};

// The serial-port control of the program (MSComm): one port, selected by number, opened and
// closed through PortOpen, with the members the links use under their MSComm names. Texts are
// bytes as they pass the line (Windows-1252 in this system), never converted.
//
// Waiting is the caller's: the control never blocks except in WaitForInput, which a wait loop
// calls for at most its sleep step so that it does not spin. Errors are raised as VbError with
// the numbers of CommError.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // The port number (1 for COM1); changing it while the port is open raises 8000.
  virtual void SetCommPort(int16_t port) = 0;
  virtual int16_t CommPort() const = 0;

  // "baud,parity,data bits,stop bits", e.g. "19200,N,8,1"; an unreadable text raises 380 and
  // leaves the old settings. An open port takes new settings at once.
  virtual void SetSettings(std::string_view settings) = 0;
  virtual std::string Settings() const = 0;

  // Buffer sizes as the program sets them; kept as values, the device's own queues serve.
  virtual void SetInBufferSize(int32_t size) = 0;
  virtual int32_t InBufferSize() const = 0;
  virtual void SetOutBufferSize(int32_t size) = 0;
  virtual int32_t OutBufferSize() const = 0;

  // The DTR and RTS lines; set before the open they are applied by the open.
  virtual void SetDTREnable(bool on) = 0;
  virtual bool DTREnable() const = 0;
  virtual void SetRTSEnable(bool on) = 0;
  virtual bool RTSEnable() const = 0;

  // Opens (true) or closes (false) the port. Closing a closed port raises 8012.
  virtual void SetPortOpen(bool open) = 0;
  virtual bool PortOpen() const = 0;

  // Bytes received and not yet taken; setting 0 discards them.
  virtual int32_t InBufferCount() = 0;
  virtual void SetInBufferCount(int32_t count) = 0;
  // Bytes written and not yet sent; setting 0 discards them.
  virtual int32_t OutBufferCount() = 0;
  virtual void SetOutBufferCount(int32_t count) = 0;

  // How many bytes Input takes at most; 0 takes everything received.
  virtual void SetInputLen(int32_t length) = 0;
  virtual int32_t InputLen() const = 0;

  // Takes the received bytes (at most InputLen); empty when none are waiting.
  virtual std::string Input() = 0;
  // Queues `text` for sending.
  virtual void Output(std::string_view text) = 0;

  // Whether the carrier-detect line is held; false where the device has no modem lines.
  virtual bool CDHolding() = 0;
  // Whether the clear-to-send line is held; false where the device has no modem lines.
  virtual bool CTSHolding() = 0;

  // Blocks until bytes are waiting or `milliseconds` have passed; true when bytes wait.
  virtual bool WaitForInput(int32_t milliseconds) = 0;
};

}  // namespace platform::serial
