/*
 * Tests the motor-status read end to end against a simulated station 4651 behind both links. The
 * fixture fixes the clock, sets up the protocol grid and collector name, and gives motor 1 a PSoll
 * that no reply gives. Motor builds one '+'-segment, and Reply builds the reply fields. The tests
 * check the motor table, GM_PMomTxt, the trace file, the grid and the daily log after good
 * replies, a bad field, failed requests and a collector name that is refused.
 */
#include "orvomaster/mbus/motor_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/mbus/state.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;

// One motor's "+"-segment: two unread fields, then status, PMom, PSoll, PKorr, PKorrNeg,
// start, energy, switch-off, status time, switch-ons, operating hours, reason, an unused time.
std::string Motor(const std::string& status, const std::string& pmom, const std::string& psoll) {
  // After PSoll come PKorr 5, PKorrNeg 3, start 0, energy 2,5, switch-off 500, status time 7,
  // switch-ons 4, hours 3600 and reason 2.
  return "+M;0;" + status + ";" + pmom + ";" + psoll + ";5;3;0;2,5;500;7;4;3600;2;9;";
}

// The fields of a motor-status reply after the address: the head with the station time in
// field 4, an unread segment, then the motors.
std::vector<std::string> Reply(const std::string& marker, const std::vector<std::string>& motors) {
  // The marker carries its own ';', so the parse finds ";GM;g0" only when the marker is exactly
  // "GM;g0".
  std::string body = marker + ";0;1000;+unread;";
  for (const std::string& motor : motors) body += motor;
  std::vector<std::string> fields;
  size_t start = 0;
  // Splits at each ';' and drops text after the last one. Motor always ends with ';', so nothing
  // is lost.
  for (size_t end = body.find(';'); end != std::string::npos; end = body.find(';', start)) {
    fields.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// Station 4651 behind both links, answering quickly; the log folder of Mandant 005.
class MotorStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.connected());
    // A fixed clock: the "261210" in the trace file name and the trace line's time stamp come from
    // it.
    testing::SetRunningClock(MandantStartFolder::DefaultNow());
    grid_.SetCols(2);
    grid_.SetRows(1);
    grid_.SetFixedRows(1);
    peer_.collector().iername = "Z4651";
    // A value no reply gives, to show that the fields after a bad field are kept.
    GM_Motoren[1].PSoll = 77;
  }
  void TearDown() override {
    ResetMBusState();
    ResetDevicesState();
  }
  int32_t Read() {
    return Quelm_StatusMotorenLesen(peer_.tcp(), peer_.comm(), peer_.collector(), GM_Motoren,
                                    label_, grid_);
  }
  std::string Trace() const { return start_.ReadFile("DB005/LOG005/261210Z4651OptG0.txt"); }

  MandantStartFolder start_{"005"};
  testing::QuelmStationPeer peer_{"4651", std::chrono::milliseconds(20)};
  PlainStatusLabel label_;
  platform::ui::FlexGrid grid_;
};

TEST_F(MotorStatusTest, ParsesFourMotorsAndWritesTheTrace) {
  peer_.station().SetAnswer("GM", Reply("GM;g0", {Motor("1", "12", "100"), Motor("0", "-5", "0"),
                                                  Motor("3", "7", "0"), Motor("0", "0", "0")}));
  ASSERT_EQ(Read(), 0) << LetzterFehler;
  EXPECT_EQ(peer_.collector().MsgSend, "y4651GM;G0;;x");
  EXPECT_EQ(peer_.collector().TmOutRead, 6.0);
  EXPECT_EQ(GM_PMomTxt, "12;0;7;0;");
  const GM_Motor& m = GM_Motoren[0];
  EXPECT_EQ(m.Status, 1);
  EXPECT_EQ(m.PSoll, 100);
  EXPECT_EQ(m.PKorr, 5);
  EXPECT_EQ(m.PKorrNeg, 3);
  EXPECT_EQ(m.TmStart, 0);  // station time 0 means none
  EXPECT_EQ(m.ArbeitMP, 2.5);
  // A station time other than 0 gets 315532800 added, while 0 stays 0.
  EXPECT_EQ(m.TmAusgeschaltet, 500 + 315532800);
  EXPECT_EQ(GM_TmAktStatus[0], 7 + 315532800);
  EXPECT_EQ(m.AnzEin, 4);
  EXPECT_EQ(m.TmBtrh, 3600);
  EXPECT_EQ(m.Grund, 2);
  // Motor 1 was sent PMom −5, which is stored as 0.
  EXPECT_EQ(GM_Motoren[1].PMom, 0);
  // Only motors 0 to 3 are read, so motor 4 stays at its default.
  EXPECT_EQ(GM_Motoren[4], GM_Motor{});
  EXPECT_EQ(label_.Caption(), "Fertig lesen Status der Motoren");

  const std::string reply = peer_.collector().MsgRead;
  // The trace line is the time stamp, a tab, "GM=;" and the reply as received.
  EXPECT_EQ(Trace(), "10.12.26 06:38:46 \tGM=;" + reply + "\r\n");
  ASSERT_EQ(grid_.Rows(), 3);
  // The reply row "R " lies above the request row "S ".
  EXPECT_EQ(grid_.TextMatrix(1, 1), "R " + reply);
  EXPECT_EQ(grid_.TextMatrix(2, 1), "S y4651GM;G0;;x");
}

