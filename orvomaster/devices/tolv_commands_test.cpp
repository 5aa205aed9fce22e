/*
 * Tests the Tolv command layer against a simulated Tolv logger served both on loopback TCP and on
 * a pseudo-terminal. The cases cover repeats and refusals of the send, node 0 and the raised
 * time-out, the function-8 fields, and the slot and oldest-record readers. They also cover record
 * splitting by width, the input update, the size limit and the Mandant 2230 shift. Faults pushed
 * into the logger's queue shape its next answers. Global state the code writes is reset in
 * TearDown, or at the end of a fixture-less test.
 */
#include "orvomaster/devices/tolv_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/open_peer_line.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/devices/tolv_link.h"
#include "orvomaster/foundation/state.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;

// This builds a node-12 collector with a one-second read time-out and a 2880-slot peak ring;
// verbindung is stored as given.
TolvTyp Collector(const std::string& verbindung) {
  TolvTyp tolv;
  tolv.KNOTENADR = "0012";
  tolv.VERBINDUNG = verbindung;
  tolv.IERTyp = "Tolv";
  tolv.TmOutRead = 1;
  tolv.AnzPeak = 2880;
  return tolv;
}

// A Tolv logger (node 12) on loopback TCP and, as a second line, on a pseudo-terminal.
class TolvCommandsTest : public ::testing::Test {
 protected:
  // One logger object backs both the pseudo-terminal and the TCP port, so queued faults and answer
  // counts apply to either link. The ASSERT returns only from this helper.
  void Serve(peers::TolvLoggerConfig config = {}) {
    logger_ = std::make_shared<peers::TolvLogger>(config);
    line_ = std::make_unique<testing::PeerSerialLine>(logger_);
    const int port = server_.ServeOnTcp(logger_);
    server_.Start();
    ASSERT_TRUE(testing::ConnectOnLoopback(socket_, port));
  }
  void TearDown() override {
    // The serial port is closed before the fixture drops the line, and every global the tests
    // change is reset, so no state reaches the next test.
    if (line_) ComPortSchliessen(line_->port());
    socket_.Close();
    server_.Stop();
    TolvLeseFrei = false;
    ResetDevicesState();
    ResetFoundationState();
  }

  // Both the serial port and the socket are passed, with installation 5, file 0 and number 1.
  int32_t Send(TolvTyp& tolv, int16_t funktion, const std::string& daten, int32_t tries) {
    return Tolv_SendeBefehl(line_->port(), socket_, tolv, befehl_, antwort_, 5, 0, funktion, 1,
                            daten, tries);
  }

  peers::PeerServer server_;
  std::shared_ptr<peers::TolvLogger> logger_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  platform::net::Winsock socket_;
  TolvBefehlTyp befehl_;
  TolvBefehlTyp antwort_;
};

TEST_F(TolvCommandsTest, SilenceIsTriedAgainAndARefusedAnswerIsNot) {
  Serve();
  // This test uses link "V11" and opens the pseudo-terminal line first; the others use "TCP"
  // without opening it.
  ASSERT_TRUE(testing::OpenPeerLine(*line_));
  TolvTyp tolv = Collector("V11");
  // 0.5 is kept as it is, because only values below 0.5 are raised, so each silence ends after
  // half a second.
  tolv.TmOutRead = 0.5;
  logger_->faults().Push(Fault::Of(FaultKind::kSilence));
  logger_->faults().Push(Fault::Of(FaultKind::kSilence));
  // Two silences with two tries: both attempts time out, giving -3 with two sends and two errors.
  EXPECT_EQ(Send(tolv, 8, "0", 2), -3);
  EXPECT_EQ(tolv.AnzSend, 2);
  EXPECT_EQ(tolv.AnzFehler, 2);

  logger_->faults().Push(Fault::Of(FaultKind::kSilence));
  // One silence, then an answer: the second attempt succeeds, and the counts rise to 4 sends and 3
  // errors.
  EXPECT_EQ(Send(tolv, 8, "0", 2), 0);
  EXPECT_EQ(tolv.AnzSend, 4);
  EXPECT_EQ(tolv.AnzFehler, 3);
  // The data starts with the logger's default firmware and serial number.
  EXPECT_EQ(antwort_.Daten.rfind("V2.05;4711;0;", 0), 0u);

  const int answered = logger_->AnsweredRequests();
  // A bad checksum still counts as an answer: one send, no repeat, -4. The logger answers exactly
  // one more request, and LetzterFehler starts with the prefix and the refused frame.
  logger_->faults().Push(Fault::Of(FaultKind::kBadChecksum));
  EXPECT_EQ(Send(tolv, 8, "0", 2), -4);
  EXPECT_EQ(logger_->AnsweredRequests(), answered + 1);
  EXPECT_EQ(tolv.AnzSend, 5);
  EXPECT_EQ(tolv.AnzFehler, 4);
  EXPECT_EQ(LetzterFehler.rfind("Fehler beim senden : y0009", 0), 0u) << LetzterFehler;
}

