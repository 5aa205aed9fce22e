// The YMODEM check, the target-name rule and the block store of the link layer.
#include "mbuscontrol/engine/ymodem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mbuscontrol/engine/mb_layer2.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

// The nine ASCII digits are the usual check input of CRC-16/XMODEM, and 31C3h is its check value;
// an empty input returning 0 shows that the register starts at zero.
TEST(YmodemTest, CrcMatchesTheXmodemCheckValue) {
  const std::string digits = "123456789";
  EXPECT_EQ(YmodemCrc16(reinterpret_cast<const unsigned char*>(digits.data()), digits.size()),
            0x31C3);
  EXPECT_EQ(YmodemCrc16(nullptr, 0), 0);
}

// Only the part after the last '/' or '\' is kept, control bytes and 7Fh become '_', and the
// length is cut to 255. A name that is empty, ".", ".." or ends in a separator gives the empty
// name, which the block store refuses.
TEST(YmodemTest, TargetNameIsTheCleanBaseName) {
  const struct {
    std::string announced;
    std::string name;
  } cases[] = {
      {"data.bin", "data.bin"},
      {"../x", "x"},
      {"/etc/passwd", "passwd"},
      {"C:\\unit\\image.bin", "image.bin"},
      {"a\x01"
       "b\x7F",
       "a_b_"},
      {std::string(300, 'n'), std::string(255, 'n')},
      {"", ""},
      {".", ""},
      {"..", ""},
      {"dir/..", ""},
      {"folder/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.announced);
    EXPECT_EQ(YmodemTargetName(c.announced), c.name);
  }
}

// A layer whose last reception is `bytes`, as classification leaves it for the block store.
class YmodemStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by process and test, so parallel runs do not share files. Downloads go
    // into "target", and the folder above it shows whether anything landed outside.
    dir_ = std::filesystem::temp_directory_path() /
           ("orvo_ymodem_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "target");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int Store(const Bytes& bytes) {
    // The bytes must fit layer 1's receive buffer, since they are copied with no bound.
    std::memcpy(layer_.layer1.receiveBuffer, bytes.data(), bytes.size());
    layer_.layer1.receivedCount = static_cast<int32_t>(bytes.size());
    return layer_.YMODEMStoreAndTestBlock();
  }
  static Bytes Block(int number, const std::string& data, int size, unsigned char fill = 0) {
    // The frame is size + 5 bytes in the layout YMODEMStoreAndTestBlock checks: lead, number, its
    // complement, the data bytes, then the CRC, high byte first.
    Bytes block(static_cast<size_t>(size) + 5);
    BuildYmodemBlock(static_cast<unsigned char>(number),
                     reinterpret_cast<const unsigned char*>(data.data()),
                     static_cast<int>(data.size()), size, fill, block.data());
    return block;
  }
  static Bytes Header(const std::string& name, const std::string& size) {
    // The trailing space ends the digit loop of OpenAnnouncedFile, so "100" is read as 100.
    return Block(0, name + '\0' + size + ' ', 128);
  }
  void StartFileDownload() {
    // A non-empty ymodemFileName selects the file download in StoreBlock; it names the folder, and
    // block 0 appends the announced name.
    layer_.ymodemFileName = (dir_ / "target").string() + "/";
    layer_.ymodemFileBytes = 0;
  }
  // The names in `folder`, sorted.
  static std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  MBLayer2 layer_;
  std::filesystem::path dir_;
};

TEST_F(YmodemStoreTest, AnswersAndDamagedBlocksGiveTheirCodes) {
  Bytes badCrc = Block(0, "x", 128);
  // Byte 131 is 3 + 128, the high byte of the CRC.
  badCrc[131] ^= 0x01;
  Bytes badComplement = Block(0, "x", 128);
  // Block 0 needs a complement of FFh (255 - 0).
  badComplement[2] = 0x00;
  Bytes shortBlock = Block(0, "x", 128);
  shortBlock.pop_back();
  const struct {
    const char* what;
    Bytes bytes;
    int code;
  } cases[] = {
      {"start signal", {0x13, 0x00}, kYmodemStartSignal},
      {"EOT", {0x04}, kYmodemEndOfFile},
      {"EOT with more", {0x04, 0x04}, kYmodemBad},
      {"CAN CAN", {0x18, 0x18}, kYmodemCancel},
      {"ACK", {0x06}, kYmodemAckReceived},
      {"ACK C", {0x06, 0x43}, kYmodemAckReady},
      {"ACK NAK", {0x06, 0x15}, kYmodemBad},
      {"NAK", {0x15}, kYmodemNakReceived},
      {"C", {0x43}, kYmodemReady},
      {"14h", {0x14}, kYmodemBad},
      {"bad CRC", badCrc, kYmodemBad},
      {"bad complement", badComplement, kYmodemBad},
      {"one byte short", shortBlock, kYmodemBad},
      {"block one ahead", Block(1, "x", 128), kYmodemBad},
      {"long block with a short lead",
       [] {
         Bytes b = Block(0, "x", 1024);
         // An SOH lead expects 128 + 5 = 133 bytes, so the 1029-byte frame fails on its length.
         b[0] = 0x01;
         return b;
       }(),
       kYmodemBad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Store(c.bytes), c.code);
    // Only a stored block advances the number, so every case leaves it at 0.
    EXPECT_EQ(layer_.ymodemBlockNumber, 0);
  }
}

