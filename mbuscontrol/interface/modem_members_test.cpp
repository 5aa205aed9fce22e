// The modem members against lines that only record what arrives: the ranges of the modem
// properties, the dial and command bytes with the port each goes out on, the port settings a
// call sets up, the log texts, the status rules and APPDelay. The call through a modem to a
// meter is modem_road_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/engine/testing/peer_ports.h"
#include "mbuscontrol/interface/testing/control_session.h"
#include "mbuscontrol/interface/testing/member_puts.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::automation::Object;
using testing::WaitFor;

// A line that answers nothing and keeps every byte it is sent.
class RecordingLine : public peers::PeerDevice {
 public:
  void Receive(std::string_view bytes, peers::PeerClock::time_point, peers::Sink&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_ += bytes;
  }
  std::string Heard() {
    std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
  }

 private:
  std::mutex mutex_;
  std::string heard_;
};

MBChannel& Channel() { return *MBusChannelObjects[MBusCurrentChannel]; }

MBPortSettings Current() {
  MBusLockGuard lock(MBusLockLayer);
  return Channel().currentSettings;
}

MBPortSettings Saved() {
  MBusLockGuard lock(MBusLockLayer);
  return Channel().savedSettings;
}

void SetModemStatus(int32_t status) {
  MBusLockGuard lock(MBusLockLayer);
  Channel().layer->modemStatus = status;
}

std::string NewestLogCommand() {
  MBusLockGuard lock(MBusLockLog);
  return Channel().log.empty() ? "" : Channel().log.back()->command;
}

int32_t NewestLogResult() {
  MBusLockGuard lock(MBusLockLog);
  return Channel().log.empty() ? -99 : Channel().log.back()->result;
}

// The channel's own line on COM1 (2400 baud, even parity) and a modem line on COM2, each
// recording what arrives.
class ModemMembersTest : public ::testing::Test {
 protected:
  ModemMembersTest()
      : own_(std::make_shared<RecordingLine>()),
        modem_(std::make_shared<RecordingLine>()),
        ports_({own_, modem_}) {}

  // A new control whose channel 0 has its own port open.
  Object OpenControl() {
    Object control = testing::NewControl();
    control.Put("LOGMaxEntries", 50);
    control.Call("APPInitCom", {1, 2400});
    EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 0);
    return control;
  }

  std::shared_ptr<RecordingLine> own_;
  std::shared_ptr<RecordingLine> modem_;
  testing::PeerPorts ports_;
};

TEST_F(ModemMembersTest, PutsStoreTheDefaultOutsideTheirRange) {
  Object control = OpenControl();
  testing::ExpectPuts(control, {
                                   {"TELAdditionalTelegramTimeout", 6000, 4000000, 4000000},
                                   {"TELAdditionalTelegramTimeout", 4000000, 4000001, 6000},
                                   {"TELAdditionalTelegramTimeout", 6000, 0, 0},
                                   {"TELAdditionalTimeoutByte", 5000, 100000, 100000},
                                   {"TELAdditionalTimeoutByte", 100000, -1, 5000},
                                   {"TELConnectTimeout", 60, 5, 5},
                                   {"TELConnectTimeout", 5, 4, 60},
                                   {"TELConnectTimeout", 60, 600, 600},
                                   {"TELConnectTimeout", 600, 700, 60},
                                   {"TELToneOrPulseDial", 1, 0, 0},
                                   {"TELToneOrPulseDial", 0, 2, 1},
                                   {"TELMode", 1, 0, 0},
                                   {"TELMode", 0, 2, 1},
                                   {"TELCommandNewLineCharacter", 0, 3, 3},
                                   {"TELCommandNewLineCharacter", 3, 4, 3},
                                   {"TELCommandNewLineCharacter", 3, -1, 3},
                                   {"TELCommandNewLineCharacter", 3, 2, 2},
                               });
  // The layer object that the senders and the listen thread read holds the same values.
  control.Put("TELAdditionalTelegramTimeout", 700);
  control.Put("TELToneOrPulseDial", 0);
  control.Put("TELMode", 0);
  MBusLockGuard lock(MBusLockLayer);
  const MBLayer7& layer = *Channel().layer;
  EXPECT_EQ(layer.additionalTelegramTimeout, 700);
  EXPECT_EQ(layer.additionalTimeoutByte, 5000);
  EXPECT_EQ(layer.connectTimeout, 60);
  EXPECT_EQ(layer.toneOrPulseDial, 0);
  EXPECT_EQ(layer.modemMode, 0);
}

