#include "tests/peers/mbus_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/mb_layer2.h"
#include "mbuscontrol/engine/mb_port.h"
#include "mbuscontrol/engine/options.h"
#include "tests/peers/peer_server.h"

namespace peers {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

Bytes Telegram(const std::string& name) {
  return ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/" + name + ".hex");
}

// The engine's link layer as bus master on COM3, a pseudo-terminal with an M-Bus line behind.
class MBusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mbus::ResetMBusOptions();
    line_ = std::make_shared<MBusLine>();
    itron_ = Telegram("ACW_Itron-BM-plus-m");
    gas_ = Telegram("LGB_G350");
    line_->AddSlave(SlaveFromTelegram(itron_, 1));
    line_->AddSlave(SlaveFromTelegram(gas_, 5));
    // Answers come 250 ms after the request: well after the master's echo wait (25 ms) and well
    // inside its answer time-out set below, so that a busy machine may run either side a few
    // hundred milliseconds late.
    line_->SetAnswerDelay(250ms);
    const std::string device = server_.ServeOnPty(line_);
    server_.Start();
    dir_ = std::filesystem::temp_directory_path() /
           ("orvo_mbus_line_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "mbus.ini") << "[Serial]\r\nCOM3=" << device << "\r\n";
    ::setenv(mbus::kMBusSerialIniSetting, (dir_ / "mbus.ini").c_str(), 1);
    master_ = std::make_unique<mbus::MBLayer2>();
    ASSERT_EQ(master_->layer1.CInit(3, 2400, 8, 1, 1, 0, 0, 0, 0), 1);
    // The default timing at 2400 baud with an answer time-out of 638 ms instead of 188 ms.
    master_->layer1.MInit(330, 500, 1, 11, 2, 1);
  }
  void TearDown() override {
    master_.reset();
    server_.Stop();
    ::unsetenv(mbus::kMBusSerialIniSetting);
    std::filesystem::remove_all(dir_);
    mbus::ResetMBusOptions();
  }

  // Waits for the reception that follows a send and returns its receive code; data and length
  // of the frame go to frame_.
  int Receive() {
    unsigned char C, A, CI;
    unsigned char* data = nullptr;
    int len = 0, something = 0;
    int code = mbus::kReceivePending;
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (code == mbus::kReceivePending && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(1ms);
      code = master_->ReceiveTelegram(&C, &A, &CI, &data, &len, &something);
    }
    frame_.assign(data, data + (code == mbus::kReceivePending ? 0 : len));
    return code;
  }
  int Request(unsigned char C, unsigned char A) {
    EXPECT_EQ(master_->SendShortFrame(C, A), 1);
    return Receive();
  }

  std::shared_ptr<MBusLine> line_;
  PeerServer server_;
  std::filesystem::path dir_;
  std::unique_ptr<mbus::MBLayer2> master_;
  Bytes itron_, gas_, frame_;
};

TEST_F(MBusLineTest, ResetAndReadOutGiveTheSlavesTelegrams) {
  EXPECT_EQ(Request(0x40, 1), mbus::kReceiveAcknowledge);
  EXPECT_EQ(Request(0x5B, 1), mbus::kReceiveLongFrame);
  ASSERT_EQ(frame_.size(), itron_.size());
  EXPECT_EQ(Bytes(frame_.begin() + 19, frame_.end() - 2),
            Bytes(itron_.begin() + 19, itron_.end() - 2));
  EXPECT_EQ(Bytes(frame_.begin() + 7, frame_.begin() + 15),
            Bytes(itron_.begin() + 7, itron_.begin() + 15));
  EXPECT_EQ(Request(0x7B, 5), mbus::kReceiveLongFrame);
  EXPECT_EQ(frame_.size(), gas_.size());
  // The master's FCB toggles per address: first 7B, then 5B for address 1.
  const auto heard = line_->FramesHeard();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(static_cast<unsigned char>(heard[1][1]), 0x7B);
  EXPECT_EQ(Request(0x5B, 1), mbus::kReceiveLongFrame);
  EXPECT_EQ(static_cast<unsigned char>(line_->FramesHeard()[3][1]), 0x5B);
}