TEST_F(TolvCommandsTest, NodeZeroSendsNothingAndAShortTimeOutIsRaised) {
  Serve();
  TolvTyp tolv = Collector("TCP");
  // With node "0000" the send returns -1 before anything is sent or counted.
  tolv.KNOTENADR = "0000";
  EXPECT_EQ(Send(tolv, 8, "0", 2), -1);
  EXPECT_EQ(tolv.AnzSend, 0);
  tolv.KNOTENADR = "0012";
  // 0.2 is below 0.5, so the send writes 3.0 back into the collector.
  tolv.TmOutRead = 0.2;
  EXPECT_EQ(Send(tolv, 8, "0", 2), 0);
  EXPECT_EQ(tolv.TmOutRead, 3.0);
  // The request carries the collector's node, 12, and the caller's installation, 5.
  EXPECT_EQ(befehl_.Knoten, 12);
  EXPECT_EQ(befehl_.Anlage, 5);
}

TEST_F(TolvCommandsTest, SerialNumberTakesFirmwareTimeBaseAndClock) {
  // Firmware 1.70 keeps its clock eight years back.
  Serve({.firmware = "V1.70", .serial = "80815", .time_base = 252460800});
  TolvTyp tolv = Collector("TCP");
  // Function 8 fills in the version and serial number, the time base derived from "V1.70", and a
  // start time within 5 s of the logger's clock.
  ASSERT_EQ(Tolv_LeseSeriennummer(line_->port(), socket_, befehl_, antwort_, tolv), 0);
  EXPECT_EQ(tolv.SlaveVersion, "V1.70");
  EXPECT_EQ(tolv.Seriennummer, "80815");
  EXPECT_EQ(tolv.TmBasis, 252460800);
  EXPECT_NEAR(tolv.StartZeit, logger_->NowTm(), 5);
}

TEST_F(TolvCommandsTest, CurrentSlotsGiveTheirRecordTimes) {
  Serve();
  TolvTyp tolv = Collector("TCP");
  // The current slots come from the logger, so both reads hit records that exist.
  tolv.PeakAktSpeicherPlatz = logger_->CurrentSlot(0);
  tolv.MinAktSpeicherPlatz = logger_->CurrentSlot(1);
  ASSERT_EQ(Tolv_LeseSpeicherPlatz(line_->port(), socket_, befehl_, antwort_, tolv), 0);
  EXPECT_EQ(tolv.PeakAktSpeicherPlatzTm, logger_->RecordTm(0, tolv.PeakAktSpeicherPlatz));
  EXPECT_EQ(tolv.MinAktSpeicherPlatzTm, logger_->RecordTm(1, tolv.MinAktSpeicherPlatz));

  // A minute slot the logger does not have fails the read, except under Mandant 900.
  tolv.MinAktSpeicherPlatz = 99999;
  // Slot 99999 is not in the minute file: the peak time is set, but the minute time stays 0 and
  // the result is -3.
  EXPECT_EQ(Tolv_LeseSpeicherPlatz(line_->port(), socket_, befehl_, antwort_, tolv), -3);
  EXPECT_EQ(tolv.MinAktSpeicherPlatzTm, 0);
  // MandantNr is global here; TearDown resets it.
  MandantNr = "900";
  EXPECT_EQ(Tolv_LeseSpeicherPlatz(line_->port(), socket_, befehl_, antwort_, tolv), 0);
  tolv.PeakAktSpeicherPlatz = 99999;
  // A failed peak read gives -2 even under Mandant 900.
  EXPECT_EQ(Tolv_LeseSpeicherPlatz(line_->port(), socket_, befehl_, antwort_, tolv), -2);
}

