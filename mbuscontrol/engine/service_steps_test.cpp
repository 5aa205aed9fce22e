// The central-unit service steps against a simulated central unit on a pseudo-terminal: the
// service commands and their log texts, the slave list, pass-through envelopes, the memory
// download, the record download and YMODEM file transfers in both directions.
#include "mbuscontrol/engine/service_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/testing/central_unit_line.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/engine/ymodem_start.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using testing::CentralUnitLine;
using testing::Job;
using testing::RunScript;
using testing::WaitFor;
using Jobs = std::vector<std::unique_ptr<MBChannelJob>>;

// Moves each job into the queue in argument order through a fold over the comma operator, so the
// script runs them first to last; the jobs arrive by value, so callers hand over temporaries.
template <typename... J>
Jobs Script(J... jobs) {
  Jobs queue;
  (queue.push_back(std::move(jobs)), ...);
  return queue;
}

// The log is capped at 50 entries and the port opened with the test line's settings for port 1; a
// failed open is only reported through EXPECT_EQ, and the channel is still returned. The settings
// are then copied into currentSettings while the layer lock is held.
std::unique_ptr<MBChannel> OpenChannel() {
  auto channel = std::make_unique<MBChannel>(0);
  channel->LOGMaxEntries = 50;
  MBPortSettings settings = testing::LineSettings(1);
  EXPECT_EQ(channel->OpenPort(nullptr, &settings, 0), 0);
  MBusLockGuard lock(MBusLockLayer);
  channel->currentSettings = settings;
  return channel;
}

// Holds the log lock while copying, so the listen thread cannot add an entry halfway through; the
// texts come back in log order.
std::vector<std::string> Commands(MBChannel& channel) {
  MBusLockGuard lock(MBusLockLog);
  std::vector<std::string> texts;
  for (const auto& entry : channel.log) texts.push_back(entry->command);
  return texts;
}

// Waits until the listen thread has finished the command it was given.
bool WaitForResult(MBChannel& channel, std::chrono::milliseconds limit = 30s) {
  // 255 stands for "no result yet"; the wait gives false when `limit` runs out first.
  return WaitFor([&] { return channel.jobResult != 255; }, limit);
}

// Options are reset before and after every test, and the debug file name is cleared, so one test's
// telegram log and settings never carry over into the next.
class ServiceStepsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMBusOptions(); }
  void TearDown() override {
    SetMBusDebugFileName("");
    ResetMBusOptions();
  }
};

// tm_wday 0 (Sunday) must give '1' and 6 (Saturday) '7'; tm_year 105 prints as "05" and tm_mon 0
// as "01".
TEST_F(ServiceStepsTest, ClockTextNamesSundayOne) {
  std::tm sunday{};
  sunday.tm_year = 105;
  sunday.tm_mon = 0;
  sunday.tm_mday = 2;
  sunday.tm_hour = 8;
  sunday.tm_min = 5;
  sunday.tm_sec = 9;
  sunday.tm_wday = 0;
  EXPECT_EQ(ServiceClockText(sunday), "08:05:09%02.01.05%1");
  sunday.tm_wday = 6;
  EXPECT_EQ(ServiceClockText(sunday).back(), '7');
}

