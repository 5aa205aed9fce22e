#include "platform/ui/event_pump.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <vector>

#include "platform/ui/unattended.h"

namespace platform::ui {
namespace {

// Drops what a test left queued so the next test starts with an empty queue.
class EventPumpTest : public testing::Test {
 protected:
  void TearDown() override { QCoreApplication::processEvents(); }
};

TEST_F(EventPumpTest, DoEventsRunsPostedEventsAndDueTimers) {
  QObject receiver;
  int queued = 0;
  int zero_timer = 0;
  int short_timer = 0;
  QMetaObject::invokeMethod(
      &receiver, [&] { ++queued; }, Qt::QueuedConnection);
  QTimer::singleShot(0, &receiver, [&] { ++zero_timer; });
  QTimer::singleShot(20, &receiver, [&] { ++short_timer; });

  DoEvents();
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(zero_timer, 1);
  EXPECT_EQ(short_timer, 0);

  Sleep(40);
  DoEvents();
  EXPECT_EQ(short_timer, 1);
  EXPECT_EQ(queued, 1);
}

TEST_F(EventPumpTest, DoEventsDoesNotWaitForTimersThatAreNotDue) {
  QObject receiver;
  bool fired = false;
  QTimer::singleShot(5000, &receiver, [&] { fired = true; });
  QElapsedTimer clock;
  clock.start();
  DoEvents();
  EXPECT_LT(clock.elapsed(), 500);
  EXPECT_FALSE(fired);
}

TEST_F(EventPumpTest, APacerHandlesEventsAtOnceThenOncePerInterval) {
  QObject receiver;
  int queued = 0;
  auto post = [&] {
    QMetaObject::invokeMethod(
        &receiver, [&] { ++queued; }, Qt::QueuedConnection);
  };
  // A long interval, so that a busy machine cannot let it pass between the calls.
  EventPacer pacer(std::chrono::milliseconds(60000));
  post();
  pacer.DoEvents();
  EXPECT_EQ(queued, 1);
  post();
  for (int i = 0; i < 100; ++i) pacer.DoEvents();
  EXPECT_EQ(queued, 1);  // still waiting for the next pass

  EventPacer quick(std::chrono::milliseconds(1));
  quick.DoEvents();
  EXPECT_EQ(queued, 2);
  post();
  Sleep(5);
  quick.DoEvents();
  EXPECT_EQ(queued, 3);
}

TEST_F(EventPumpTest, SleepWaitsWithoutHandlingEvents) {
  QObject receiver;
  bool ran = false;
  QMetaObject::invokeMethod(
      &receiver, [&] { ran = true; }, Qt::QueuedConnection);
  QElapsedTimer clock;
  clock.start();
  Sleep(30);
  EXPECT_GE(clock.elapsed(), 30);
  EXPECT_FALSE(ran);
}

TEST_F(EventPumpTest, ATestCanTakeTheSleepsAndPutTheRealWaitBack) {
  std::vector<int32_t> asked;
  SetSleepForTesting([&](int32_t ms) { asked.push_back(ms); });
  QElapsedTimer clock;
  clock.start();
  Sleep(5000);
  Sleep(20);
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(asked, (std::vector<int32_t>{5000, 20}));
  SetSleepForTesting(nullptr);
  clock.restart();
  Sleep(30);
  EXPECT_GE(clock.elapsed(), 30);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(EventPumpTest, SleepOfZeroOrLessReturnsAtOnce) {
  QElapsedTimer clock;
  clock.start();
  Sleep(0);
  Sleep(-1);
  Sleep(-2147483647 - 1);
  EXPECT_LT(clock.elapsed(), 500);
}

// An unattended chain holds for its own code, also nested and after DoEvents; the handlers that
// DoEvents serves inside it (an operator's click) are attended, a chain of their own included.
TEST_F(EventPumpTest, AChainMarksItsOwnCodeButNotTheEventsItServes) {
  QObject receiver;
  std::vector<bool> served;
  QMetaObject::invokeMethod(
      &receiver,
      [&] {
        served.push_back(IsUnattended());
        {
          UnattendedChain own;
          served.push_back(IsUnattended());
        }
        served.push_back(InUnattendedChain());
      },
      Qt::QueuedConnection);
  ASSERT_FALSE(IsUnattended());
  {
    UnattendedChain chain;
    EXPECT_TRUE(IsUnattended());
    {
      UnattendedChain nested;
      DoEvents();
      EXPECT_TRUE(InUnattendedChain());
    }
    EXPECT_TRUE(IsUnattended());
    EXPECT_FALSE(ShowsDialogs());
  }
  EXPECT_FALSE(IsUnattended());
  EXPECT_EQ(served, (std::vector<bool>{false, true, false}));
  // The process-wide mark of an unattended run holds in the served events too.
  SetUnattended(true);
  QMetaObject::invokeMethod(
      &receiver, [&] { served.push_back(IsUnattended()); }, Qt::QueuedConnection);
  DoEvents();
  SetUnattended(false);
  EXPECT_EQ(served.back(), true);
}

}  // namespace
}  // namespace platform::ui
