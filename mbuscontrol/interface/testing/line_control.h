// A control object whose channel 0 talks over a pseudo-terminal to an M-Bus line with emulated
// slaves, for the tests of the port and command members.
#ifndef MBUSCONTROL_INTERFACE_TESTING_LINE_CONTROL_H_
#define MBUSCONTROL_INTERFACE_TESTING_LINE_CONTROL_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/answer_window.h"
#include "mbuscontrol/interface/testing/control_session.h"

namespace mbus::testing {

// A fresh control object with its lines, for one test; the lines live as long as it does.
class LineControl {
 public:
  // `lines` pseudo-terminals as COM1, COM2, ...; the control's channel 0 opens COM1 at 9600
  // baud with the wide answer window (answer_window.h), logs its commands and asks each request
  // once.
  explicit LineControl(int lines = 1) : lines_(lines) {
    control_.Put("LOGMaxEntries", 100);
    control_.Put("COMTimeoutOffset", kWideTimeoutOffset);
    control_.Call("APPInitCom", {1, 9600});
    control_.Put("COMRetries", 1);
  }

  platform::automation::Object& Control() { return control_; }
  peers::MBusLine& Line(int i = 0) { return lines_.Line(i); }

  // Reopens the port with the answer window offset `offset`.
  void ReopenWithTimeoutOffset(int32_t offset) {
    control_.Put("COMTimeoutOffset", offset);
    control_.Call("COMOpen");
  }

  // Waits until the line has heard more than `count` frames; false when it did not within
  // `limit`. The channel may end a command before the line's thread has read the frame.
  bool WaitForFramesHeard(std::size_t count,
                          std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return WaitFor([&] { return Line().FramesHeard().size() > count; }, limit);
  }

  // Polls APPReceiveTest until the command is over; its last value.
  int32_t WaitForAnswer(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    int32_t code = 255;
    WaitFor([&] { return (code = control_.Get("APPReceiveTest").LongValue()) != 255; }, limit);
    return code;
  }

  // The command text and result of the channel's newest telegram-log entry.
  std::string NewestLogCommand() const;
  int32_t NewestLogResult() const;

 private:
  ChannelLines lines_;
  platform::automation::Object control_ = NewControl();
};

inline std::string LineControl::NewestLogCommand() const {
  MBusLockGuard lock(MBusLockLog);
  const MBChannel* channel = MBusChannelObjects[MBusCurrentChannel].get();
  return channel->log.empty() ? "" : channel->log.back()->command;
}

inline int32_t LineControl::NewestLogResult() const {
  MBusLockGuard lock(MBusLockLog);
  const MBChannel* channel = MBusChannelObjects[MBusCurrentChannel].get();
  return channel->log.empty() ? -99 : channel->log.back()->result;
}

}  // namespace mbus::testing

#endif  // MBUSCONTROL_INTERFACE_TESTING_LINE_CONTROL_H_
