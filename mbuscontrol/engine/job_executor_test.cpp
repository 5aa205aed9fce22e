/*
 * Tests the script executor by queuing one job on a fresh channel and recording each
 * ExecuteScriptStep result up to the 0 that ends the script. The cases cover waits, unknown and
 * frame codes, the retries range, the midnight wrap of the minute wait, the handler table and the
 * layer renewal. Steps holds the job-queue lock around both the queue change and the stepping.
 */
#include <gtest/gtest.h>

#include "mbuscontrol/engine/channel_handlers.h"
#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {
namespace {

// The step results of a script of one job, stepped by hand on a channel without threads,
// until the script ends (at most 50 steps).
std::vector<int32_t> Steps(MBChannel& channel, int32_t code, int32_t parameter) {
  auto job = std::make_unique<MBChannelJob>();
  job->code = code;
  job->parameter = parameter;
  MBusLockGuard lock(MBusLockJobQueue);
  channel.jobQueue.push_back(std::move(job));
  // Step 1 selects the single queued job; the 50-step limit keeps a script that never returns 0
  // from hanging the test.
  channel.stepNumber = 1;
  std::vector<int32_t> results;
  for (int i = 0; i < 50; ++i) {
    results.push_back(channel.ExecuteScriptStep());
    if (results.back() == 0) break;
  }
  return results;
}

TEST(JobExecutorTest, StepsOfJobsThatNeedNoLine) {
  struct Case {
    int32_t code;
    int32_t parameter;
    std::vector<int32_t> steps;
  };
  const std::vector<int32_t> wait10 = [] {
    std::vector<int32_t> s(11, 95);
    s.push_back(0);
    return s;
  }();
  // Most single-job scripts give the job's own result and then 0, when the next step runs past the
  // end of the queue.
  const Case cases[] = {
      {14, 10, wait10},  // (10 + 1) steps of 95 ms
      {10, 0, {100, 0}},
      {11, 0, {100, 0}},
      {12, 0, {100, 0}},
      {77, 0, {100, 0}},  // unknown code
      {30, 0, {100, 0}},  // modem jobs act as unknown codes until registered
      {329, 0, {100, 0}},
      {15, 0, {100, 0}},  // no multiple of 0 to wait for
      {1, 5, {1, 0}},
      {5, 1, {100, 0}},    // a frame job on a channel without listen thread is
                           // skipped
      {105, 1, {100, 0}},  // skipped before its pass-through pause
  };
  for (const Case& c : cases) {
    MBChannel channel(kMBusChannelCount);
    EXPECT_EQ(Steps(channel, c.code, c.parameter), c.steps) << c.code;
    EXPECT_EQ(channel.jobResult, 4) << c.code;
    EXPECT_EQ(channel.waitUntilMinute, -1) << c.code;
  }
}

TEST(JobExecutorTest, RetriesJobSetsTheChannelsRetriesWithinItsRange) {
  // 0 and 1000 lie just outside the accepted range and must keep the default of 3.
  for (int32_t p : {0, 1, 999, 1000}) {
    MBChannel channel(kMBusChannelCount);
    Steps(channel, 1, p);
    MBusLockGuard lock(MBusLockLayer);
    EXPECT_EQ(channel.currentSettings.COMRetries, p >= 1 && p <= 999 ? p : 3) << p;
  }
}

TEST(JobExecutorTest, WaitForTheMinutePastMidnightWaitsForMidnight) {
  MBChannel channel(kMBusChannelCount);
  auto job = std::make_unique<MBChannelJob>();
  job->code = 15;
  // (0 / 1440 + 1) * 1440 is 1440, which reaches the end of the day and wraps to minute 0.
  job->parameter = 1440;
  MBusLockGuard lock(MBusLockJobQueue);
  channel.jobQueue.push_back(std::move(job));
  channel.stepNumber = 1;
  EXPECT_EQ(channel.ExecuteScriptStep(), 100);
  EXPECT_EQ(channel.waitUntilMinute, 0);
  // A break during the minute wait ends the script at once, drops the target minute and empties
  // the queue.
  channel.scriptBreakFlag = 1;
  EXPECT_EQ(channel.ExecuteScriptStep(), 0);
  EXPECT_EQ(channel.waitUntilMinute, -1);
  EXPECT_TRUE(channel.jobQueue.empty());
}

int32_t RegisteredJob(MBChannel&) { return 42; }

TEST(JobExecutorTest, RegisteredJobsRunThroughTheHandlerTable) {
  // The handler table is process-wide, so the entry is erased afterwards to keep code 33 unknown
  // in other tests.
  MBChannelHandlers().jobs[33] = RegisteredJob;
  MBChannel channel(kMBusChannelCount);
  EXPECT_EQ(Steps(channel, 33, 0), (std::vector<int32_t>{42, 0}));
  MBChannelHandlers().jobs.erase(33);
}

TEST(JobExecutorTest, LayerResetLogsAndKeepsTheFcbTables) {
  MBChannel channel(kMBusChannelCount);
  channel.LOGMaxEntries = 5;
  // A changed FCB entry shows whether the channel's tables survive the renewal.
  channel.fcb.fcbReqUd[7] = 0;
  channel.layer->connectTimeout = 5;  // marks the old layer
  channel.TELConnectTimeout = 70;
  EXPECT_EQ(Steps(channel, 16, 0), (std::vector<int32_t>{1, 0}));
  // The renewed layer takes the channel's TELConnectTimeout and points its layer 2 at the
  // channel's own FCB state.
  EXPECT_EQ(channel.layer->connectTimeout, 70);
  EXPECT_EQ(channel.layer->layer2.fcbState, &channel.fcb);
  EXPECT_EQ(channel.fcb.fcbReqUd[7], 0);
  MBusLockGuard lock(MBusLockLog);
  ASSERT_EQ(channel.log.size(), 1u);
  EXPECT_EQ(channel.log[0]->command, "16|||");
  EXPECT_EQ(channel.log[0]->result, 0);
}

}  // namespace
}  // namespace mbus