TEST_F(MBusLineTest, DebugLogHasOneSendAndOneReceiveLinePerExchange) {
  const std::string log = (dir_ / "telegrams.log").string();
  mbus::SetMBusDebugFileName(log);
  EXPECT_EQ(Request(0x40, 1), mbus::kReceiveAcknowledge);
  EXPECT_EQ(Request(0x5B, 9), mbus::kReceiveNothing);
  mbus::SetMBusDebugFileName("");
  std::ifstream in(log, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::string slot = std::to_string(master_->layer1.slotNumber);
  ASSERT_EQ(lines.size(), 4u);
  auto tail = [](const std::string& line) { return line.substr(line.find('\t')); };
  EXPECT_EQ(tail(lines[0]), "\tSND\tChannel: " + slot + "\t10 40 01 41 16 \r");
  EXPECT_EQ(tail(lines[1]), "\tREC\tChannel: " + slot + "\tE5 \r");
  EXPECT_EQ(tail(lines[2]), "\tSND\tChannel: " + slot + "\t10 7B 09 84 16 \r");
  EXPECT_EQ(tail(lines[3]), "\tREC\tChannel: " + slot + "\t\r");
}

TEST_F(MBusLineTest, SilenceAndCollision) {
  EXPECT_EQ(Request(0x5B, 9), mbus::kReceiveNothing);
  EXPECT_EQ(master_->layer1.errorFlags, mbus::kMBL1ErrorTimeout);
  // Two slaves answering 254 at once: their OR-ed bytes do not make a valid frame.
  EXPECT_EQ(Request(0x5B, 254), mbus::kReceiveNothing);
  EXPECT_NE(master_->layer1.errorFlags, 0);
  EXPECT_GT(master_->layer1.lastReceivedCount, 0);
  // Both acknowledge a reset at once: E5 OR E5 is still E5.
  EXPECT_EQ(Request(0x40, 254), mbus::kReceiveAcknowledge);
}

TEST_F(MBusLineTest, EchoOfTheConverterIsSwallowed) {
  line_->SetEcho(true);
  // The master swallows what arrives within its echo wait after the send. Here the echo comes
  // from the line's thread, which a busy machine may run late: a dead time of 670 bit times
  // widens the echo wait to 300 ms, the answer comes 300 ms after it, and the answer time-out
  // (a second more) leaves a late answer its room.
  master_->layer1.MInit(330, 1000, 1, 670, 2, 1);
  line_->SetAnswerDelay(600ms);
  EXPECT_EQ(Request(0x40, 1), mbus::kReceiveAcknowledge);
  EXPECT_EQ(Request(0x7B, 1), mbus::kReceiveLongFrame);
  // The link layer removes it instead, from a reception that holds echo and answer; an
  // inter-byte time of 300 ms keeps the answer 50 ms after the echo in that one reception.
  master_->layer1.MInit(330, 1000, 588, 670, 2, 1);
  line_->SetAnswerDelay(50ms);
  master_->layer1.echoOption = 1;
  EXPECT_EQ(Request(0x5B, 1), mbus::kReceiveLongFrame);
}

TEST_F(MBusLineTest, FaultsOfTheLine) {
  struct Case {
    const char* name;
    MBusLineFaults faults;
    unsigned char C;
    int code;
    uint16_t flags;
  };
  MBusLineFaults silent, checksum, gap, quiet;
  silent.silentTimes = 1;
  checksum.badChecksumTimes = 1;
  gap.gapTimes = 1;
  quiet.quietTimeBytesTimes = 1;
  quiet.quietTimeDelay = 120ms;
  // The link layer classifies the frame; layer-1 flags such as the collision are the caller's.
  const Case cases[] = {
      {"silent", silent, 0x5B, mbus::kReceiveNothing, mbus::kMBL1ErrorTimeout},
      {"bad checksum", checksum, 0x5B, mbus::kReceiveNothing, mbus::kMBL1ErrorChecksum},
      {"gap", gap, 0x5B, mbus::kReceiveNothing, mbus::kMBL1ErrorLengthbyte},
      {"quiet-time bytes", quiet, 0x40, mbus::kReceiveAcknowledge, mbus::kMBL1ErrorCollision},
  };
  for (const Case& c : cases) {
    line_->SetFaults(c.faults);
    EXPECT_EQ(Request(c.C, 5), c.code) << c.name;
    EXPECT_NE(master_->layer1.errorFlags & c.flags, 0)
        << c.name << " " << master_->layer1.errorFlags;
    std::this_thread::sleep_for(300ms);  // let late bytes of the fault pass
    line_->SetFaults({});
    EXPECT_EQ(Request(0x40, 5), mbus::kReceiveAcknowledge) << c.name;
  }
}

TEST_F(MBusLineTest, MoreRecordsAnnouncedByDif1F) {
  MBusLineFaults more;
  more.moreRecordsTimes = 2;
  line_->SetFaults(more);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Request(0x7B, 5), mbus::kReceiveLongFrame)
        << i << " " << master_->layer1.errorFlags << " " << master_->layer1.lastReceivedCount;
    EXPECT_EQ(frame_[frame_.size() - 3] == 0x1F, i < 2) << i;
  }
}

