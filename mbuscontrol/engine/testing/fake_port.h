// A serial port without a device for tests of layer 1: records what is written and the line
// controls, answers through a callback, and reports injected UART errors and input-line states.
#ifndef MBUSCONTROL_ENGINE_TESTING_FAKE_PORT_H_
#define MBUSCONTROL_ENGINE_TESTING_FAKE_PORT_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "mbuscontrol/engine/mb_port.h"

namespace mbus::testing {

using Bytes = std::vector<unsigned char>;

// The far end of a fake port; the test holds it, the port shares it. All members lock.
class FakeLine {
 public:
  // Called with each write; may queue an answer with Deliver.
  void SetResponder(std::function<void(FakeLine&, const Bytes&)> responder);
  // Queues bytes that arrive delayMs from now (an answer follows the request's echo), with the
  // UART errors (kPortError... bits) their reception causes.
  void Deliver(const Bytes& bytes, int delayMs = 0, uint32_t errors = 0);
  void SetInputLine(MBPortLine line, bool on);
  void SetOpenError(int error);
  void SetConfigureFails(bool fails);

  std::vector<Bytes> Writes();
  std::vector<MBLineSettings> Configurations();
  bool OutputLine(MBPortLine line);
  bool BreakOn();
  // RTS state seen at each write.
  std::vector<bool> RtsAtWrites();
  std::string OpenedDevice();

 private:
  friend class FakePort;
  std::mutex mutex_;
  std::function<void(FakeLine&, const Bytes&)> responder_;
  // Moves the bytes whose time has come into input_; called with mutex_ held.
  void Arrive();
  Bytes input_;
  struct Arrival {
    std::chrono::steady_clock::time_point due;
    Bytes bytes;
    uint32_t errors;
  };
  std::vector<Arrival> scheduled_;
  uint32_t errors_ = 0;
  bool inputs_[6] = {};
  bool outputs_[6] = {};
  bool break_ = false;
  int openError_ = 0;
  bool configureFails_ = false;
  std::vector<Bytes> writes_;
  std::vector<bool> rtsAtWrites_;
  std::vector<MBLineSettings> configurations_;
  std::string device_;
};

// Installs a port factory whose ports all use `line`, and removes it again when destroyed.
class FakePortInstaller {
 public:
  explicit FakePortInstaller(std::shared_ptr<FakeLine> line);
  ~FakePortInstaller();
};

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_FAKE_PORT_H_
