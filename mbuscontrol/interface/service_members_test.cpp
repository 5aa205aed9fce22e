// The service-protocol members against a simulated central unit: the bytes each direct command
// sends and the text it logs, the members that send nothing, the sticky pass-through flag, and
// the YMODEM file members with their paths, progress and end-of-batch block.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/testing/central_unit_line.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/control_session.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using platform::automation::Object;
using platform::vb::Variant;
using testing::CentralUnitLine;
using testing::WaitFor;

// A path written the Windows way, "\" between its parts.
std::string Backslashed(const std::filesystem::path& path) {
  // Turns every '/' of the path's text into a backslash, so a member gets the Windows form even
  // where paths use '/'; all other characters pass unchanged.
  std::string text = path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// A control whose channel 0 talks to the unit on COM1, with the debug telegram log on.
class ServiceMembersTest : public ::testing::Test {
 protected:
  // The debug file is named before the port opens, so every telegram of the test lands in it; one
  // COM retry is put once the port is open.
  ServiceMembersTest() {
    SetMBusDebugFileName(DebugLog());
    control_.Put("LOGMaxEntries", 50);
    control_.Call("APPInitCom", {1, 9600});
    control_.Put("COMRetries", 1);
  }
  // Closes the port first, then clears the debug file name so no later test writes into this
  // test's log.
  ~ServiceMembersTest() override {
    control_.Call("APPCloseCom");
    SetMBusDebugFileName("");
  }

  // The log sits in the simulated unit's directory, where the tests also put and read their files.
  std::string DebugLog() const { return (line_.Dir() / "telegrams.log").string(); }

  // Polls APPReceiveTest, where 255 means no answer yet, and returns the last value read; if the
  // limit passes first, that is 255 itself.
  int32_t WaitForAnswer(std::chrono::milliseconds limit = 30s) {
    int32_t code = 255;
    WaitFor([&] { return (code = control_.Get("APPReceiveTest").LongValue()) != 255; }, limit);
    return code;
  }

  // The command text of the newest telegram-log entry, "" without one.
  std::string NewestCommand() {
    // The channel's log is read under the log lock, and back() is its newest entry.
    MBusLockGuard lock(MBusLockLog);
    const MBChannel* channel = MBusChannelObjects[MBusCurrentChannel].get();
    return channel->log.empty() ? "" : channel->log.back()->command;
  }

  CentralUnitLine line_;
  Object control_ = testing::NewControl();
};

// Each case calls its member, waits for any answer, then checks the newest log text and searches
// the whole debug file for the sent bytes; the trailing blank after each byte keeps the last byte
// from matching only the start of a longer one.
TEST_F(ServiceMembersTest, DirectCommandsSendTheirBytesAndLogTheirTexts) {
  const std::string rates =
      ",8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,NoWait,Retries=3,DT=11,HS=0";
  const struct {
    const char* member;
    std::optional<Variant> arg;
    const char* sent;  // as the debug log shows it
    std::string logged;
  } cases[] = {
      {"SP1Open", std::nullopt, "08 08 08 ", "124|||"},
      {"SP1ReadSecondaryAddress",
       {"1234"},
       "1B 1B 1B 15 31 32 33 34 46 46 46 46 ",
       "126||1234FFFF|"},
      {"SP1ReadSecondaryAddress",
       {"87654321ABCD"},
       "1B 1B 1B 15 38 37 36 35 34 33 32 31 ",
       "126||87654321|"},
      {"SP1ReadPrimaryAddress", {255}, "1B 1B 1B 14 FF ", "125|255||"},
      {"SP1GetSlaveList", std::nullopt, "1B 1B 1B 20 ", "122|||"},
      {"SP1DeleteAllData", std::nullopt, "1B 1B 1B 41 31 32 33 45 ", "127|||"},
      {"SP1ChangeBaudrate", {2400}, "1B 1B 1B 31 03 ", "100||COM1,2400" + rates},
      {"SP1SynchronizeClock", std::nullopt, "1B 1B 1B 33 ", "128|||"},
      {"SP1Close", std::nullopt, "1B 1B 1B 03 0D ", "121|||"},
  };
  // The cases share one connection and run in order, so SP1Open comes first and SP1Close last.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    if (c.arg) {
      control_.Call(c.member, {*c.arg});
    } else {
      control_.Call(c.member);
    }
    EXPECT_NE(WaitForAnswer(), 255);
    EXPECT_EQ(NewestCommand(), c.logged);
    EXPECT_NE(testing::ReadWholeFile(DebugLog()).find(c.sent), std::string::npos);
  }
  // One command byte per case in call order: both secondary-address reads give 15h, so nine cases
  // give nine bytes.
  EXPECT_EQ(line_.Unit().Commands(),
            (std::vector<unsigned char>{0x08, 0x15, 0x15, 0x14, 0x20, 0x41, 0x31, 0x33, 0x03}));
}