// The first character of the number picks the dialling method and whether the port changes;
// the line end follows TELCommandNewLineCharacter. Each call is left in its connect wait (no
// carrier comes) and ended by the next control's reset.
TEST_F(ModemMembersTest, MakeCallDialsOnThePortItsNumberChooses) {
  struct Case {
    std::string number;
    int32_t toneDial;
    int32_t newLine;
    std::string bytes;      // what the modem line (or the own line) hears
    bool ownPort;           // the port stays COM1
    std::string logNumber;  // the number as dialled
  };
  const std::string longNumber(120, '7');
  const Case cases[] = {
      {"0123", 1, 0, "ATDT0123\r\n", false, "0123"},
      {"0123", 0, 1, "ATDP0123\r", false, "0123"},
      {"P0123", 1, 0, "ATDP0123\r\n", false, "0123"},
      {"t55", 0, 2, "ATDT55\n", false, "55"},
      {"U0123", 0, 0, "ATDT0123\r\n", true, "0123"},
      {"q55", 1, 3, "ATDP55\n\r", true, "55"},
      {"V55", 0, 0, "ATDP55\r\n", true, "55"},
      {"v55", 1, 0, "ATDT55\r\n", true, "55"},
      {longNumber, 1, 0, "ATDT" + std::string(99, '7') + "\r\n", false, std::string(99, '7')},
      {"P" + longNumber, 1, 0, "ATDP" + std::string(98, '7') + "\r\n", false, std::string(98, '7')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Object control = OpenControl();
    const std::string ownBefore = own_->Heard();
    const std::string modemBefore = modem_->Heard();
    control.Put("TELToneOrPulseDial", c.toneDial);
    control.Put("TELCommandNewLineCharacter", c.newLine);
    control.Call("TELMakeCall", {2, 9600, c.number});
    RecordingLine& line = c.ownPort ? *own_ : *modem_;
    const std::string before = c.ownPort ? ownBefore : modemBefore;
    ASSERT_TRUE(WaitFor([&] { return line.Heard().size() >= before.size() + c.bytes.size(); }));
    EXPECT_EQ(line.Heard().substr(before.size()), c.bytes);
    EXPECT_EQ(NewestLogCommand(), "31|2|9600|" + c.logNumber);
    EXPECT_EQ(NewestLogResult(), 4);
    EXPECT_EQ(control.Get("TELStatus").LongValue(), 1);
    EXPECT_EQ(control.Get("APPReceiveTest").LongValue(), 255);
    EXPECT_EQ(Current().COMPort, c.ownPort ? 1 : 2);
    EXPECT_EQ(Saved().COMPort, c.ownPort ? -1 : 1);
  }
}

// A call's port: the saved settings are the channel's own; the modem's have the given port and
// baud rate, RTS and DTR set, the time-outs raised, the FIFO on and, in modem mode 1, no parity.
// A port or baud rate out of range leaves that part as it was.
TEST_F(ModemMembersTest, MakeCallSavesThePortAndOpensTheModemSettings) {
  Object control = OpenControl();
  const MBPortSettings own = Current();
  control.Put("TELAdditionalTelegramTimeout", 700);
  control.Put("TELAdditionalTimeoutByte", 300);
  control.Call("TELMakeCall", {2, 19200, "1"});
  ASSERT_TRUE(WaitFor([&] { return modem_->Heard() == "ATDT1\r\n"; }));
  MBPortSettings s = Current();
  EXPECT_EQ(Saved().COMBaudrate, own.COMBaudrate);
  EXPECT_EQ(Saved().COMTimeoutOffset, own.COMTimeoutOffset);
  EXPECT_EQ(s.COMBaudrate, 19200);
  EXPECT_EQ(s.COMRTSOption, 1);
  EXPECT_EQ(s.COMDTROption, 1);
  EXPECT_EQ(s.COMParity, 0);
  EXPECT_EQ(s.COMTimeoutOffset, own.COMTimeoutOffset + 700);
  EXPECT_EQ(s.COMTimeoutByte, own.COMTimeoutByte + 300);
  EXPECT_EQ(s.COMFIFOOn, 1);
  EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 0);
  EXPECT_EQ(control.Get("COMBaudrate").LongValue(), 19200);

  control = OpenControl();
  control.Put("TELMode", 0);
  control.Call("TELMakeCall", {1000, 299, "1"});
  ASSERT_TRUE(WaitFor([&] { return own_->Heard() == "ATDT1\r\n"; }));
  s = Current();
  EXPECT_EQ(s.COMPort, 1);
  EXPECT_EQ(s.COMBaudrate, 2400);
  EXPECT_EQ(s.COMParity, own.COMParity);
  EXPECT_EQ(NewestLogCommand(), "31|1000|299|1");
}

