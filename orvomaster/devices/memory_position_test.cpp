#include "orvomaster/devices/memory_position.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;
using platform::vb::Variant;

constexpr int64_t kT0 = 1'700'000'100;

// A ring of `slots` records every `step` s whose newest record (time `newest_tm`) is in slot
// `newest`; the slots before it in ring order hold the older records.
std::vector<int64_t> RegularRing(int slots, int newest, int64_t newest_tm, int64_t step = 900) {
  std::vector<int64_t> ring(slots);
  for (int back = 0; back < slots; ++back) {
    ring[((newest - 1 - back) % slots + slots) % slots] = newest_tm - back * step;
  }
  return ring;
}

// The slot (1-based) holding `tm`, or 0.
int SlotOf(const std::vector<int64_t>& ring, int64_t tm) {
  for (size_t i = 0; i < ring.size(); ++i) {
    if (ring[i] == tm) return static_cast<int>(i) + 1;
  }
  return 0;
}

// A Tolv logger (node 12) serving a given peak ring on loopback TCP, and the collector record
// that its slave information would leave.
class MemoryPositionTest : public ::testing::Test {
 protected:
  void Serve(std::vector<int64_t> ring) {
    tcp_.Close();
    if (server_) server_->Stop();
    server_ = std::make_unique<peers::PeerServer>();
    ring_ = ring;
    peers::TolvLoggerConfig config;
    config.peak_ring = std::move(ring);
    config.inputs = 8;
    logger_ = std::make_shared<peers::TolvLogger>(config);
    const int port = server_->ServeOnTcp(logger_);
    server_->Start();
    ASSERT_TRUE(testing::ConnectOnLoopback(tcp_, port));
    tolv_ = TolvTyp();
    tolv_.KNOTENADR = "0012";
    tolv_.IERTyp = "Tolv";
    tolv_.VERBINDUNG = "TCP";
    tolv_.TmOutRead = 1;
    tolv_.AnzPeak = static_cast<int32_t>(ring_.size());
    tolv_.PeakAktSpeicherPlatz = peers::NewestSlot(ring_);
    tolv_.PeakAktSpeicherPlatzTm = static_cast<Tm>(ring_[tolv_.PeakAktSpeicherPlatz - 1]);
  }
  void TearDown() override {
    tcp_.Close();
    if (server_) server_->Stop();
    ResetDevicesState();
    ResetFoundationState();
  }

  int32_t Search(int64_t target, std::string direction, int32_t counter = 2) {
    counter_ = counter;
    direction_ = std::move(direction);
    found_ = -1;
    return Tolv_SucheSpeicherplatzFuerDatum(line_port_, tcp_, tolv_, 0,
                                            Variant(static_cast<int32_t>(target)), found_, counter_,
                                            direction_);
  }
  // The slots probed, in order.
  std::vector<std::string> Probes() { return logger_->DataHeard(9); }

  std::unique_ptr<peers::PeerServer> server_;
  std::shared_ptr<peers::TolvLogger> logger_;
  platform::net::Winsock tcp_;
  platform::serial::PosixSerialPort line_port_{"/dev/null"};
  TolvTyp tolv_;
  std::vector<int64_t> ring_;
  int32_t found_ = 0;
  int32_t counter_ = 0;
  std::string direction_;
};

TEST_F(MemoryPositionTest, EstimatesAcrossTheWrapOfTheRing) {
  // Slot 5 is current; the date lies ten intervals earlier, in slot 2875 behind the wrap.
  Serve(RegularRing(2880, 5, kT0));
  EXPECT_EQ(Search(kT0 - 10 * 900, "<="), 2875);
  EXPECT_EQ(found_, kT0 - 10 * 900);
  EXPECT_EQ(Probes(), (std::vector<std::string>{"2874", "2875"}));
  EXPECT_EQ(counter_, 4);
}

TEST_F(MemoryPositionTest, TheDateOfTheCurrentSlotIsFoundOnTheSecondProbe) {
  Serve(RegularRing(96, 40, kT0));
  EXPECT_EQ(Search(kT0, ""), 40);
  EXPECT_EQ(direction_, "<=");
  EXPECT_EQ(Probes(), (std::vector<std::string>{"39", "40"}));
}

TEST_F(MemoryPositionTest, ARecordOnTheWrongSideGivesItsNeighbour) {
  Serve(RegularRing(96, 40, kT0));
  // "<=": the current slot's time is stated an interval early, so the first probe reads slot 39,
  // whose record lies 300 s after the date. The slot before it is the result; the found time
  // stays that of the probed record.
  tolv_.PeakAktSpeicherPlatzTm = static_cast<Tm>(kT0 - 900);
  EXPECT_EQ(Search(kT0 - 1200, "<="), 38);
  EXPECT_EQ(found_, kT0 - 900);
  EXPECT_EQ(Probes(), (std::vector<std::string>{"39"}));
  // ">=": the first probe reads slot 38, 300 s before the date; the next slot is read once
  // more, uncounted, and its time is found.
  tolv_.PeakAktSpeicherPlatzTm = static_cast<Tm>(kT0);
  EXPECT_EQ(Search(kT0 - 1500, ">="), 39);
  EXPECT_EQ(found_, kT0 - 900);
  EXPECT_EQ(counter_, 3);
  EXPECT_EQ(Probes(), (std::vector<std::string>{"39", "38", "39"}));
}

