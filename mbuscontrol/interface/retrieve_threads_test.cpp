// The retrieve members called in a loop on one thread while another runs requests, resizes and
// clears the telegram log, and a third reopens the port (a new layer object each time). They
// take their copies under the locks the writers take; this runs under the address and thread
// sanitizers too. The raw layer-1 buffers are left out: they read whatever is there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "mbuscontrol/interface/testing/line_control.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using testing::LineControl;
using testing::WaitFor;

platform::automation::Object OwnObject() {
  OrvoObjectHandle handle{};
  ControlClassObject()->create_instance(&handle);
  return platform::automation::Object(handle);
}

TEST(RetrieveThreadsTest, ReadersBesideRequestsLogChangesAndReopenings) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  std::atomic<bool> stop{false};
  std::atomic<int> requests{0};
  std::atomic<int> reads{0};
  std::thread requester([&] {
    platform::automation::Object mine = OwnObject();
    while (!stop) {
      mine.Call("APPREQUD2", {1});
      WaitFor([&] { return mine.Get("APPReceiveTest").LongValue() != 255 || stop; }, 5s);
      const int n = ++requests;
      mine.Put("LOGMaxEntries", n % 3 == 0 ? 1 : 4);
      if (n % 5 == 0) mine.Call("LOGReset");
    }
  });
  std::thread reader([&] {
    platform::automation::Object mine = OwnObject();
    while (!stop) {
      mine.Get("LOGRetrieveCookedDataHex", {0, -1});
      mine.Get("LOGRetrieveCookedDataDec4", {0, -1});
      mine.Get("LOGRetrieveRawDataDec", {1, 0});
      mine.Get("APPRetrieveCookedDataDec");
      mine.Get("APPRetrieveCookedDataHex3");
      mine.Get("ML2Data");
      mine.Get("ML1IsReceiveActive");
      mine.Get("ML2GetLastCField");
      ++reads;
    }
  });
  ASSERT_TRUE(WaitFor([&] { return requests > 2 && reads > 2; }));
  for (int i = 0; i < 30; ++i) {
    line.Control().Call(i % 3 == 2 ? "COMClose" : "COMOpen");
    std::this_thread::sleep_for(10ms);
  }
  stop = true;
  requester.join();
  reader.join();

  // Afterwards the log still reads whole entries of the newest requests.
  auto& control = line.Control();
  control.Put("COMRetries", 3);
  control.Call("COMOpen");
  control.Put("LOGMaxEntries", 4);
  control.Call("APPREQUD2", {1});
  ASSERT_EQ(line.WaitForAnswer(), 3);
  const int32_t newest = control.Get("LOGUpperBound").LongValue();
  const std::string entry = control.Get("LOGRetrieveCookedDataDec", {newest, 0}).StringValue();
  const std::string answer = control.Get("APPRetrieveCookedDataDec").StringValue();
  ASSERT_GT(entry.size(), answer.size());
  EXPECT_EQ(entry.substr(entry.size() - answer.size()), answer);
}

}  // namespace
}  // namespace mbus