// A dial that got no carrier leaves the modem's port open and the own settings saved; a second
// dial keeps those saved settings, so the hang-up returns to the own port, not the modem's.
TEST_F(ModemMembersTest, ASecondDialKeepsTheOwnPortSaved) {
  Object control = OpenControl();
  const MBPortSettings own = Current();
  control.Call("TELMakeCall", {2, 19200, "1"});
  ASSERT_TRUE(WaitFor([&] { return modem_->Heard() == "ATDT1\r\n"; }));
  control.Call("APPBreak");
  ASSERT_TRUE(WaitFor([&] { return control.Get("TELStatus").LongValue() == 0; }));
  ASSERT_EQ(Current().COMPort, 2);
  control.Call("TELMakeCall", {2, 9600, "2"});
  ASSERT_TRUE(WaitFor([&] { return modem_->Heard() == "ATDT1\r\nATDT2\r\n"; }));
  EXPECT_EQ(Saved().COMPort, 1);
  EXPECT_EQ(Saved().COMBaudrate, own.COMBaudrate);
  EXPECT_EQ(Saved().COMParity, own.COMParity);
}

// TELInit sends its text to the modem port, logs it with result 0, and once the silent modem's
// answer time has passed the own port is back and the modem idle.
TEST_F(ModemMembersTest, InitSendsTheCommandAndTheOwnPortComesBack) {
  Object control = OpenControl();
  control.Put("TELCommandNewLineCharacter", 1);
  const std::string text(600, 'Z');
  control.Call("TELInit", {2, 9600, "AT" + text});
  const std::string sent = "AT" + std::string(498, 'Z') + "\r";
  ASSERT_TRUE(WaitFor([&] { return modem_->Heard().size() >= sent.size(); }));
  EXPECT_EQ(modem_->Heard(), sent);
  const std::string logged = NewestLogCommand();
  EXPECT_EQ(logged.size(), 500u);
  EXPECT_EQ(logged.substr(0, 19), "30|COM2|9600|ATZZZZ");
  EXPECT_EQ(NewestLogResult(), 0);
  ASSERT_TRUE(WaitFor([&] { return control.Get("TELStatus").LongValue() == 0; }));
  EXPECT_EQ(Current().COMPort, 1);
  EXPECT_EQ(Current().COMBaudrate, 2400);
  EXPECT_EQ(Saved().COMPort, -1);
  EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 0);
}

// The command members act only in the modem states that allow them; otherwise nothing is sent
// and nothing logged.
TEST_F(ModemMembersTest, CommandsOutsideTheirModemStatesDoNothing) {
  struct Case {
    int32_t status;
    const char* member;
  };
  const Case cases[] = {
      {4, "TELMakeCall"}, {1, "TELMakeCall"}, {4, "TELInit"},
      {2, "TELInit"},     {1, "TELHangUp"},   {2, "TELHangUp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.status));
    Object control = OpenControl();
    SetModemStatus(c.status);
    const std::string logBefore = NewestLogCommand();
    const std::string heardBefore = own_->Heard() + modem_->Heard();
    if (std::string(c.member) == "TELHangUp") {
      control.Call(c.member);
    } else {
      control.Call(c.member, {2, 9600, "0123"});
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(NewestLogCommand(), logBefore);
    EXPECT_EQ(own_->Heard() + modem_->Heard(), heardBefore);
    EXPECT_EQ(Current().COMPort, 1);
    EXPECT_NE(control.Get("APPReceiveTest").LongValue(), 255);
  }
}

// A hang-up may be given to an idle modem: it sends its whole sequence and logs "32|||".
TEST_F(ModemMembersTest, HangUpOfAnIdleModemSendsTheSequence) {
  Object control = OpenControl();
  control.Put("TELAdditionalTelegramTimeout", 0);
  control.Call("TELHangUp");
  EXPECT_EQ(NewestLogCommand(), "32|||");
  EXPECT_EQ(NewestLogResult(), 0);
  EXPECT_EQ(control.Get("TELStatus").LongValue(), 3);
  ASSERT_TRUE(WaitFor([&] { return control.Get("TELStatus").LongValue() == 0; }));
  EXPECT_EQ(own_->Heard(), "\r\n+++ATH0\r\n");
}

TEST(AppDelayTest, SleepsTheGivenTimeAndNothingBelowZero) {
  Object control = testing::NewControl();
  struct Case {
    int32_t ms;
    std::chrono::milliseconds atLeast, below;
  };
  const Case cases[] = {{250, 250ms, 5s}, {0, 0ms, 1s}, {-1, 0ms, 1s}, {INT32_MIN, 0ms, 1s}};
  for (const Case& c : cases) {
    const auto start = Clock::now();
    control.Call("APPDelay", {c.ms});
    const auto took = Clock::now() - start;
    EXPECT_GE(took, c.atLeast) << c.ms;
    EXPECT_LT(took, c.below) << c.ms;
  }
}

}  // namespace
}  // namespace mbus