// Eleven service jobs run in one script: the unit's received bytes and logins are checked in full,
// while the channel log and the debug file must show each login only as stars.
TEST_F(ServiceStepsTest, CommandsReachTheUnitAndTheLoginStaysOutOfTheLogs) {
  CentralUnitLine line;
  line.Unit().SetSlaveList({"  512345678 ABC   1 07", "250 1234567-LUG-  2-04"});
  auto channel = OpenChannel();
  const std::string debugLog = (line.Dir() / "telegrams.log").string();
  SetMBusDebugFileName(debugLog);
  const std::string longLogin(60, 'p');
  ASSERT_TRUE(RunScript(*channel,
                        Script(Job(124, 0), Job(123, 0, "geheim"), Job(123, 0, longLogin),
                               Job(122, 0), Job(125, 7), Job(126, 0, "ABCDEFGHIJ"), Job(127, 0),
                               Job(100, 9600), Job(100, 19200), Job(128, 0), Job(121, 0)),
                        60s));
  SetMBusDebugFileName("");

  // Compared as a whole, so a missing, extra or reordered byte fails the test.
  const std::vector<unsigned char> heard = {0x08, 0x02, 0x02, 0x20, 0x14, 0x15,
                                            0x41, 0x31, 0x31, 0x33, 0x03};
  EXPECT_EQ(line.Unit().Commands(), heard);
  // The unit receives both logins unmasked and at their full 60 characters, while the log texts
  // below hold one '*' per character.
  EXPECT_EQ(line.Unit().Logins(), (std::vector<std::string>{"geheim", longLogin}));
  const std::string rates =
      "8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,NoWait,Retries=3,DT=11,HS=0";
  // One text per job in script order: "geheim" becomes six stars, the text of job 126 shows only
  // its first eight characters, and the job 100 given 19200 is logged with 300.
  const std::vector<std::string> texts = {"124|||",
                                          "123|||******",
                                          "123|||" + std::string(60, '*'),
                                          "122|||",
                                          "125|7||",
                                          "126||ABCDEFGH|",
                                          "127|||",
                                          "100||COM1,9600," + rates,
                                          "100||COM1,300," + rates,
                                          "128|||",
                                          "121|||"};
  EXPECT_EQ(Commands(*channel), texts);
  {
    MBusLockGuard lock(MBusLockLog);
    // Every service job, including the one with the unknown rate, must end with result 0.
    for (const auto& entry : channel->log) EXPECT_EQ(entry->result, 0) << entry->command;
  }
  {
    // The layer lock is taken before the result-list lock.
    MBusLockGuard layerLock(MBusLockLayer);
    MBusLockGuard lock(MBusLockResultList);
    // Each line from the unit ends up as a 19-character head followed by 32 'F's, which makes up
    // the 51-character slave-list line.
    EXPECT_EQ(channel->layer->layer2.slaveList, "00512345678ABC00107" + std::string(32, 'F') +
                                                    "25001234567LUG00204" + std::string(32, 'F'));
  }
  const std::string debug = testing::ReadWholeFile(debugLog);
  // The login appears in the debug file as "**" bytes; the hex forms of "geheim" and of a run of
  // the long login's 'p' bytes must not appear anywhere.
  EXPECT_NE(debug.find("1B 1B 1B 02 ** ** ** ** ** ** 0D"), std::string::npos) << debug;
  EXPECT_EQ(debug.find("67 65 68 65 69 6D"), std::string::npos);
  EXPECT_EQ(debug.find("70 70 70"), std::string::npos);
  // The rate byte: 5 for 9600, 0 for a rate the unit does not know.
  EXPECT_NE(debug.find("1B 1B 1B 31 05 "), std::string::npos);
  EXPECT_NE(debug.find("1B 1B 1B 31 00 "), std::string::npos);
}

// Each envelope kind gets a fresh line and channel; job 105 with 1 must bring back a long frame
// from the slave at address 1, with 68h as the first buffered byte.
TEST_F(ServiceStepsTest, PassThroughReachesTheSlaveInEveryEnvelope) {
  const peers::CentralEnvelope envelopes[] = {
      peers::CentralEnvelope::kLength, peers::CentralEnvelope::kEscLength,
      peers::CentralEnvelope::kHeader14, peers::CentralEnvelope::kHeader15};
  for (const auto envelope : envelopes) {
    SCOPED_TRACE(static_cast<int>(envelope));
    CentralUnitLine line;
    line.Unit().Slaves().AddSlave(testing::TelegramSlave("EDC", 1));
    line.Unit().SetEnvelope(envelope);
    auto channel = OpenChannel();
    ASSERT_TRUE(RunScript(*channel, Script(Job(105, 1))));
    EXPECT_EQ(channel->lastReceiveCode, kReceiveLongFrame);
    MBusLockGuard lock(MBusLockTelegram);
    ASSERT_TRUE(channel->telegram);
    EXPECT_EQ(channel->answerA, 1);
    EXPECT_EQ(channel->receiveBuffer[0], 0x68);
  }
}

