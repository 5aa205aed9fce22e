#pragma once

#include <string>

#include "platform/serial/comm_settings.h"
#include "platform/serial/serial_port.h"

namespace platform::serial {

// The serial-port control on a Linux terminal device (termios). The port number is mapped to
// a device by SerialDevicePath with the INI file given here. The open is exclusive (flock and
// TIOCEXCL), so a second open of the same device, from this or another process, fails with
// 8005. Devices without modem lines (pseudo-terminals, many USB adapters) take DTR and RTS
// switches as no-ops and report the carrier as not held.
class PosixSerialPort : public SerialPort {
 public:
  explicit PosixSerialPort(std::string ini_file);
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  void SetCommPort(int16_t port) override;
  int16_t CommPort() const override { return port_; }
  void SetSettings(std::string_view settings) override;
  std::string Settings() const override { return FormatCommSettings(settings_); }
  void SetInBufferSize(int32_t size) override { in_buffer_size_ = size; }
  int32_t InBufferSize() const override { return in_buffer_size_; }
  void SetOutBufferSize(int32_t size) override { out_buffer_size_ = size; }
  int32_t OutBufferSize() const override { return out_buffer_size_; }
  void SetDTREnable(bool on) override;
  bool DTREnable() const override { return dtr_; }
  void SetRTSEnable(bool on) override;
  bool RTSEnable() const override { return rts_; }
  void SetPortOpen(bool open) override;
  bool PortOpen() const override { return fd_ >= 0; }
  int32_t InBufferCount() override;
  void SetInBufferCount(int32_t count) override;
  int32_t OutBufferCount() override;
  void SetOutBufferCount(int32_t count) override;
  void SetInputLen(int32_t length) override { input_len_ = length < 0 ? 0 : length; }
  int32_t InputLen() const override { return input_len_; }
  std::string Input() override;
  void Output(std::string_view text) override;
  bool CDHolding() override;
  bool CTSHolding() override;
  bool WaitForInput(int32_t milliseconds) override;

  // The device file of the open port (empty while closed).
  const std::string& DevicePath() const { return device_; }

 private:
  void Open();
  void Close();
  void ApplySettings();
  void SwitchLine(int line, bool on);
  // Whether modem line `line` (a TIOCM_ bit) is held; false when the device cannot tell.
  bool LineHeld(int line);
  void RequireOpen() const;
  // Moves what the device holds into `received_`.
  void Drain();

  std::string ini_file_;
  int16_t port_ = 1;
  CommSettings settings_;
  int32_t in_buffer_size_ = 1024;
  int32_t out_buffer_size_ = 512;
  bool dtr_ = false;
  bool rts_ = false;
  int32_t input_len_ = 0;
  int fd_ = -1;
  std::string device_;
  std::string received_;
};

}  // namespace platform::serial