TEST_F(ServiceMembersTest, LoginGoesOutWholeButNoLogShowsIt) {
  const std::string password = "Zx9-geheimes-Kennwort-0123456";  // 29 characters
  control_.Call("SP1Login", {password});
  WaitForAnswer();
  EXPECT_EQ(line_.Unit().Logins(), std::vector<std::string>{password});
  // The log text ends in 22 stars though the password has 29 characters, so the star count does
  // not follow the password's length.
  EXPECT_EQ(NewestCommand(), "123|||" + std::string(22, '*'));
  const std::string debug = testing::ReadWholeFile(DebugLog());
  std::string masked = "1B 1B 1B 02 ";
  // The debug log masks each password byte as "** ", one per character, between the command bytes
  // and the closing 0D.
  for (size_t i = 0; i < password.size(); ++i) masked += "** ";
  EXPECT_NE(debug.find(masked + "0D"), std::string::npos) << debug;
  EXPECT_EQ(debug.find("5A 78 39"), std::string::npos);
  EXPECT_EQ(debug.find("geheim"), std::string::npos);
}

// Calls with an address outside 0 to 255, an empty Variant or a file that does not exist add no
// log entry and leave the receive code where SP1Open left it, 4 here.
TEST_F(ServiceMembersTest, MembersThatSendNothing) {
  control_.Call("SP1Open");
  WaitForAnswer();
  // The entry count after SP1Open; every later call but the baud-rate change must leave it
  // unchanged.
  const int32_t entries = control_.Get("LOGUpperBound").LongValue();
  control_.Call("SP1ReadPrimaryAddress", {256});
  control_.Call("SP1ReadPrimaryAddress", {-1});
  control_.Call("SP1Login", {Variant()});
  control_.Call("SP1ReadSecondaryAddress", {Variant()});
  control_.Call("SP4YMODEMUpload", {(line_.Dir() / "missing.dat").string()});
  EXPECT_EQ(control_.Get("LOGUpperBound").LongValue(), entries);
  EXPECT_EQ(control_.Get("APPReceiveTest").LongValue(), 4);

  // An unknown rate is logged and leaves the answer pending, but the unit hears nothing.
  control_.Call("SP1ChangeBaudrate", {19200});
  // The first 17 characters cover the rate and the first option after it.
  EXPECT_EQ(NewestCommand().substr(0, 17), "100||COM1,19200,8");
  EXPECT_EQ(control_.Get("APPReceiveTest").LongValue(), 4);
  // The pause gives the channel time to send; afterwards the unit has still heard only the
  // opening's 08h.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(line_.Unit().Commands(), std::vector<unsigned char>{0x08});
}

// APPReceiveTest also clears the flag once a command is over; this container waits on the
// channel's job result instead.
TEST_F(ServiceMembersTest, PassThroughStaysOnUntilARawSend) {
  // A slave answering at primary address 1 behind the unit gives the REQ_UD2 calls a meter to
  // read.
  line_.Unit().Slaves().AddSlave(testing::TelegramSlave("EDC", 1));
  MBChannel& channel = *MBusChannelObjects[MBusCurrentChannel];
  // Waits up to 30 seconds for jobResult to leave 255 and returns the value it then holds.
  const auto result = [&] {
    WaitFor([&] { return channel.jobResult != 255; }, 30s);
    return channel.jobResult.load();
  };
  control_.Call("SP1REQUD2", {1});
  EXPECT_EQ(result(), 3);
  EXPECT_EQ(NewestCommand(), "105|1||");
  EXPECT_EQ(control_.Get("APPAField").LongValue(), 1);

  // The APP member still goes out as the pass-through request, logged as 105, because the flag set
  // by SP1REQUD2 stays on.
  control_.Call("APPREQUD2", {1});
  EXPECT_EQ(result(), 3);
  EXPECT_EQ(NewestCommand(), "105|1||");
  // A raw hex send is logged as code 13 with its bytes and switches the flag off.
  control_.Call("SP1SendHex", {"1B1B1B20"});
  result();
  EXPECT_EQ(NewestCommand().substr(0, 16), "13|||1B 1B 1B 20");
  control_.Call("APPREQUD2", {1});
  EXPECT_EQ(result(), 4);  // a bare frame means nothing to the unit
  // Now the same call is logged as a plain request, 5.
  EXPECT_EQ(NewestCommand(), "5|1||");
}

