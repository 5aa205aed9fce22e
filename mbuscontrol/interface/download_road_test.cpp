// YMODEM file downloads whose file cannot be created or written, as a container sees them: the
// four-channel library created by ProgID, a simulated central unit on a pseudo-terminal as COM1
// offering the file. Each such download ends with 4, leaves no file behind (an older file of its
// name stays as it was) and never shows progress beyond what was written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mbuscontrol/engine/testing/central_unit_line.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/answer_window.h"
#include "mbuscontrol/interface/testing/registered_library.h"
#include "platform/automation/create_object.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using mbus::testing::CentralUnitLine;
using mbus::testing::WaitFor;
using platform::automation::CreateObject;
using platform::automation::Object;

// The offered file: ten long blocks, the last one padded.
constexpr size_t kFileSize = 9500;
// The unit sends its blocks at the pace of this rate, so that progress can be watched.
constexpr int kPacingBaud = 38400;

// How a download ended: the receive code and the highest progress seen while it ran.
struct DownloadEnd {
  int32_t code = 255;
  int32_t topProgress = 0;
};

// Limits the size of files this process writes to `bytes` while it lives; a write past the
// limit then fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  sighandler_t savedSignal_ = SIG_DFL;
  bool ok_ = false;
};

// A file system of `kilobytes` mounted at `folder` while it lives (a tmpfs; needs the right to
// mount, which a container may not grant).
class SmallFileSystem {
 public:
  SmallFileSystem(const fs::path& folder, int kilobytes) : folder_(folder) {
    fs::create_directories(folder_);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                     options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

// The four-channel control on COM1 at 9600 baud and the unit offering its file.
class DownloadRoadTest : public ::testing::Test {
 protected:
  DownloadRoadTest() {
    line_.Unit().SetPacing(kPacingBaud);
    control_.Put("COMTimeoutOffset", mbus::testing::kWideTimeoutOffset);
    control_.Call("APPInitCom", {1, 9600});
    control_.Put("COMRetries", 1);
  }
  ~DownloadRoadTest() override { control_.Call("APPCloseCom"); }

  // Offers `name` and downloads it into `pathName`, watching the progress until the end.
  DownloadEnd Download(const std::string& name, const std::string& pathName) {
    line_.Unit().OfferFile(name, data_);
    control_.Call("SP4YMODEMDownload", {pathName});
    DownloadEnd end;
    WaitFor(
        [&] {
          end.topProgress =
              std::max(end.topProgress, control_.Get("SP4YMODEMProgress").LongValue());
          return (end.code = control_.Get("APPReceiveTest").LongValue()) != 255;
        },
        120s);
    return end;
  }

  const std::string data_ = mbus::testing::TransferPattern(kFileSize);
  mbus::testing::RegisteredLibrary library_{MBUSKUVX4_PATH};
  CentralUnitLine line_;
  Object control_ = CreateObject("MBusKuvX4.MBusKuvX4.1");
};

TEST_F(DownloadRoadTest, AFileThatCannotBeCreatedEndsTheDownloadAtOnce) {
  ASSERT_TRUE(library_.ok());
  const fs::path folder = line_.Dir() / "in";
  fs::create_directories(folder);
  std::ofstream(line_.Dir() / "outside.txt") << "keep";
  fs::create_symlink(line_.Dir() / "outside.txt", folder / "link.bin");
  fs::create_directory(folder / "taken.bin");
  const struct {
    const char* what;
    fs::path pathName;
    const char* offered;
  } cases[] = {
      {"missing folder", line_.Dir() / "missing", "meter.bin"},
      {"link at the name", folder, "link.bin"},
      {"folder at the name", folder, "taken.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DownloadEnd end = Download(c.offered, c.pathName.string());
    EXPECT_EQ(end.code, 4);
    EXPECT_EQ(end.topProgress, 0);
    EXPECT_EQ(control_.Get("SP4YMODEMProgress").LongValue(), 0);
  }
  EXPECT_FALSE(fs::exists(line_.Dir() / "missing"));
  EXPECT_TRUE(fs::is_symlink(folder / "link.bin"));
  EXPECT_EQ(mbus::testing::ReadWholeFile(line_.Dir() / "outside.txt"), "keep");
  EXPECT_TRUE(fs::is_directory(folder / "taken.bin"));

  // The next download into the folder goes through.
  const DownloadEnd end = Download("meter.bin", folder.string());
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.topProgress, 100);
  EXPECT_TRUE(mbus::testing::ReadWholeFile(folder / "meter.bin") == data_);
}

// The write fails once the file reaches 4 KiB: the end is 4, the part written is gone, and the
// progress never passed what was written (4096 of 9500 bytes).
TEST_F(DownloadRoadTest, AFileSizeLimitEndsTheDownloadAndRemovesThePart) {
  ASSERT_TRUE(library_.ok());
  const fs::path folder = line_.Dir() / "in";
  fs::create_directories(folder);
  DownloadEnd end;
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    end = Download("meter.bin", folder.string());
  }
  EXPECT_EQ(end.code, 4);
  EXPECT_LE(end.topProgress, 43);
  EXPECT_FALSE(fs::exists(folder / "meter.bin"));
  EXPECT_TRUE(fs::is_empty(folder));
}

// The names in `folder`, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A download of a file the folder holds already writes beside it: a download that fails, by a
// write that fails or by the unit breaking off, ends with 4 and leaves the older copy as it was
// and nothing else; one that ends regularly replaces it.
TEST_F(DownloadRoadTest, AFailedDownloadKeepsTheOlderCopyOfItsFile) {
  ASSERT_TRUE(library_.ok());
  const fs::path folder = line_.Dir() / "in";
  fs::create_directories(folder);
  const std::string older = "the good copy of yesterday";
  std::ofstream(folder / "meter.bin") << older;
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    EXPECT_EQ(Download("meter.bin", folder.string()).code, 4);
  }
  EXPECT_EQ(mbus::testing::ReadWholeFile(folder / "meter.bin"), older);
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"meter.bin"});

  line_.Unit().SetYmodemFaults({0, 0, 5});
  EXPECT_EQ(Download("meter.bin", folder.string()).code, 4);
  EXPECT_EQ(mbus::testing::ReadWholeFile(folder / "meter.bin"), older);
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"meter.bin"});

  const DownloadEnd end = Download("meter.bin", folder.string());
  EXPECT_EQ(end.code, 0);
  EXPECT_TRUE(mbus::testing::ReadWholeFile(folder / "meter.bin") == data_);
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"meter.bin"});
}

// A real full file system where this process may mount one (root with the right to mount);
// elsewhere the file-size limit above stands for it.
TEST_F(DownloadRoadTest, AFullFileSystemEndsTheDownloadAndRemovesThePart) {
  ASSERT_TRUE(library_.ok());
  const fs::path folder = line_.Dir() / "small";
  SmallFileSystem small(folder, 8);
  if (!small.mounted()) GTEST_SKIP() << "no file system may be mounted here";
  const DownloadEnd end = Download("meter.bin", folder.string());
  EXPECT_EQ(end.code, 4);
  EXPECT_LE(end.topProgress, 87);
  EXPECT_FALSE(fs::exists(folder / "meter.bin"));
}

}  // namespace