TEST_F(MotorStatusTest, AMotorWithABadFieldKeepsWhatFollowsIt) {
  GM_Motoren[1].PMom = 44;
  peer_.station().SetAnswer(
      "GM", Reply("GM;g0", {Motor("1", "12", "100"), Motor("3", "x", "9"), Motor("1", "7", "0")}));
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(GM_Motoren[1].Status, 3);  // read before the bad field
  EXPECT_EQ(GM_Motoren[1].PMom, 44);
  EXPECT_EQ(GM_Motoren[1].PSoll, 77);
  // The text of error 13, raised by motor 1's PMom field "x".
  EXPECT_EQ(LetzterFehler, "Typen unverträglich");
  // The missing fourth segment fails at its first field: motor 3 keeps everything.
  EXPECT_EQ(GM_Motoren[3], GM_Motor{});
  // Motor 1 kept its PMom of 44, and motor 3 kept the 0 of its default record.
  EXPECT_EQ(GM_PMomTxt, "12;44;7;0;");
}

TEST_F(MotorStatusTest, FailuresKeepTheTableAndReportWhyAndTheTraceIsAlwaysWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> reply;
    Fault fault;
    int32_t result;
  };
  // A capital G fails the case-sensitive marker check (-1). The station's error word gives -3, and
  // silence gives -2. None of them changes motor 0 or GM_PMomTxt.
  const std::vector<Case> cases = {
      {"marker with a capital G", Reply("GM;G0", {Motor("1", "12", "100")}), {}, -1},
      {"station error", Reply("GM;g0", {Motor("1", "12", "100")}),
       [] {
         Fault f = Fault::Of(FaultKind::kErrorWord);
         f.word = "FEHLER";
         return f;
       }(),
       -3},
      {"silence", Reply("GM;g0", {Motor("1", "12", "100")}), Fault::Of(FaultKind::kSilence), -2},
  };
  // All cases write to the one day file, so the line count grows by one per case.
  int lines = 0;
  for (const Case& c : cases) {
    peer_.station().SetAnswer("GM", c.reply);
    peer_.station().faults().Push(c.fault);
    EXPECT_EQ(Read(), c.result) << c.name;
    EXPECT_EQ(GM_Motoren[0], GM_Motor{}) << c.name;
    EXPECT_EQ(GM_PMomTxt, "") << c.name;
    const std::string trace = Trace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), ++lines) << c.name;
  }
  // The error-word case traces the station's reply, and the silence case traces an empty reply.
  EXPECT_NE(Trace().find("\tGM=;y4651;FEHLER;"), std::string::npos);
  EXPECT_TRUE(Trace().ends_with("\tGM=;\r\n"));
}

TEST_F(MotorStatusTest, ACollectorNameThatLeavesTheLogFolderWritesNoTrace) {
  // PlainFileName refuses a name with '/'. The refusal goes to the daily log, and no trace file is
  // made.
  peer_.collector().iername = "Z/4651";
  peer_.station().SetAnswer("GM", Reply("GM;g0", {Motor("1", "12", "100")}));
  EXPECT_EQ(Read(), 0);
  EXPECT_FALSE(std::filesystem::exists(start_ / "DB005/LOG005/261210Z"));
  // The daily log is written in Windows-1252.
  EXPECT_NE(start_.Log().find("Ung\xFCltiger Name f\xFCr eine Datei : Z/4651 in "
                              "Quelm_StatusMotorenLesen"),
            std::string::npos)
      << start_.Log();
}

TEST_F(MotorStatusTest, StatusLinesGoToTheDailyLogWithAdminLog) {
  // Turns on the switch that lets GM_MotorStatusLoggen's lines reach the daily log.
  LogSchalter[0] = -1;
  peer_.station().SetAnswer("GM", Reply("GM;g0", {Motor("1", "12", "100")}));
  ASSERT_EQ(Read(), 0);
  // Start time 0 shows as 01.01.1970, and the energy 2.5 shows with a decimal comma.
  EXPECT_NE(start_.Log().find("\t MotorNr 0 Status=1 PMom = 12 PSoll = 100 PKorr = 5 PKorrNeg = 3 "
                              "TmStart = 01.01.1970 ArbeitMP = 2,5 TmAusgeschaltet = "
                              "01.01.1980 00:08:20 GM_TmAktStatus = ? AnzEin = 4"),
            std::string::npos)
      << start_.Log();
}

}  // namespace
}  // namespace orvo
