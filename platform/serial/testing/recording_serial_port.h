#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial/comm_settings.h"
#include "platform/serial/serial_port.h"

namespace platform::serial::testing {

// A serial port without a device, for tests of line timing: it records every switch of DTR
// and RTS and every Output with the time it happened, drains written bytes at the baud rate
// of its settings (OutBufferCount falls as a real line would send them), and hands out bytes
// that the test queued with Feed. The clock is steady_clock unless the test gives its own.
class RecordingSerialPort : public SerialPort {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // One recorded event: a line switch ("RTS", "DTR" with `on`) or a send ("Output", `text`).
  struct Event {
    std::chrono::steady_clock::time_point at;
    std::string what;
    bool on = false;
    std::string text;
  };

  explicit RecordingSerialPort(Clock clock = nullptr);

  // Bytes that Input hands out from now on.
  void Feed(const std::string& bytes) { received_ += bytes; }
  // The carrier line as CDHolding reports it.
  void SetCarrier(bool held) { carrier_ = held; }
  // The clear-to-send line as CTSHolding reports it.
  void SetClearToSend(bool held) { clear_to_send_ = held; }
  // Makes every later member that needs an open port fail as a vanished device would.
  void FailFromNowOn() { failing_ = true; }

  const std::vector<Event>& events() const { return events_; }
  // Everything written with Output, in order.
  std::string written() const;

  void SetCommPort(int16_t port) override { port_ = port; }
  int16_t CommPort() const override { return port_; }
  void SetSettings(std::string_view settings) override;
  std::string Settings() const override { return FormatCommSettings(settings_); }
  void SetInBufferSize(int32_t size) override { in_size_ = size; }
  int32_t InBufferSize() const override { return in_size_; }
  void SetOutBufferSize(int32_t size) override { out_size_ = size; }
  int32_t OutBufferSize() const override { return out_size_; }
  void SetDTREnable(bool on) override;
  bool DTREnable() const override { return dtr_; }
  void SetRTSEnable(bool on) override;
  bool RTSEnable() const override { return rts_; }
  void SetPortOpen(bool open) override;
  bool PortOpen() const override { return open_; }
  int32_t InBufferCount() override;
  void SetInBufferCount(int32_t count) override;
  int32_t OutBufferCount() override;
  void SetOutBufferCount(int32_t count) override;
  void SetInputLen(int32_t length) override { input_len_ = length; }
  int32_t InputLen() const override { return input_len_; }
  std::string Input() override;
  void Output(std::string_view text) override;
  bool CDHolding() override;
  bool CTSHolding() override;
  bool WaitForInput(int32_t milliseconds) override;

 private:
  void Check();
  std::chrono::steady_clock::time_point Now() const { return clock_(); }

  Clock clock_;
  int16_t port_ = 1;
  CommSettings settings_;
  int32_t in_size_ = 1024;
  int32_t out_size_ = 512;
  int32_t input_len_ = 0;
  bool dtr_ = false;
  bool rts_ = false;
  bool open_ = false;
  bool carrier_ = false;
  bool clear_to_send_ = false;
  bool failing_ = false;
  std::string received_;
  // When the last queued byte has left the line.
  std::chrono::steady_clock::time_point sent_until_{};
  std::chrono::duration<double> per_byte_{};
  std::vector<Event> events_;
};

}  // namespace platform::serial::testing
