// A call through a modem as a container makes it: the control's members drive channel 0, which
// has its own M-Bus line on COM2 and a Hayes modem on COM1 with a further M-Bus line behind it
// (modem_call_lines.h).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "mbuscontrol/engine/testing/modem_call_lines.h"
#include "mbuscontrol/interface/testing/control_session.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::automation::Object;
using testing::WaitFor;

std::vector<MBChannelLogEntry> Log() {
  MBusLockGuard lock(MBusLockLog);
  std::vector<MBChannelLogEntry> entries;
  for (const auto& e : MBusChannelObjects[MBusCurrentChannel]->log) entries.push_back(*e);
  return entries;
}

class ModemRoadTest : public ::testing::Test, protected testing::ModemCallLines {
 protected:
  ModemRoadTest() {
    control_.Put("LOGMaxEntries", 100);
    control_.Put("COMRetries", 1);
    control_.Call("APPInitCom", {2, 9600});
    control_.Put("TELConnectTimeout", 5);
    // The answer time a call adds: short, so that the hang-up's CR LF, which no meter answers,
    // does not stretch the test.
    control_.Put("TELAdditionalTelegramTimeout", 500);
  }

  int32_t Status() { return control_.Get("TELStatus").LongValue(); }

  // REQ_UD2 to address 1; the manufacturer of the answer, or "" without one.
  std::string ReadMeter() {
    control_.Call("APPREQUD2", {1});
    int32_t code = 255;
    WaitFor([&] { return (code = control_.Get("APPReceiveTest").LongValue()) != 255; });
    return code == 3 ? control_.Get("APPManufacturerIDAsc").StringValue() : "";
  }

  // Dials and waits for the connection.
  void Connect() {
    control_.Call("TELMakeCall", {1, 9600, "0123"});
    ASSERT_EQ(Status(), 1);
    ASSERT_TRUE(WaitFor([&] { return Status() == 4; }, 20s));
  }

  Object control_ = testing::NewControl();
};

TEST_F(ModemRoadTest, CallReachesTheMeterBehindTheModemAndHangUpRestoresThePort) {
  ASSERT_EQ(ReadMeter(), "EDC");
  Connect();
  EXPECT_EQ(modem_->LastDial(), "ATDT0123");
  EXPECT_EQ(Log().back().command, "31|1|9600|0123");
  EXPECT_EQ(Log().back().result, 0);  // completed when the carrier came
  EXPECT_EQ(control_.Get("COMPort").LongValue(), 1);
  EXPECT_EQ(ReadMeter(), "ACW");
  EXPECT_EQ(own_->FramesHeard().size(), 1u);

  const int commandLines = modem_->CommandLines();
  const int dtrDrops = lines_->DtrDrops();
  const auto start = Clock::now();
  control_.Call("TELHangUp");
  EXPECT_EQ(Status(), 3);
  ASSERT_TRUE(WaitFor([&] { return Status() == 0; }, 20s));
  EXPECT_GE(Clock::now() - start, 2500ms);
  // "ATH0" was taken as a command line: "+++" had brought the modem back to command state.
  EXPECT_EQ(modem_->CommandLines(), commandLines + 1);
  EXPECT_GT(lines_->DtrDrops(), dtrDrops);
  EXPECT_FALSE(modem_->Connected());
  EXPECT_EQ(Log().back().command, "32|||");
  EXPECT_EQ(control_.Get("COMPort").LongValue(), 2);
  EXPECT_EQ(control_.Get("COMIsOpen").LongValue(), 0);
  EXPECT_EQ(ReadMeter(), "EDC");
  EXPECT_EQ(behind_->FramesHeard().size(), 1u);
}

TEST_F(ModemRoadTest, NoCarrierWithinTheTimeOutDropsDtrAndEndsIdle) {
  modem_->SetConfig(Config(peers::DialOutcome::kNoCarrier));
  const int dtrDrops = lines_->DtrDrops();
  const auto start = Clock::now();
  control_.Call("TELMakeCall", {1, 9600, "0123"});
  ASSERT_EQ(Status(), 1);
  ASSERT_TRUE(WaitFor([&] { return Status() != 1; }, 20s));
  EXPECT_GE(Clock::now() - start, 5s);
  EXPECT_EQ(Status(), 0);
  EXPECT_GT(lines_->DtrDrops(), dtrDrops);
  EXPECT_EQ(Log().back().command, "31|1|9600|0123");
  EXPECT_EQ(Log().back().result, 4);
}

TEST_F(ModemRoadTest, StatusSeesTheCarrierGoAndReopensTheSavedPort) {
  Connect();
  modem_->LoseCarrier();
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(control_.Get("COMPort").LongValue(), 2);
  EXPECT_EQ(control_.Get("COMIsOpen").LongValue(), 0);
  EXPECT_EQ(ReadMeter(), "EDC");
}

TEST_F(ModemRoadTest, ScriptWithModemRecordsCallsReadsAndHangsUp) {
  control_.Call("SCRExecute", {"30|1|9600|ATE0\r\n31|1|9600|0123\r\n5|1||\r\n32|||\r\n5|1||\r\n"});
  ASSERT_TRUE(WaitFor([&] { return control_.Get("SCRStatus").LongValue() == 0; }, 60s));
  const auto log = Log();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[1].command, "30|COM1|9600|ATE0");
  EXPECT_EQ(log[2].command, "31|COM1|9600|0123");
  EXPECT_EQ(log[2].result, 0);
  EXPECT_EQ(log[3].command, "5|1||");
  EXPECT_EQ(log[3].result, 3);
  EXPECT_EQ(log[4].command, "32|||");
  EXPECT_EQ(log[5].result, 3);
  EXPECT_EQ(modem_->LastDial(), "ATDT0123");
  EXPECT_EQ(behind_->FramesHeard().size(), 1u);
  EXPECT_EQ(own_->FramesHeard().size(), 1u);
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(control_.Get("COMPort").LongValue(), 2);
}

// The connect wait of 600 s ends as soon as its channel is destroyed (here by the class-object
// reset of a new creation).
TEST_F(ModemRoadTest, DestroyingTheChannelInAConnectWaitReturnsAtOnce) {
  modem_->SetConfig(Config(peers::DialOutcome::kSilence));
  control_.Put("TELConnectTimeout", 600);
  control_.Call("TELMakeCall", {1, 9600, "0123"});
  ASSERT_TRUE(WaitFor([&] { return !modem_->LastDial().empty(); }));
  std::this_thread::sleep_for(1500ms);  // the echo came back: the connect wait runs
  ASSERT_EQ(Status(), 1);
  const auto start = Clock::now();
  ASSERT_TRUE(ResetForClassObject());
  EXPECT_LT(Clock::now() - start, 2s);
}

}  // namespace
}  // namespace mbus
