// The logger memory readout killed with SIGKILL in a process of its own, then run again: the
// raw table ends with exactly the logger's records, none lost and none twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/acquisition/logger_readout.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "tests/peers/faults.h"

extern char** environ;

namespace orvo {
namespace {

using Clock = std::chrono::steady_clock;
using testing::kFirstRecordTm;

// The readout of collector 1 in a child process, with the program's clock at the logger's
// once it holds `records` records.
class ChildReadout {
 public:
  explicit ChildReadout(int64_t records) {
    const std::string now = std::to_string(kFirstRecordTm + 900 * (records - 1) + 60);
    std::vector<std::string> args = {ORVO_LOGGER_READOUT_CHILD, "005", now};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  }
  ~ChildReadout() { Kill(); }

  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

// Waits, up to 30 s, until the logger has been asked for the record at `position` after
// its first `heard` record requests.
bool Asked(testing::LoggerReadoutBasis& b, size_t heard, int position) {
  const auto end = Clock::now() + std::chrono::seconds(30);
  for (;;) {
    const std::vector<std::string> asked = b.logger->DataHeard(9);
    for (size_t k = heard; k < asked.size(); ++k) {
      if (asked[k] == std::to_string(position)) return true;
    }
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(LoggerReadoutKillTest, AKilledReadoutLosesOnlyItsOpenBlockAndTheNextRunStoresTheRest) {
  testing::LoggerReadoutBasis b(2880);
  b.Records(30);
  ASSERT_EQ(b.Run(), 30);
  b.Records(400);

  {
    // Killed in its first block: held by a logger that stops answering a few records in.
    const size_t heard = b.logger->DataHeard(9).size();
    ChildReadout child(400);
    ASSERT_TRUE(Asked(b, heard, 30));  // the check read of the last stored position
    const auto first_read = Clock::now();
    ASSERT_TRUE(Asked(b, heard, 35));
    b.logger->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
    // The child waits for an answer once the logger's count stands still.
    for (int answered = -1; answered != b.logger->AnsweredRequests();) {
      answered = b.logger->AnsweredRequests();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::vector<std::string> seen = b.Rows();
    // Its rows are not committed before the block is a second old.
    if (Clock::now() - first_read < std::chrono::milliseconds(800)) {
      EXPECT_EQ(seen.size(), 30u) << "rows of the open block were committed";
    } else {
      GTEST_LOG_(INFO) << "too slow a machine to see the open block: " << seen.size() << " rows";
    }
    child.Kill();
    b.logger->faults().SetAlways(peers::Fault{});
  }
  {
    // Killed at any moment later, when at least one block has been committed.
    const size_t heard = b.logger->DataHeard(9).size();
    ChildReadout child(400);
    ASSERT_TRUE(Asked(b, heard, 180));
    child.Kill();
    EXPECT_GT(b.Rows().size(), 30u);
  }

  EXPECT_GE(b.Run(), 0) << LetzterFehler;
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 399));
  EXPECT_EQ(b.record.PeakLastReadPos, 400);
}

}  // namespace
}  // namespace orvo
