/*
 * Models a port's send timing without a device. sent_until_ marks when the last queued byte will
 * have left the line. Output pushes it forward by per_byte_ for each byte, and OutBufferCount
 * turns the time still left back into a byte count. Line switches and sends append Events stamped
 * by the injected clock. Members that need an open port go through Check, which raises when the
 * port is closed or after FailFromNowOn.
 */
#include "platform/serial/testing/recording_serial_port.h"

#include <cmath>
#include <thread>

#include "platform/vb/error.h"

namespace platform::serial::testing {

RecordingSerialPort::RecordingSerialPort(Clock clock) : clock_(std::move(clock)) {
  // A null clock falls back to the real steady_clock.
  if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
  // Gives per_byte_ a value before any Output can run.
  SetSettings("9600,N,8,1");
}

std::string RecordingSerialPort::written() const {
  std::string all;
  for (const Event& e : events_) all += e.text;
  return all;
}

void RecordingSerialPort::SetSettings(std::string_view settings) {
  if (!ParseCommSettings(settings, settings_)) vb::Raise(kCommInvalidPropertyValue);
  // per_byte_ is bits per character divided by baud, in seconds. With the 10 bits a byte the test
  // counts for 9600,N,8,1, that is about 1.04 ms.
  per_byte_ = std::chrono::duration<double>(BitsPerCharacter(settings_) / settings_.baud);
}

void RecordingSerialPort::SetDTREnable(bool on) {
  dtr_ = on;
  // A switch while the port is closed only changes the flag. Only an open port records it.
  if (open_) events_.push_back({Now(), "DTR", on, {}});
}

void RecordingSerialPort::SetRTSEnable(bool on) {
  rts_ = on;
  if (open_) events_.push_back({Now(), "RTS", on, {}});
}

void RecordingSerialPort::SetPortOpen(bool open) {
  // Opening an open port or closing a closed one raises.
  if (open == open_) vb::Raise(open ? kCommPortAlreadyOpen : kCommNoOpen);
  open_ = open;
  // Opening or closing forgets whatever was still queued on the line.
  sent_until_ = Now();
}

void RecordingSerialPort::Check() {
  if (!open_) vb::Raise(kCommPortNotOpen);
  if (failing_) vb::Raise(kCommReadError);
}

int32_t RecordingSerialPort::InBufferCount() {
  Check();
  return static_cast<int32_t>(received_.size());
}

void RecordingSerialPort::SetInBufferCount(int32_t) {
  Check();
  received_.clear();
}

int32_t RecordingSerialPort::OutBufferCount() {
  Check();
  std::chrono::duration<double> left = sent_until_ - Now();
  if (left.count() <= 0) return 0;
  // Example: 48 bytes at 9600 take 50 ms. After 25 ms, 25 / 1.0417 gives 24 bytes. ceil counts a
  // partly sent byte as still queued.
  return static_cast<int32_t>(std::ceil(left / per_byte_));
}

void RecordingSerialPort::SetOutBufferCount(int32_t) {
  Check();
  sent_until_ = Now();
}

std::string RecordingSerialPort::Input() {
  Check();
  std::string taken;
  // An InputLen of 0 or less, or no more bytes waiting than InputLen, hands out everything.
  // Otherwise Input hands out the first input_len_ bytes and keeps the rest.
  if (input_len_ <= 0 || received_.size() <= static_cast<size_t>(input_len_)) {
    taken.swap(received_);
  } else {
    taken = received_.substr(0, static_cast<size_t>(input_len_));
    received_.erase(0, static_cast<size_t>(input_len_));
  }
  return taken;
}

void RecordingSerialPort::Output(std::string_view text) {
  Check();
  auto now = Now();
  // After an idle line, new bytes start sending now. Behind a busy line, they start where the last
  // queued byte ends.
  if (sent_until_ < now) sent_until_ = now;
  sent_until_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      per_byte_ * static_cast<double>(text.size()));
  // The event is stamped when Output is called, not when the bytes finish sending.
  events_.push_back({now, "Output", false, std::string(text)});
}

bool RecordingSerialPort::CDHolding() {
  Check();
  return carrier_;
}

bool RecordingSerialPort::CTSHolding() {
  Check();
  return clear_to_send_;
}

bool RecordingSerialPort::WaitForInput(int32_t milliseconds) {
  Check();
  // Sleeps the whole timeout when nothing is waiting. Bytes already fed return true at once.
  if (received_.empty() && milliseconds > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  return !received_.empty();
}

}  // namespace platform::serial::testing