TEST_F(TolvCommandsTest, FirstRecordFollowsTheRing) {
  // 100 peak periods recorded: the ring has not wrapped, slot 1 is the oldest.
  Serve({.first_record_tm = peers::LocalStandardTm() - 100 * 900});
  TolvTyp tolv = Collector("TCP");
  // Both starting points end at slot 1. For the real current slot, slot current + 2 is still empty
  // (time 0). For 2879, current + 2 = 2881 passes AnzPeak.
  for (const int32_t current : {logger_->CurrentSlot(0), 2879}) {
    tolv.PeakAktSpeicherPlatz = current;
    ASSERT_EQ(Tolv_LeseDatenAnfang(line_->port(), socket_, befehl_, antwort_, tolv), 0);
    EXPECT_EQ(tolv.PeakDatenVonSpeicherPlatz, 1) << current;
    EXPECT_EQ(tolv.PeakDatenVonSpeicherPlatzTm, logger_->RecordTm(0, 1));
  }
}

TEST_F(TolvCommandsTest, FirstRecordAfterTheRingWrapped) {
  // 5000 periods of 900 s exceed 2880 slots, so the ring has wrapped and slot current + 2 holds a
  // record.
  Serve({.first_record_tm = peers::LocalStandardTm() - 5000 * 900});
  TolvTyp tolv = Collector("TCP");
  tolv.PeakAktSpeicherPlatz = logger_->CurrentSlot(0);
  // This guards the wrapped branch, which needs current + 2 to stay within AnzPeak.
  ASSERT_LE(tolv.PeakAktSpeicherPlatz + 2, 2880);
  ASSERT_EQ(Tolv_LeseDatenAnfang(line_->port(), socket_, befehl_, antwort_, tolv), 0);
  EXPECT_EQ(tolv.PeakDatenVonSpeicherPlatz, tolv.PeakAktSpeicherPlatz + 2);
  EXPECT_EQ(tolv.PeakDatenVonSpeicherPlatzTm, logger_->RecordTm(0, tolv.PeakAktSpeicherPlatz + 2));
}

// A stored record: its time, the values at `width` each, checksum and final character.
TolvBefehlTyp Record(int16_t datei, int32_t nummer, const std::string& time,
                     const std::vector<std::string>& values) {
  TolvBefehlTyp antwort;
  antwort.Datei = datei;
  antwort.Nummer = nummer;
  antwort.Daten = time;
  for (const auto& v : values) antwort.Daten += v;
  // The 5-digit checksum covers the time and values, and a blank follows as the final character;
  // these are the six characters that Parse's function-9 check strips.
  antwort.Daten += Tolv_CRCBerechnen(antwort.Daten, 5) + " ";
  return antwort;
}

TEST(Tolv_ZaehlerwerteZerlegen, WidthFollowsFirmwareFileAndNumber) {
  struct Case {
    std::string firmware;
    TolvBefehlTyp record;
    std::vector<int32_t> expected;
  } cases[] = {
      {"V1.13",
       Record(0, 1, "0000001000", std::vector<std::string>(8, "00042")),
       {1000, 42, 42, 42, 42, 42, 42, 42, 42}},
      {"V1.14", Record(1, 1, "0000001000", {"0007", "0008"}), {1000, 7, 8}},
      {"V1.14", Record(1, 0, "0000001000", {"0000000007", "0000000008"}), {1000, 7, 8}},
      {"V2.05", Record(0, 1, "0000001000", {"0000000007", "0000000008"}), {1000, 7, 8}},
  };
  // Firmware 1.13 on file 0 with number 1 reads 5-character values, and 1.14 on file 1 reads 4.
  // Number 0, or firmware 2.05, reads 10.
  for (auto& c : cases) {
    TolvTyp tolv;
    tolv.SlaveVersion = c.firmware;
    std::vector<int32_t> werte;
    EXPECT_EQ(Tolv_ZaehlerwerteZerlegen(tolv, c.record, werte, false), 0);
    // werte holds count + 2 elements, the time, the values and one spare, so the last element is
    // dropped before comparing.
    ASSERT_EQ(werte.size(), c.expected.size() + 1) << c.record.Daten;
    EXPECT_EQ(std::vector<int32_t>(werte.begin(), werte.end() - 1), c.expected) << c.firmware;
  }
}