TEST_F(MBusLineTest, SelectionBySecondaryAddress) {
  // 68 0B 0B 68 53 FD 52 id(4) manufacturer(2) version medium CS 16, the id of the gas meter with
  // wildcards in its last digits.
  Bytes data(gas_.begin() + 7, gas_.begin() + 15);
  data[0] = 0xFF;
  ASSERT_EQ(master_->SendLongFrame(0x53, 0xFD, 0x52, data.data(), 8, 0), 1);
  EXPECT_EQ(Receive(), mbus::kReceiveAcknowledge);
  EXPECT_EQ(Request(0x7B, 0xFD), mbus::kReceiveLongFrame);
  EXPECT_EQ(frame_.size(), gas_.size());
}

// An F digit in the version selects the gas meter (version 40h) as the engine's slave emulation
// compares; slaves that compare whole bytes take only FFh there as a wildcard.
TEST_F(MBusLineTest, WholeByteSlavesTakeOnlyFFhAsWildcardOutsideTheNumber) {
  Bytes data(gas_.begin() + 7, gas_.begin() + 15);
  data[0] = 0xFF;  // a wildcard digit in the identification number holds on either line
  struct Case {
    bool wholeBytes;
    unsigned char version;
    int code;
  };
  const Case cases[] = {{false, 0x4F, mbus::kReceiveAcknowledge},
                        {true, 0x4F, mbus::kReceiveNothing},
                        {true, 0xFF, mbus::kReceiveAcknowledge},
                        {true, 0x40, mbus::kReceiveAcknowledge}};
  for (const Case& c : cases) {
    line_->SetWholeByteWildcards(c.wholeBytes);
    data[6] = c.version;
    ASSERT_EQ(master_->SendLongFrame(0x53, 0xFD, 0x52, data.data(), 8, 0), 1);
    EXPECT_EQ(Receive(), c.code) << c.wholeBytes << " " << int{c.version};
  }
  EXPECT_EQ(line_->SelectionsHeard(), 4u);
}

// Each slave may compare a selection its own way: one that takes the manufacturer as one word
// answers it as FFFFh or as its own word, never with a single byte of it set; one that compares
// digits answers an F digit of the version on a line whose slaves otherwise compare bytes.
TEST_F(MBusLineTest, EachSlaveComparesSelectionsItsOwnWay) {
  mbus::MBSlaveValues word = SlaveFromTelegram(gas_, 6);
  word.ident = 0x11111111;
  line_->AddSlave(word, SelectionCompare::kManufacturerWord);
  mbus::MBSlaveValues digits = SlaveFromTelegram(gas_, 7);
  digits.ident = 0x22222222;
  line_->AddSlave(digits, SelectionCompare::kDigits);
  line_->SetWholeByteWildcards(true);
  // Number (lowest byte first), manufacturer (low byte first), version, medium of the gas meter.
  const Bytes gas(gas_.begin() + 7, gas_.begin() + 15);
  struct Case {
    unsigned char number;
    int manufacturerLow;  // -1: the meter's own
    int manufacturerHigh;
    int version;
    int code;
  };
  const Case cases[] = {
      {0x11, 0xFF, 0xFF, -1, mbus::kReceiveAcknowledge},
      {0x11, -1, -1, -1, mbus::kReceiveAcknowledge},
      {0x11, 0xFF, -1, -1, mbus::kReceiveNothing},
      {0x11, -1, 0xFF, -1, mbus::kReceiveNothing},
      {0x11, -1, -1, 0x4F, mbus::kReceiveNothing},
      {0x11, -1, -1, 0xFF, mbus::kReceiveAcknowledge},
      {0x22, -1, 0xFF, 0x4F, mbus::kReceiveAcknowledge},
  };
  for (const Case& c : cases) {
    Bytes data = gas;
    std::fill(data.begin(), data.begin() + 4, c.number);
    if (c.manufacturerLow >= 0) data[4] = static_cast<unsigned char>(c.manufacturerLow);
    if (c.manufacturerHigh >= 0) data[5] = static_cast<unsigned char>(c.manufacturerHigh);
    if (c.version >= 0) data[6] = static_cast<unsigned char>(c.version);
    ASSERT_EQ(master_->SendLongFrame(0x53, 0xFD, 0x52, data.data(), 8, 0), 1);
    EXPECT_EQ(Receive(), c.code) << int{c.number} << " " << c.manufacturerLow << " "
                                 << c.manufacturerHigh << " " << c.version;
  }
}

}  // namespace
}  // namespace peers