TEST_F(MemoryPositionTest, TheSlotBeforeSlotOneIsTheLastOfTheRing) {
  // Slot 1 holds a record 300 s after the date; slot 96 (the newest) lies before it.
  std::vector<int64_t> ring = RegularRing(96, 96, kT0);
  ring[0] = kT0 + 900;  // the ring runs on into slot 1
  Serve(ring);
  tolv_.PeakAktSpeicherPlatz = 2;  // an estimate that makes the first probe slot 1
  tolv_.PeakAktSpeicherPlatzTm = static_cast<Tm>(kT0 + 900);
  EXPECT_EQ(Search(kT0 + 600, "<="), 96);
  EXPECT_EQ(Probes(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(found_, kT0 + 900);
}

TEST_F(MemoryPositionTest, FailedProbesEndTheSearchWithMinusThree) {
  Serve(RegularRing(96, 40, kT0));
  // The family test of the probe keeps the letter case: "tolv" is no reading family.
  tolv_.IERTyp = "tolv";
  EXPECT_EQ(Search(kT0, "<="), -3);
  EXPECT_EQ(found_, 0);
  EXPECT_TRUE(Probes().empty());
  EXPECT_EQ(counter_, 3);

  tolv_.IERTyp = "Tolv";
  logger_->faults().SetAlways(Fault::Of(FaultKind::kSilence));
  EXPECT_EQ(Search(kT0, "<="), -3);
  EXPECT_EQ(found_, 0);
  EXPECT_FALSE(Probes().empty());
}

TEST_F(MemoryPositionTest, NoFileIntervalOrNoRingGivesMinusThreeWithoutARequest) {
  Serve(RegularRing(96, 40, kT0));
  counter_ = 2;
  direction_ = "<=";
  EXPECT_EQ(Tolv_SucheSpeicherplatzFuerDatum(line_port_, tcp_, tolv_, 2, Variant(int32_t{kT0}),
                                             found_, counter_, direction_),
            -3);
  tolv_.AnzPeak = 0;
  EXPECT_EQ(Search(kT0, "<="), -3);
  EXPECT_EQ(found_, 0);
  EXPECT_TRUE(Probes().empty());
}

TEST_F(MemoryPositionTest, RecordsThatKeepItMovingEndWithMinusTwo) {
  // After clock jumps every even slot holds a record ten intervals after the date, so each
  // probe moves ten slots back onto another even slot, round the ring.
  const int64_t date = kT0 - 50 * 900;
  std::vector<int64_t> ring(96);
  for (int i = 0; i < 96; ++i) ring[i] = (i + 1) % 2 == 0 ? date + 9000 : date - 9000;
  Serve(ring);
  tolv_.PeakAktSpeicherPlatz = 50;
  tolv_.PeakAktSpeicherPlatzTm = static_cast<Tm>(date + 900);
  EXPECT_EQ(Search(date, "<="), -2);
  EXPECT_EQ(found_, 0);
  EXPECT_EQ(counter_, 51);
  EXPECT_EQ(Probes().size(), 49u);
}

TEST_F(MemoryPositionTest, ADateValueIsTakenAsItsTm) {
  // 14.11.2023 22:15:00 is the Tm 1700000100.
  Serve(RegularRing(96, 40, kT0));
  counter_ = 2;
  direction_ = ">=";
  const platform::vb::VbDate date = platform::vb::SerialFromCivil(2023, 11, 14, 22, 15, 0);
  EXPECT_EQ(Tolv_SucheSpeicherplatzFuerDatum(line_port_, tcp_, tolv_, 0, Variant(date), found_,
                                             counter_, direction_),
            40);
  EXPECT_EQ(found_, kT0);
}

// The oracle over a table of rings: the search ends on a slot whose record lies in the
// direction's window of the date, or on the neighbour of a record less than one interval off
// on the wrong side; on rings out of time order -2 is accepted too.
TEST_F(MemoryPositionTest, MeetsTheWindowOracleOverATableOfRings) {
  struct Ring {
    std::string name;
    std::vector<int64_t> times;
    // False for rings out of time order and for rings whose gaps make them span more than the
    // ring's length in intervals: an estimate a whole ring off cannot settle there.
    bool settles;
  };
  std::vector<int64_t> gaps = RegularRing(64, 20, kT0);
  for (int i = 0; i < 64; ++i) {
    const int age = (20 - 1 - i + 64) % 64;  // 0 for the newest
    if (age >= 5) gaps[i] -= 1800;           // two intervals missing after the fifth newest
    if (age >= 30) gaps[i] -= 7200;          // eight more missing further back
  }
  std::vector<int64_t> jumped = RegularRing(64, 50, kT0);
  for (int i = 0; i < 30; ++i) jumped[i] += 3 * 86400;  // a clock set days ahead, then back
  std::vector<int64_t> filling(64, 0);
  for (int i = 0; i < 25; ++i) filling[i] = kT0 - (24 - i) * 900;  // not yet wrapped
  const Ring rings[] = {
      {"regular, wrapped", RegularRing(64, 7, kT0), true},
      {"newest in the last slot", RegularRing(64, 64, kT0), true},
      {"with gaps", gaps, false},
      {"clock jumps", jumped, false},
      {"partly filled", filling, false},
  };
  for (const Ring& ring : rings) {
    Serve(ring.times);
    std::vector<int64_t> targets;
    for (size_t i = 0; i < ring.times.size(); i += 5) {
      if (ring.times[i] == 0) continue;
      for (int64_t offset : {0, -300, 899}) targets.push_back(ring.times[i] + offset);
    }
    for (const std::string direction : {"<=", ">="}) {
      for (int64_t target : targets) {
        const int32_t slot = Search(target, direction);
        const std::string what = ring.name + " " + direction + " " + std::to_string(target);
        if (slot == -2 && !ring.settles) continue;
        // Without a record in the window (a date outside the ring's span or in a gap) the
        // search still ends on a slot of the ring or gives up.
        bool window_holds_record = false;
        for (int64_t t : ring.times) {
          const int64_t dt = t - target;
          if (t != 0 && (direction == "<=" ? (-900 < dt && dt <= 0) : (0 <= dt && dt <= 900))) {
            window_holds_record = true;
          }
        }
        if (!window_holds_record) {
          EXPECT_TRUE(slot == -2 || (slot >= 1 && slot <= tolv_.AnzPeak)) << what;
          continue;
        }
        ASSERT_GE(slot, 1) << what;
        ASSERT_LE(slot, tolv_.AnzPeak) << what;
        const int64_t at = ring.times[slot - 1];
        const int64_t d = at - target;
        const bool in_window = direction == "<=" ? (-900 < d && d <= 0) : (0 <= d && d <= 900);
        if (in_window && at == found_) continue;
        // The neighbour of a record on the wrong side.
        if (direction == "<=") {
          const int64_t off = found_ - target;
          EXPECT_TRUE(off > 0 && off < 900 && slot == (SlotOf(ring.times, found_) + 62) % 64 + 1)
              << what << " slot " << slot << " found " << found_;
        } else {
          const int before = (slot + 62) % 64 + 1;
          const int64_t off = ring.times[before - 1] - target;
          EXPECT_TRUE(off < 0 && off > -900 && at == found_)
              << what << " slot " << slot << " found " << found_;
        }
        // On a regular ring the scan's slot is the answer.
        if (ring.settles) {
          EXPECT_TRUE(in_window) << what << " slot " << slot;
        }
      }
    }
  }
}

// The same search through a Kesk module's record reads ("06").
TEST(MemoryPositionKeskTest, ProbesAKeskRingWithItsRecordCommand) {
  peers::KeskV3Config config;
  config.firmware = "2.5";
  config.peak_ring = RegularRing(200, 3, kT0);
  config.minute_ring = RegularRing(200, 3, kT0 + 3 * 60, 60);
  auto module = std::make_shared<peers::KeskV3Module>(config);
  peers::PeerServer server;
  const int port = server.ServeOnTcp(module);
  server.Start();
  platform::net::Winsock tcp;
  ASSERT_TRUE(testing::ConnectOnLoopback(tcp, port));
  platform::serial::PosixSerialPort unused("/dev/null");
  TolvTyp tolv;
  tolv.KNOTENADR = "123";
  tolv.IERTyp = "KeskV3";
  tolv.VERBINDUNG = "TCP";
  tolv.SlaveVersion = "2.5";
  tolv.TmOutRead = 1;
  tolv.AnzPeak = 200;
  tolv.PeakAktSpeicherPlatz = 3;
  tolv.PeakAktSpeicherPlatzTm = static_cast<Tm>(kT0);
  int32_t found = 0, counter = 2;
  std::string direction = "<=";
  EXPECT_EQ(Tolv_SucheSpeicherplatzFuerDatum(unused, tcp, tolv, 0, Variant(int32_t{kT0 - 4500}),
                                             found, counter, direction),
            198);
  EXPECT_EQ(found, kT0 - 4500);
  EXPECT_EQ(module->RequestsHeard(), (std::vector<std::string>{"y012306197x", "y012306198x"}));

  // A search of the minute file probes the minute records ("19") every 60 s.
  tolv.PeakAktSpeicherPlatzTm = static_cast<Tm>(kT0 + 3 * 60);
  EXPECT_EQ(Tolv_SucheSpeicherplatzFuerDatum(unused, tcp, tolv, 1, Variant(int32_t{kT0 - 120}),
                                             found, counter, direction),
            198);
  EXPECT_EQ(found, kT0 - 120);
  EXPECT_EQ(module->RequestsHeard().back(), "y012319198x");
  tcp.Close();
  server.Stop();
  ResetDevicesState();
}

}  // namespace
}  // namespace orvo