TEST(Tolv_ZaehlerwerteZerlegen, UpdatesTheInputs) {
  TolvTyp tolv;
  for (const auto& [nr, stand] : {std::pair{1, 100}, std::pair{2, 50}}) {
    tolv.Eing[nr].ZStandAkt = stand;
    tolv.Eing[nr].Faktor = 2;
    tolv.Eing[nr].impulse = 4;
  }
  // A vector of 20 is long enough, so it keeps its size, and entries past the values keep -7.
  std::vector<int32_t> werte(20, -7);
  const TolvBefehlTyp record = Record(0, 1, "0000001000", {"0000000110", "0000000040"});
  // Input 1 goes from 100 to 110, so the difference is 10 and power is 10/2*4 = 20. Input 2 goes
  // from 50 to 40, so the difference is -10 and power stays 0.
  ASSERT_EQ(Tolv_ZaehlerwerteZerlegen(tolv, record, werte, true), 0);
  EXPECT_EQ(werte.size(), 20u);
  EXPECT_EQ(tolv.Eing[1].ZStandAlt, 100);
  EXPECT_EQ(tolv.Eing[1].ZStandAkt, 110);
  EXPECT_EQ(tolv.Eing[1].ImpDiff, 10);
  EXPECT_DOUBLE_EQ(tolv.Eing[1].PMom, 20);
  EXPECT_EQ(tolv.Eing[2].ImpDiff, -10);
  EXPECT_DOUBLE_EQ(tolv.Eing[2].PMom, 0);
}

TEST(Tolv_ZaehlerwerteZerlegen, MoreValuesThanInputsFailWithoutChanges) {
  TolvTyp tolv;
  tolv.Eing[1].ZStandAkt = 5;
  // 151 values exceed the inputs: the call gives -1, and neither werte nor any input changes.
  std::vector<int32_t> werte(3, -7);
  const TolvBefehlTyp record =
      Record(0, 1, "0000001000", std::vector<std::string>(151, "0000000001"));
  EXPECT_EQ(Tolv_ZaehlerwerteZerlegen(tolv, record, werte, true), -1);
  EXPECT_EQ(werte, std::vector<int32_t>(3, -7));
  EXPECT_EQ(tolv.Eing[1].ZStandAkt, 5);
  const TolvBefehlTyp full =
      Record(0, 1, "0000001000", std::vector<std::string>(150, "0000000001"));
  // 150 values are accepted, and input 150 takes its value.
  EXPECT_EQ(Tolv_ZaehlerwerteZerlegen(tolv, full, werte, true), 0);
  EXPECT_EQ(tolv.Eing[150].ZStandAkt, 1);
  // A record without data still gives its element 0.
  std::vector<int32_t> none;
  // An empty record has number 0, so width 10: (0-15)/10 = -1.5 rounds to -2, field 0 reads "" as
  // 0, and werte gets two zeros.
  EXPECT_EQ(Tolv_ZaehlerwerteZerlegen(tolv, TolvBefehlTyp{}, none, false), 0);
  EXPECT_EQ(none, std::vector<int32_t>({0, 0}));
}

TEST(Tolv_ZaehlerwerteZerlegen, Mandant2230MovesRecordsOf2011FiveDays) {
  TolvTyp tolv;
  std::vector<int32_t> werte;
  // 01.06.2011 00:00:00 and 01.06.2012 00:00:00.
  const TolvBefehlTyp in_2011 = Record(0, 0, "1306886400", {"0000000001"});
  const TolvBefehlTyp in_2012 = Record(0, 0, "1338508800", {"0000000001"});
  // Only Mandant "2230" shifts record times, and only those in 2011: 5 × 86400 s is added.
  MandantNr = "2230";
  Tolv_ZaehlerwerteZerlegen(tolv, in_2011, werte, false);
  EXPECT_EQ(werte[0], 1306886400 + 5 * 86400);
  Tolv_ZaehlerwerteZerlegen(tolv, in_2012, werte, false);
  EXPECT_EQ(werte[0], 1338508800);
  MandantNr = "2231";
  Tolv_ZaehlerwerteZerlegen(tolv, in_2011, werte, false);
  EXPECT_EQ(werte[0], 1306886400);
  // This test has no fixture, so it resets MandantNr itself.
  ResetFoundationState();
}

}  // namespace
}  // namespace orvo