// A memory image of real telegrams: records in two blocks, the first block closed by 3FFFh.
std::string Image() {
  // ReadHexTelegram throws nothing we catch; a missing test-data file fails the whole test.
  const auto edc = peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/EDC.hex");
  const auto els =
      peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/ELS_Elster-F96-Plus.hex");
  const auto record = testing::ImageRecord;
  // The first block holds two records and the 3FFFh close, and is padded with AAh up to 1024, so
  // the second block begins exactly at byte 1024. Padding with FFh up to 2500 places the last
  // record across later YMODEM blocks.
  std::string image = record("0201050805", edc) + record("0101050000", els) + "\xFF\x3F";
  image.resize(1024, '\xAA');
  image += record("0301050000", edc);
  image += record("3112042359", els);
  image.resize(2500, '\xFF');
  image += record("0401050000", edc);
  return image;
}

// The three numbers of each fault set are counts of bad CRCs, silences and CANs. The expected
// stamps are ordered by time, not by place in the image. After a CAN only the two records ahead of
// the 3FFFh close are logged, yet the job result is still 0.
TEST_F(ServiceStepsTest, MemoryDownloadLogsTheImageDespiteLineFaults) {
  const struct {
    const char* what;
    peers::CentralYmodemFaults faults;
    std::vector<std::string> stamps;
  } cases[] = {
      {"clean",
       {},
       {"20041231235900", "20050101000000", "20050102080500", "20050103000000", "20050104000000"}},
      {"bad CRC",
       {2, 0, 0},
       {"20041231235900", "20050101000000", "20050102080500", "20050103000000", "20050104000000"}},
      {"silence",
       {0, 3, 0},
       {"20041231235900", "20050101000000", "20050102080500", "20050103000000", "20050104000000"}},
      {"CAN", {0, 0, 2}, {"20050101000000", "20050102080500"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CentralUnitLine line;
    line.Unit().SetImage(Image());
    line.Unit().SetYmodemFaults(c.faults);
    auto channel = OpenChannel();
    ASSERT_TRUE(RunScript(*channel, Script(Job(129, 0)), 60s));
    EXPECT_EQ(channel->jobResult, 0);
    std::vector<std::string> stamps;
    {
      MBusLockGuard lock(MBusLockLog);
      for (const auto& entry : channel->log) {
        EXPECT_EQ(entry->command, "129|253||");
        stamps.push_back(entry->timeStamp);
      }
    }
    EXPECT_EQ(stamps, c.stamps);
    MBusLockGuard lock(MBusLockLayer);
    // After the download, whether or not it was cut short, the layer must have left YMODEM mode
    // and emptied its buffer.
    EXPECT_EQ(channel->layer->layer2.layer1.ymodemMode, 0);
    EXPECT_TRUE(channel->layer->layer2.ymodemBuffer.empty());
  }
}

// The unit sends the second reading line twice: the control echoes all four lines, but the log
// gains only three 205 entries after the login.
TEST_F(ServiceStepsTest, RecordDownloadEchoesEveryTextAndLogsEachNewLineOnce) {
  CentralUnitLine line;
  const std::string first = testing::ReadingLine(0, "00000100");
  const std::string second = testing::ReadingLine(1, "00000200");
  const std::string third = testing::ReadingLine(2, "00000300");
  line.Unit().ArmRecordDownload({first, second, second, third});
  auto channel = OpenChannel();
  ASSERT_TRUE(RunScript(*channel, Script(Job(124, 0), Job(229, 0)), 60s));
  EXPECT_EQ(channel->jobResult, 0);
  // Every text, the repeated one as well, is echoed back with a trailing CR, between START and
  // ENDE.
  EXPECT_EQ(line.Unit().RecordEchoes(),
            (std::vector<std::string>{"START\r", first + "\r", second + "\r", second + "\r",
                                      third + "\r", "ENDE\r"}));
  const auto texts = Commands(*channel);
  EXPECT_EQ(texts, (std::vector<std::string>{"124|||", "205|253||", "205|253||", "205|253||"}));
  MBusLockGuard layerLock(MBusLockLayer);
  EXPECT_EQ(channel->layer->layer2.layer1.textMode, 0);
  MBusLockGuard lock(MBusLockLog);
  ASSERT_EQ(channel->log.size(), 4u);
  // The fourth entry is the third line; its four bytes at 21 are that line's "00000300" taken in
  // digit pairs from the lowest pair: 00 03 00 00.
  EXPECT_EQ(channel->log[3]->timeStamp, "20050102080710");
  EXPECT_EQ(channel->log[3]->received.substr(21, 4), std::string("\x00\x03\x00\x00", 4));
}

// A name that climbs out, such as "../x", is stored as "x" inside the folder. The name ".." and a
// cancelled transfer both give result 4 and leave the folder empty, with no partial file.
TEST_F(ServiceStepsTest, FileDownloadKeepsTheFileInsideTheFolderOrNothing) {
  const std::string data = testing::TransferPattern(2500);
  const struct {
    const char* what;
    std::string name;
    peers::CentralYmodemFaults faults;
    const char* file;  // what the folder holds afterwards, "" nothing
    int result;
  } cases[] = {
      {"plain", "data.bin", {}, "data.bin", 0},
      {"climbing name", "../x", {}, "x", 0},
      {"bad CRC", "data.bin", {2, 0, 0}, "data.bin", 0},
      {"cancelled", "data.bin", {0, 0, 2}, "", 4},
      {"name ..", "..", {}, "", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CentralUnitLine line;
    const auto folder = line.Dir() / "in";
    std::filesystem::create_directories(folder);
    line.Unit().OfferFile(c.name, data);
    line.Unit().SetYmodemFaults(c.faults);
    auto channel = OpenChannel();
    ASSERT_TRUE(StartYmodemDownload(*channel, folder.string()));
    ASSERT_TRUE(WaitForResult(*channel));
    EXPECT_EQ(channel->jobResult, c.result);
    std::vector<std::string> names;
    // directory_iterator has no fixed order; that is harmless here because at most one file is
    // expected.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    if (std::string(c.file).empty()) {
      EXPECT_TRUE(names.empty());
    } else {
      EXPECT_EQ(names, std::vector<std::string>{c.file});
      EXPECT_TRUE(testing::ReadWholeFile(folder / c.file) == data);
    }
    // For every case, nothing may be written next to the folder.
    EXPECT_FALSE(std::filesystem::exists(line.Dir() / "x"));
  }
}

// The unit must see a block-0 announcement of 2000 bytes, then two 1024-byte blocks and EOT; 2048
// − 2000 = 48 bytes of 1Ah fill the last block.
TEST_F(ServiceStepsTest, UploadSendsBlockZeroTwoPaddedBlocksAndEot) {
  CentralUnitLine line;
  const std::string data = testing::TransferPattern(2000);
  const auto file = line.Dir() / "meter.dat";
  std::ofstream(file, std::ios::binary) << data;
  line.Unit().ArmUpload();
  auto channel = OpenChannel();
  ASSERT_TRUE(RunScript(*channel, Script(Job(124, 0))));
  ASSERT_TRUE(StartYmodemUpload(*channel, file.string()));
  ASSERT_TRUE(WaitForResult(*channel));
  EXPECT_EQ(channel->jobResult, 0);
  const peers::CentralUpload upload = line.Unit().Upload();
  EXPECT_EQ(upload.name, "meter.dat");
  EXPECT_EQ(upload.announced, 2000);
  EXPECT_EQ(upload.blocks, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(upload.ended);
  ASSERT_EQ(upload.data.size(), 2048u);
  EXPECT_EQ(upload.data.substr(0, 2000), data);
  EXPECT_EQ(upload.data.substr(2000), std::string(48, '\x1A'));
}

TEST_F(ServiceStepsTest, DestroyingAChannelInAYmodemWaitReturnsPromptly) {
  CentralUnitLine line;
  line.Unit().SetImage(Image());
  auto channel = OpenChannel();
  ASSERT_TRUE(testing::StartScript(*channel, Script(Job(129, 0))));
  // The control waits a second before its "C"; the channel goes in that wait.
  std::this_thread::sleep_for(300ms);
  const auto start = std::chrono::steady_clock::now();
  channel.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

}  // namespace
}  // namespace mbus
