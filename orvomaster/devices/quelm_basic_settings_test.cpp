/*
 * Tests Quelm_GrundeinstellungLesen against a simulated station peer. The tests cover the fields
 * read, the rounding of counts, the fixed input count for node 8195, and each refusal. Each
 * refusal must leave the record untouched and set a matching LetzterFehler text. A count outside
 * the Integer range must raise error 6. Devices and foundation state are reset after each test, so
 * LetzterFehler and the peer settings do not carry over.
 */
#include "orvomaster/devices/quelm_basic_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

// A G8 answer after the address (answer field i is element i - 1): firmware in 7 and 8,
// outputs 10, inputs 11, analog inputs 13, device inputs 15, reference input 18.
std::vector<std::string> G8Fields(const std::string& outputs, const std::string& inputs) {
  // Eighteen fields: "V3.1" and "2024" give the version, "4" the analog inputs, "16.6" the device
  // inputs and "2" the reference input. The output and input counts are passed in by the caller.
  return {"1",     "0",    "0", "0", "0", "0",    "V3.1", "2024", "0",
          outputs, inputs, "0", "4", "0", "16.6", "0",    "0",    "2"};
}

class QuelmBasicSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer_.connected()); }
  void TearDown() override {
    ResetDevicesState();
    ResetFoundationState();
  }
  // The label is handed in only to fill the signature; the function does not use it.
  int32_t Read(testing::QuelmStationPeer& peer) {
    return Quelm_GrundeinstellungLesen(peer.tcp(), peer.comm(), peer.collector(), label_);
  }
  testing::QuelmStationPeer peer_;
  PlainStatusLabel label_;
};

TEST_F(QuelmBasicSettingsTest, FillsFirmwareAndCounts) {
  peer_.station().SetAnswer("G8", G8Fields("8", "2.5"));
  peer_.collector().Status = "OK";
  ASSERT_EQ(Read(peer_), 0) << LetzterFehler;
  const TolvTyp& c = peer_.collector();
  // Node 0012 of the peer gives the request "y0012G8;1;0;x", recorded in MsgSend.
  EXPECT_EQ(c.MsgSend, "y0012G8;1;0;x");
  EXPECT_EQ(c.SlaveVersion, "V3.1/2024");
  EXPECT_EQ(c.Ausgaenge, 8);
  EXPECT_EQ(c.AnzEing, 2);  // 2.5 to the even neighbour
  EXPECT_EQ(c.AnalogEingaenge, 4);
  EXPECT_EQ(c.AnzEingGeraet, 17);  // "16.6" read with a decimal point
  EXPECT_EQ(c.BezugsEingNr, 2);
}

TEST_F(QuelmBasicSettingsTest, AShortAnswerGivesZeroCountsAndAnOpenVersion) {
  // Six fields: field 7 is the check, field 8 is missing.
  peer_.station().SetAnswer("G8", {"1", "0", "0", "0", "0", "0"});
  // The earlier 5 must become 0, showing that a missing field reads as count 0 rather than keeping
  // the old value.
  peer_.collector().AnzEing = 5;
  ASSERT_EQ(Read(peer_), 0);
  EXPECT_TRUE(peer_.collector().SlaveVersion.ends_with("x/")) << peer_.collector().SlaveVersion;
  EXPECT_EQ(peer_.collector().AnzEing, 0);
  EXPECT_EQ(peer_.collector().Ausgaenge, 0);
}

TEST_F(QuelmBasicSettingsTest, StationFixedToNineInputs) {
  // A second peer with node "8195": the station reports 16 inputs, yet the record must hold 9.
  testing::QuelmStationPeer station8195("8195");
  ASSERT_TRUE(station8195.connected());
  station8195.station().SetAnswer("G8", G8Fields("2", "16"));
  ASSERT_EQ(Read(station8195), 0);
  EXPECT_EQ(station8195.collector().AnzEing, 9);
}

TEST_F(QuelmBasicSettingsTest, RefusalsLeaveTheRecordAsItWas) {
  struct Case {
    const char* name;
    std::string status;
    std::vector<std::string> answer;  // empty: the station stays silent
    int32_t result;
    std::string text_start;
  };
  // "Close " lacks "OK" and gives -1. "Ok" passes because the status is compared in upper case.
  // 151 inputs and 33 outputs exceed the record's 150 and 32, and -3 and -1 are negative counts,
  // all giving -2.
  const std::vector<Case> cases = {
      {"no link", "Close ", G8Fields("2", "16"), -1,
       "Quelm_Grundeinstellung Lesen : Keine Verbindung"},
      {"no answer", "Ok", {}, -2, "Quelm_GrundeinstellungLesen : Keine Antwort"},
      {"151 inputs", "Ok", G8Fields("2", "151"), -2, "Quelm_GrundeinstellungLesen : Zu viele"},
      {"33 outputs", "Ok", G8Fields("33", "16"), -2, "Quelm_GrundeinstellungLesen : Zu viele"},
      {"-3 inputs", "Ok", G8Fields("2", "-3"), -2, "Quelm_GrundeinstellungLesen : Negative"},
      {"-1 outputs", "Ok", G8Fields("-1", "16"), -2, "Quelm_GrundeinstellungLesen : Negative"},
  };
  for (const Case& c : cases) {
    TolvTyp& record = peer_.collector();
    record.Status = c.status;
    record.TmOutRead = 0.2;
    record.SlaveVersion = "before";
    record.AnzEing = 7;
    record.Ausgaenge = 3;
    if (c.answer.empty()) {
      // The silent case still sets an answer, but the lasting kSilence fault keeps the station
      // from replying at all.
      peer_.station().SetAnswer("G8", {"x"});
      peer_.station().faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
    } else {
      peer_.station().SetAnswer("G8", c.answer);
    }
    // AnzSend is reset so that the silent case can show its three send attempts.
    record.AnzSend = 0;
    EXPECT_EQ(Read(peer_), c.result) << c.name;
    // rfind at position 0 returning 0 checks that LetzterFehler starts with the expected text.
    EXPECT_EQ(LetzterFehler.rfind(c.text_start, 0), 0u) << c.name << ": " << LetzterFehler;
    EXPECT_EQ(record.SlaveVersion, "before") << c.name;
    EXPECT_EQ(record.AnzEing, 7) << c.name;
    EXPECT_EQ(record.Ausgaenge, 3) << c.name;
    if (c.answer.empty()) {
      EXPECT_EQ(record.AnzSend, 3) << c.name;
    }
    // Clears the lasting fault so the next case gets answers again.
    peer_.station().faults().SetAlways({});
  }
}

TEST_F(QuelmBasicSettingsTest, ACountPastTheIntegerRangeRaisesOverflow) {
  // "40000" is past the Integer range, so CInt raises VB error 6 (Overflow) out of the read.
  peer_.station().SetAnswer("G8", G8Fields("2", "40000"));
  EXPECT_EQ(platform::vb::ErrorOf([&] { Read(peer_); }), 6);
}

}  // namespace
}  // namespace orvo