TEST_F(YmodemStoreTest, MemoryImageSkipsBlockZeroAndStopsAtItsLimit) {
  layer_.ymodemBuffer.assign(kYmodemImageBufferSize, 0);
  // Without a file name, block 0 is acknowledged but its header is not copied.
  EXPECT_EQ(Store(Header("image", "4000")), kYmodemShortStored);
  EXPECT_EQ(layer_.ymodemBufferPos, 0);
  EXPECT_EQ(Store(Block(1, "first", 1024, 0x1A)), kYmodemLongStored);
  EXPECT_EQ(Store(Block(2, "second", 128, 0x1A)), kYmodemShortStored);
  // The padding is stored too: 1024 + 128 = 1152.
  EXPECT_EQ(layer_.ymodemBufferPos, 1024 + 128);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(layer_.ymodemBuffer.data()), 5), "first");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(layer_.ymodemBuffer.data()) + 1024, 6), "second");
  EXPECT_EQ(layer_.ymodemBlockNumber, 3);

  // At the limit a good block is still taken (and acknowledged) but not stored.
  layer_.ymodemBufferPos = kYmodemImageLimit;
  // Once the position reaches kYmodemImageLimit, the copy is skipped, but the block number still
  // advances.
  EXPECT_EQ(Store(Block(3, "late", 1024)), kYmodemLongStored);
  EXPECT_EQ(layer_.ymodemBufferPos, kYmodemImageLimit);
  EXPECT_EQ(layer_.ymodemBlockNumber, 4);
}

TEST_F(YmodemStoreTest, FileDownloadCreatesTheBaseNameInsideTheFolder) {
  StartFileDownload();
  EXPECT_EQ(Store(Header("../x", "100")), kYmodemShortStored);
  EXPECT_EQ(layer_.ymodemFileSize, 100);
  EXPECT_EQ(layer_.ymodemFileName, (dir_ / "target" / "x").string());
  // The padding after the announced size is not written, nor counted.
  EXPECT_EQ(Store(Block(1, std::string(100, 'd'), 128, 0x1A)), kYmodemShortStored);
  // WriteToFile caps the write at the announced size minus what was written: min(100 - 0, 128) =
  // 100.
  EXPECT_EQ(layer_.ymodemFileBytes, 100);
  ASSERT_GE(layer_.ymodemFile, 0);
  // Keeping fsyncs the part file and renames it onto x; the single entry left shows that no part
  // file remains.
  EXPECT_TRUE(layer_.EndYmodemFile(true));
  EXPECT_EQ(Read(dir_ / "target" / "x"), std::string(100, 'd'));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x"));
  EXPECT_EQ(Entries(dir_ / "target"), std::vector<std::string>{"x"});
}

TEST_F(YmodemStoreTest, FileDownloadReplacesAFileButNotThroughASymbolicLink) {
  std::ofstream(dir_ / "target" / "old.txt") << "previous content, longer";
  std::ofstream(dir_ / "outside.txt") << "keep";
  std::filesystem::create_symlink(dir_ / "outside.txt", dir_ / "target" / "link.txt");

  StartFileDownload();
  // The data go to a part file beside old.txt, not into old.txt itself.
  EXPECT_EQ(Store(Header("old.txt", "3")), kYmodemShortStored);
  EXPECT_EQ(Store(Block(1, "new", 128)), kYmodemShortStored);
  // Until the download is kept the older file stays as it was.
  EXPECT_EQ(Read(dir_ / "target" / "old.txt"), "previous content, longer");
  EXPECT_TRUE(layer_.EndYmodemFile(true));
  // The rename replaces the whole file, so no tail of the longer old content survives.
  EXPECT_EQ(Read(dir_ / "target" / "old.txt"), "new");

  // A link at the name cannot be the file: the transfer ends at block 0.
  layer_.ymodemBlockNumber = 0;
  StartFileDownload();  // a second transfer
  // fstatat without following links sees a link, not a regular file, so no part file is created
  // and StoreBlock's false becomes kYmodemCancel.
  EXPECT_EQ(Store(Header("link.txt", "3")), kYmodemCancel);
  EXPECT_LT(layer_.ymodemFile, 0);
  EXPECT_EQ(layer_.ymodemBlockNumber, 0);
  EXPECT_EQ(layer_.ymodemFileBytes, 0);
  EXPECT_EQ(Read(dir_ / "outside.txt"), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "target" / "link.txt"));
}

TEST_F(YmodemStoreTest, UnusableNamesEndTheTransferWritingNothing) {
  // Each name reduces to the empty target name, so the transfer is refused before any file is
  // created.
  for (const std::string name : {"", ".", "..", "sub/"}) {
    SCOPED_TRACE(name);
    layer_.ymodemBlockNumber = 0;
    StartFileDownload();
    EXPECT_EQ(Store(Header(name, "10")), kYmodemCancel);
    EXPECT_EQ(layer_.ymodemBlockNumber, 0);
    EXPECT_LT(layer_.ymodemFile, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "target"));
  }
}

}  // namespace
}  // namespace mbus
