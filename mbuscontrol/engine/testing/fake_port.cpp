// The fake serial port of the layer-1 tests.
#include "mbuscontrol/engine/testing/fake_port.h"

#include <algorithm>
#include <atomic>

namespace mbus::testing {

namespace {
// The enum value indexes the six-entry inputs_ and outputs_ arrays of FakeLine.
int Index(MBPortLine line) { return static_cast<int>(line); }
}  // namespace

// The port handed to a layer: every call goes to the shared FakeLine.
class FakePort : public MBPort {
 public:
  explicit FakePort(std::shared_ptr<FakeLine> line) : line_(std::move(line)) {}
  int Open(const std::string& device) override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    // An injected error is returned without opening the port or recording the device.
    if (line_->openError_ != 0) return line_->openError_;
    line_->device_ = device;
    open_ = true;
    return 0;
  }
  // open_ is atomic because IsOpen reads it without taking the line's mutex.
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Configure(const MBLineSettings& settings) override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    // The settings are recorded even when the configure is set to fail.
    line_->configurations_.push_back(settings);
    return !line_->configureFails_;
  }
  int Write(const unsigned char* bytes, int n, int /*timeoutMs*/) override {
    Bytes written(bytes, bytes + n);
    std::function<void(FakeLine&, const Bytes&)> responder;
    {
      std::lock_guard<std::mutex> lock(line_->mutex_);
      line_->writes_.push_back(written);
      // The RTS output is captured with each write, so a test can check how RTS was set while a
      // request was sent.
      line_->rtsAtWrites_.push_back(line_->outputs_[Index(MBPortLine::kRTS)]);
      // The responder is copied under the lock and called after it is released: it usually calls
      // Deliver, which locks the same non-recursive mutex.
      responder = line_->responder_;
    }
    if (responder) responder(*line_, written);
    // The whole count is always reported as written; the timeout is ignored.
    return n;
  }
  bool Drain(int /*timeoutMs*/) override { return true; }
  int BytesWaiting() override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    // Arrivals that are due are moved into the input first, so the count grows as delayed bytes
    // fall due.
    line_->Arrive();
    return static_cast<int>(line_->input_.size());
  }
  int Read(unsigned char* buffer, int max) override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    line_->Arrive();
    // At most `max` bytes are copied; the rest stay queued for the next Read.
    const int n = std::min(max, static_cast<int>(line_->input_.size()));
    std::copy(line_->input_.begin(), line_->input_.begin() + n, buffer);
    line_->input_.erase(line_->input_.begin(), line_->input_.begin() + n);
    return n;
  }
  void PurgeInput() override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    // Only bytes already due are dropped; later arrivals still come in after the purge.
    line_->Arrive();
    line_->input_.clear();
  }
  uint32_t TakeErrors() override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    line_->Arrive();
    // The error bits of every arrival due so far are returned together and cleared, so each one is
    // reported once.
    const uint32_t errors = line_->errors_;
    line_->errors_ = 0;
    return errors;
  }
  void SetLine(MBPortLine line, bool on) override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    line_->outputs_[Index(line)] = on;
  }
  bool LineState(MBPortLine line) override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    // Input lines come only from SetInputLine; outputs set through SetLine are kept apart and
    // never read back here.
    return line_->inputs_[Index(line)];
  }
  void SetBreak(bool on) override {
    std::lock_guard<std::mutex> lock(line_->mutex_);
    line_->break_ = on;
  }

 private:
  std::shared_ptr<FakeLine> line_;
  std::atomic<bool> open_{false};
};

void FakeLine::SetResponder(std::function<void(FakeLine&, const Bytes&)> responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  responder_ = std::move(responder);
}
void FakeLine::Deliver(const Bytes& bytes, int delayMs, uint32_t errors) {
  std::lock_guard<std::mutex> lock(mutex_);
  scheduled_.push_back(
      {std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), bytes, errors});
  Arrive();
}
void FakeLine::Arrive() {
  const auto now = std::chrono::steady_clock::now();
  // Only the front is checked, so arrivals fall due in the order they were delivered: Deliver(A,
  // 50) then Deliver(B, 0) holds B back until A is due.
  while (!scheduled_.empty() && scheduled_.front().due <= now) {
    input_.insert(input_.end(), scheduled_.front().bytes.begin(), scheduled_.front().bytes.end());
    errors_ |= scheduled_.front().errors;
    scheduled_.erase(scheduled_.begin());
  }
}
void FakeLine::SetInputLine(MBPortLine line, bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  inputs_[Index(line)] = on;
}
void FakeLine::SetOpenError(int error) {
  std::lock_guard<std::mutex> lock(mutex_);
  openError_ = error;
}
void FakeLine::SetConfigureFails(bool fails) {
  std::lock_guard<std::mutex> lock(mutex_);
  configureFails_ = fails;
}
std::vector<Bytes> FakeLine::Writes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}
std::vector<MBLineSettings> FakeLine::Configurations() {
  std::lock_guard<std::mutex> lock(mutex_);
  return configurations_;
}
bool FakeLine::OutputLine(MBPortLine line) {
  std::lock_guard<std::mutex> lock(mutex_);
  return outputs_[Index(line)];
}
bool FakeLine::BreakOn() {
  std::lock_guard<std::mutex> lock(mutex_);
  return break_;
}
std::vector<bool> FakeLine::RtsAtWrites() {
  std::lock_guard<std::mutex> lock(mutex_);
  return rtsAtWrites_;
}
std::string FakeLine::OpenedDevice() {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_;
}

FakePortInstaller::FakePortInstaller(std::shared_ptr<FakeLine> line) {
  // The factory captures the shared line, so every port it makes talks to the same FakeLine.
  SetMBPortFactory([line] { return std::make_unique<FakePort>(line); });
}
FakePortInstaller::~FakePortInstaller() { SetMBPortFactory(nullptr); }

}  // namespace mbus::testing