// Each pathName form names the same folder, and the offered name is cut to its last part, so
// "../x" and "/etc/passwd" land inside it as x and passwd.
TEST_F(ServiceMembersTest, FileDownloadLandsInsideTheFolderGivenEitherWay) {
  const std::string data = testing::TransferPattern(2500);
  const auto folder = line_.Dir() / "in";
  std::filesystem::create_directories(folder);
  const struct {
    std::string pathName;
    const char* offered;
  } cases[] = {
      {Backslashed(folder), "../x"},
      {Backslashed(folder) + "\\", "meter.bin"},
      {folder.string() + "/", "/etc/passwd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pathName + " " + c.offered);
    line_.Unit().OfferFile(c.offered, data);
    // Progress reads 0 before every download, also after an earlier one has completed.
    EXPECT_EQ(control_.Get("SP4YMODEMProgress").LongValue(), 0);
    control_.Call("SP4YMODEMDownload", {c.pathName});
    EXPECT_EQ(WaitForAnswer(60s), 0);
    const std::string name = std::filesystem::path(c.offered).filename().string();
    EXPECT_TRUE(testing::ReadWholeFile(folder / name) == data);
    EXPECT_EQ(control_.Get("SP1DownloadAllDataCurrentBlock").LongValue(), 4);
  }
  EXPECT_FALSE(std::filesystem::exists(line_.Dir() / "x"));
  // Exactly three files, x, meter.bin and passwd, one per case.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);

  // A cancelled transfer leaves no partial file behind.
  line_.Unit().OfferFile("broken.bin", data);
  line_.Unit().SetYmodemFaults({0, 0, 2});
  control_.Call("SP4YMODEMDownload", {folder.string()});
  // With the unit's YMODEM faults set, the download ends with receive code 4.
  EXPECT_EQ(WaitForAnswer(60s), 4);
  EXPECT_FALSE(std::filesystem::exists(folder / "broken.bin"));
}

TEST_F(ServiceMembersTest, UploadAndTheEndOfTheBatch) {
  const std::string data = testing::TransferPattern(2000);
  const auto file = line_.Dir() / "zaehler.dat";
  std::ofstream(file, std::ios::binary) << data;
  line_.Unit().ArmUpload();
  control_.Call("SP1Open");
  WaitForAnswer();
  EXPECT_EQ(control_.Get("SP4YMODEMProgress").LongValue(), 0);
  // The path goes in with backslashes, yet the unit is told only the name zaehler.dat.
  control_.Call("SP4YMODEMUpload", {Backslashed(file)});
  EXPECT_EQ(WaitForAnswer(60s), 0);
  const peers::CentralUpload upload = line_.Unit().Upload();
  EXPECT_EQ(upload.name, "zaehler.dat");
  EXPECT_EQ(upload.announced, 2000);
  // The 2000-byte file goes up as block 0, which carries the name and the announced size, then
  // data blocks 1 and 2; the data is padded with 48 bytes of 1Ah to 2048.
  EXPECT_EQ(upload.blocks, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(upload.ended);
  EXPECT_TRUE(upload.data == data + std::string(48, '\x1A'));

  // The end of the batch is a separate call made after the upload has finished.
  control_.Call("SP4YMODEMUploadEndCommand");
  EXPECT_EQ(control_.Get("APPRetry").LongValue(), 11);
  WaitForAnswer();
  // The debug log shows the closing block: header 01, block number 00 and its complement FF, then
  // 130 zero bytes, 128 of data and two check bytes.
  std::string block = "01 00 FF ";
  for (int i = 0; i < 130; ++i) block += "00 ";
  EXPECT_NE(testing::ReadWholeFile(DebugLog()).find(block), std::string::npos);
}

}  // namespace
}  // namespace mbus
