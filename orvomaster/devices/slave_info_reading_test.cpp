/*
 * Checks the slave-information reading against simulated Tolv loggers on a pseudo-terminal that
 * serves as the collector's serial line. Each test serves a logger with Serve or ServeDevice, may
 * queue one fault per request or a standing silence, runs the read, and then compares the result,
 * the grid rows read back oldest first and the fields left in the record. Table-driven tests call
 * TearDown and SetUp around each case, because otherwise the open line, the environment setting,
 * the test clock and the program-wide state would carry over into the next case.
 */
#include "orvomaster/devices/slave_info_reading.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/open_peer_line.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/dates.h"
#include "tests/peers/tolv_frame.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;

// A Tolv logger that also keeps its clock in slot 0 of the peak file, as nodes 2237 and 2238
// do: a function-9 request for that slot is answered with a record of `clock_tm`; every other
// request goes to the logger behind it.
class ClockSlotLogger : public peers::PeerDevice {
 public:
  // The wrapped logger answers every request except the clock-slot read, so the rest of the
  // exchange keeps its normal answers.
  ClockSlotLogger(std::shared_ptr<peers::TolvLogger> logger, long node, int64_t clock_tm)
      : logger_(std::move(logger)), node_(node), clock_tm_(clock_tm) {}

  void Receive(std::string_view bytes, peers::PeerClock::time_point now,
               peers::Sink& sink) override {
    // Bytes are collected in buffer_ across calls, and requests are taken from it only as whole
    // frames.
    buffer_.append(bytes);
    for (const peers::TolvRequest& request : peers::TakeTolvRequests(buffer_)) {
      // Only a function-9 request for file 0 with data "0" is answered here; any other request is
      // passed on unchanged as its whole frame.
      if (request.function != 9 || request.file != 0 || request.data != "0") {
        logger_->Receive(request.frame, now, sink);
        continue;
      }
      std::string data = std::to_string(clock_tm_);
      // Pads the time with leading zeros to 10 characters, so 123 becomes "0000000123".
      data.insert(0, 10 - data.size(), '0');
      // After the time, 16 more fields of ten zeros follow, then the check sum over the text so
      // far and a space.
      data += std::string(16 * 10, '0');
      data += peers::DecimalSum(data, 5) + " ";
      sink.Send(std::chrono::milliseconds(0),
                peers::TolvAnswerFrame(9, node_, 9, 0, request.number, data));
    }
  }
  // The line drop is passed on so the wrapped logger resets as it would when served directly.
  void LineDropped() override { logger_->LineDropped(); }

 private:
  std::shared_ptr<peers::TolvLogger> logger_;
  long node_;
  int64_t clock_tm_;
  std::string buffer_;
};

// A Tolv logger on a pseudo-terminal opened as the collector's serial line, and an offscreen
// diagnostic grid with its header row.
class SlaveInfoReadingTest : public ::testing::Test {
 protected:
  // Two columns and one fixed header row: rows inserted at row 1 then land under the header, with
  // the newest on top.
  void SetUp() override {
    grid_.SetCols(2);
    grid_.SetRows(1);
    grid_.SetFixedRows(1);
  }
  void TearDown() override {
    // The port is closed only when a line was served, since a case can fail before ServeDevice
    // runs.
    if (line_) ComPortSchliessen(line_->port());
    ::unsetenv("ORVO_SERVICE_WORD");
    platform::vb::ResetClock();
    ResetDevicesState();
    ResetFoundationState();
  }
  void Serve(const std::string& node = "0012", peers::TolvLoggerConfig config = {}) {
    // The node text becomes the logger's number, so "0012" gives 12, while the record keeps the
    // text.
    config.node = std::stol(node);
    logger_ = std::make_shared<peers::TolvLogger>(config);
    ServeDevice(logger_, node);
  }
  void ServeDevice(std::shared_ptr<peers::PeerDevice> device, const std::string& node) {
    line_ = std::make_unique<testing::PeerSerialLine>(std::move(device));
    ASSERT_TRUE(testing::OpenPeerLine(*line_));
    tolv_.KNOTENADR = node;
    tolv_.iername = "T0815";
    tolv_.IERTyp = "Tolv";
    tolv_.VERBINDUNG = "V11";
    // "Ok" counts as a link that is up, because the reading compares in capitals; cases overwrite
    // it after serving to simulate a broken link.
    tolv_.Status = "Ok";
    tolv_.TmOutRead = 0.5;
    tolv_.TmOutSend = 2;
  }
  void Fail(std::vector<FaultKind> faults) {
    // Each kind is queued for one request, in the order the requests arrive.
    for (FaultKind kind : faults) logger_->faults().Push(Fault::Of(kind));
  }
  int32_t Read() { return Tolv_LeseSlaveinfo(line_->port(), tcp_, tolv_, grid_, label_); }

  // The grid's rows from the bottom (the oldest) up, as "first cell|text"; a date and time in
  // the first cell reads "Now".
  std::vector<std::string> RowsOldestFirst() {
    std::vector<std::string> rows;
    // Walks from the last row up to row 1, skipping the header at row 0; since each new row goes
    // in at row 1, the bottom row is the oldest.
    for (int32_t row = grid_.Rows() - 1; row >= 1; --row) {
      std::string first = grid_.TextMatrix(row, 0);
      // Only a date and time is longer than 8 characters; "S", "R" and the empty cell stay as they
      // are.
      if (first.size() > 8) first = "Now";
      rows.push_back(first + "|" + grid_.TextMatrix(row, 1));
    }
    return rows;
  }
  // The rows without the S and R rows of the exchanges.
  std::vector<std::string> StepRows() {
    std::vector<std::string> steps;
    for (const std::string& row : RowsOldestFirst()) {
      // rfind with position 0 works as a prefix test: it returns 0 only when the row starts with
      // the text.
      if (row.rfind("S|", 0) != 0 && row.rfind("R|", 0) != 0) steps.push_back(row);
    }
    return steps;
  }

  std::shared_ptr<peers::TolvLogger> logger_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  platform::net::Winsock tcp_;
  platform::ui::FlexGrid grid_;
  PlainStatusLabel label_;
  TolvTyp tolv_;
};

TEST_F(SlaveInfoReadingTest, AllStepsSucceedOnASerialLine) {
  Serve();
  ASSERT_EQ(Read(), 0) << LetzterFehler;

  // The peak slot is taken from the logger itself, so the expected "Lese Anfang" row and the slot
  // fields follow whatever position it holds.
  const int peak = logger_->CurrentSlot(0);
  const std::vector<std::string> expected = {"Now|T0815 Lese Slaveinfo kurz",
                                             "S|",
                                             "R|",
                                             "|Lese Seriennummer",
                                             "S|",
                                             "R|",
                                             "|Lese SpeicherPlatz",
                                             "S|",
                                             "R|",
                                             "|Lese Anfang " + std::to_string(peak),
                                             "|Lese aktuellen ZStand",
                                             "S|",
                                             "R|"};
  std::vector<std::string> rows = RowsOldestFirst();
  ASSERT_EQ(rows.size(), expected.size()) << ::testing::PrintToString(rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows are compared by prefix, so the S and R rows match whatever was sent and answered.
    EXPECT_EQ(rows[i].rfind(expected[i], 0), 0u) << i << ": " << rows[i];
  }
  // The S and R rows show the exchange just made: the last ones the first stored record's.
  EXPECT_EQ(grid_.TextMatrix(2, 1), tolv_.MsgSend);
  EXPECT_EQ(grid_.TextMatrix(1, 1), tolv_.MsgRead);
  EXPECT_EQ(tolv_.MsgSend.substr(0, 1), "y");
  EXPECT_EQ(label_.Caption(), "S0012 Lese aktuellen ZStand");

  EXPECT_EQ(tolv_.Seriennummer, "4711");
  EXPECT_EQ(tolv_.SlaveVersion, "V2.05");
  EXPECT_EQ(tolv_.AnzPeak, 2880);
  EXPECT_EQ(tolv_.AnzMinuten, 17280);
  // The input count is (field 2 + 1) * 8, so 16 means the logger answered 1 in field 2.
  EXPECT_EQ(tolv_.AnzEingGeraet, 16);
  EXPECT_EQ(tolv_.PeakAktSpeicherPlatz, peak);
  EXPECT_EQ(tolv_.MinAktSpeicherPlatz, logger_->CurrentSlot(1));
  EXPECT_EQ(tolv_.PeakAktSpeicherPlatzTm, logger_->RecordTm(0, peak));
  EXPECT_EQ(tolv_.MinAktSpeicherPlatzTm, logger_->RecordTm(1, tolv_.MinAktSpeicherPlatz));
  // The ring has wrapped: the oldest record lies two slots past the current one.
  const int oldest = peak + 2 <= 2880 ? peak + 2 : 1;
  EXPECT_EQ(tolv_.PeakDatenVonSpeicherPlatz, oldest);
  EXPECT_EQ(tolv_.PeakDatenVonSpeicherPlatzTm, logger_->RecordTm(0, oldest));
  // A first contact reads the serial number twice: once before function 1, once itself.
  EXPECT_EQ(logger_->DataHeard(8).size(), 2u);
  // Function 1 is heard once because the short information succeeded on its first attempt.
  EXPECT_EQ(logger_->DataHeard(1).size(), 1u);
}

TEST_F(SlaveInfoReadingTest, FailuresCountFromTheSerialNumberOn) {
  struct Case {
    const char* name;
    std::string node;
    std::string status;
    std::vector<FaultKind> faults;  // one per request, in order
    // Needed for the failures at the end of the sequence, which would otherwise depend on how many
    // tries each step makes.
    bool silent_after = false;      // every later request unanswered too
    int32_t result;
    std::vector<std::string> steps;  // the rows other than S and R, oldest first
  };
  // With every command tried twice, two mutes make one failed read. For example, in "serial number
  // fails once", the second serial read fails, the third succeeds, and the single counted failure
  // gives -1.
  const FaultKind ok = FaultKind::kNone, mute = FaultKind::kSilence;
  // Requests in order: serial number (8), short information (1), the record at the peak slot,
  // serial number, peak and minute slot records, first stored record.
  const std::vector<Case> cases = {
      {"short information fails twice",
       "0012",
       "Ok",
       {mute, mute, mute, mute},
       false,
       -2,
       {"Now|T0815 Lese Slaveinfo kurz", "|FEHLER: Lese Seriennummer",
        "Now|T0815 Lese Slaveinfo kurz", "|FEHLER: Lese Seriennummer"}},
      {"short information fails on a broken link",
       "0012",
       "Fehler",
       {mute, mute},
       false,
       -1,
       {"Now|T0815 Lese Slaveinfo kurz", "|FEHLER: Lese Seriennummer"}},
      {"short information fails once, then succeeds",
       "0012",
       "Ok",
       {mute, mute},
       false,
       0,
       {"Now|T0815 Lese Slaveinfo kurz", "|FEHLER: Lese Seriennummer",
        "Now|T0815 Lese Slaveinfo kurz", "|Lese Seriennummer", "|Lese SpeicherPlatz",
        "|Lese Anfang", "|Lese aktuellen ZStand"}},
      {"serial number fails once, then succeeds",
       "0012",
       "Ok",
       {ok, ok, ok, mute, mute},
       false,
       -1,
       {"Now|T0815 Lese Slaveinfo kurz", "|Lese Seriennummer", "|FEHLER: Lese Seriennummer",
        "|Lese Seriennummer", "|Lese SpeicherPlatz", "|Lese Anfang", "|Lese aktuellen ZStand"}},
      {"serial number fails on a broken link",
       "0012",
       "Fehler",
       {ok, ok, ok, mute, mute},
       false,
       -2,
       {"Now|T0815 Lese Slaveinfo kurz", "|Lese Seriennummer", "|FEHLER: Lese Seriennummer"}},
      {"current-slot read fails, the first record is still read",
       "0012",
       "Ok",
       {ok, ok, ok, ok, mute, mute},
       false,
       -1,
       {"Now|T0815 Lese Slaveinfo kurz", "|Lese Seriennummer", "|Lese SpeicherPlatz",
        "|FEHLER: Lese Speicherplatz rc = -2", "|Lese Anfang", "|Lese aktuellen ZStand"}},
      {"first record fails on a broken link",
       "0012",
       "Fehler",
       {ok, ok, ok, ok, ok, ok},
       true,
       -4,
       {"Now|T0815 Lese Slaveinfo kurz", "|Lese Seriennummer", "|Lese SpeicherPlatz",
        "|Lese Anfang", "|FEHLER: Lese Anfang rc = -2   ", "Now|Fehler S0012 Keine Verbindung "}},
      {"node 2232 counts as read whatever failed",
       "2232",
       "Ok",
       {ok, ok, ok, ok},
       true,
       0,
       {"Now|T0815 Lese Slaveinfo kurz", "|Lese Seriennummer", "|Lese SpeicherPlatz",
        "|FEHLER: Lese Speicherplatz rc = -2", "|Lese Anfang", "|FEHLER: Lese Anfang rc = -2   ",
        "Now|Fehler S2232 Lese Anfang  rc = -2  ", "|Lese aktuellen ZStand",
        "|Setzte Slaveinfo = 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh line, a fresh grid and a fresh logger, because its queued faults are
    // consumed request by request.
    TearDown();
    SetUp();
    // A new record has an empty SlaveVersion, so the short information first reads the serial
    // number, as the request order above assumes.
    tolv_ = TolvTyp{};
    Serve(c.node);
    // Set after Serve, because ServeDevice writes "Ok" into the status.
    tolv_.Status = c.status;
    Fail(c.faults);
    // The standing silence answers nothing beyond the queued faults, so every later request fails.
    if (c.silent_after) logger_->faults().SetAlways(Fault::Of(FaultKind::kSilence));
    EXPECT_EQ(Read(), c.result);
    const std::vector<std::string> steps = StepRows();
    ASSERT_EQ(steps.size(), c.steps.size()) << ::testing::PrintToString(steps);
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].rfind(c.steps[i], 0), 0u) << i << ": " << steps[i];
    }
  }
}

// Each case sets the command line and the ORVO_SERVICE_WORD setting, and checks whether the
// first-record rows appear in service mode.
TEST_F(SlaveInfoReadingTest, ServiceWordAddsTheFirstRecordRows) {
  struct Case {
    const char* command_line;
    const char* setting;  // ORVO_SERVICE_WORD, nullptr for unset
    bool rows;
  };
  const Case cases[] = {
      {"-M001 AUTO", nullptr, false},          {"-M001 dovuredodi", nullptr, true},
      {"-M001 DOVUREDODI", nullptr, false},  // exact case only
      {"-M001 dovuredodi", "wartung7", false}, {"-M001 wartung7", "wartung7", true},
      {"-M001 dovuredodi", "", true},  // an empty setting keeps the default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_line);
    TearDown();
    SetUp();
    tolv_ = TolvTyp{};
    Serve();
    // Set before Read, because the service-mode check runs during the reading.
    Kommandozeile = c.command_line;
    if (c.setting != nullptr) ::setenv("ORVO_SERVICE_WORD", c.setting, 1);
    ASSERT_EQ(Read(), 0);
    const std::vector<std::string> steps = StepRows();
    ASSERT_GE(steps.size(), 3u);
    // "Lese aktuellen ZStand" is always the last step row, so the service rows, when present, are
    // the third and second from last; otherwise the second from last is "Lese Anfang".
    const std::string tm_row = steps[steps.size() - 3];
    const std::string slot_row = steps[steps.size() - 2];
    if (c.rows) {
      Tm tm = tolv_.PeakDatenVonSpeicherPlatzTm;
      EXPECT_EQ(tm_row, "|PeakDatenVonSpeicherPlatzTm " + TmToText(tm));
      EXPECT_EQ(slot_row, "|Auf Speicherplatz " + std::to_string(tolv_.PeakDatenVonSpeicherPlatz));
    } else {
      EXPECT_EQ(slot_row.rfind("|Lese Anfang ", 0), 0u) << slot_row;
    }
  }
}

TEST_F(SlaveInfoReadingTest, ClockOfNode2237IsReplacedAfter200Days) {
  // 15.01.2026 12:00 (standard time) and 15.07.2026 12:00 (summer time), each clock 250 days
  // back (replaced) or 100 days back (kept).
  struct Case {
    platform::vb::VbDate now;
    int32_t days_back;
    bool replaced;
    int32_t summer;
  };
  // A time serial is a fraction of a day, added to the date serial to give noon on that day.
  const double noon = platform::vb::TimeSerial(12, 0, 0).serial;
  const Case cases[] = {
      {{platform::vb::DateSerial(2026, 1, 15).serial + noon}, 250, true, 0},
      {{platform::vb::DateSerial(2026, 7, 15).serial + noon}, 250, true, 3600},
      {{platform::vb::DateSerial(2026, 7, 15).serial + noon}, 100, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days_back);
    TearDown();
    SetUp();
    tolv_ = TolvTyp{};
    // Fixes the program's current time, from which both the reading and now_tm are taken.
    testing::SetRunningClock(c.now);
    const Tm now_tm = DateToTm(platform::vb::Variant(c.now));
    // 250 days is 21,600,000 seconds, more than the 17,280,000 that counts as a lost clock; 100
    // days is 8,640,000 seconds, which stays below it.
    const Tm clock = now_tm - c.days_back * 86400;
    auto logger = std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{.node = 2237});
    // Node 2237 is one of the two nodes whose reading takes the clock from slot 0, which is the
    // request ClockSlotLogger answers.
    ServeDevice(std::make_shared<ClockSlotLogger>(logger, 2237, clock), "2237");
    TolvBefehlTyp befehl, antwort;
    ASSERT_EQ(Tolv_LeseSlaveinfoKurz(line_->port(), tcp_, befehl, antwort, tolv_), 0);
    // The clock runs on from the set time while the test runs: a few seconds more are allowed.
    if (c.replaced) {
      EXPECT_NEAR(tolv_.TimeDiff, c.days_back * 86400, 5);
      // The replacement is now minus the summer-time offset, so in July it ends 3600 seconds below
      // now and in January equal to it.
      EXPECT_NEAR(tolv_.Uhrzeit, now_tm - c.summer, 5);
    } else {
      // The fresh record starts with 0, and a kept clock leaves the gap unset.
      EXPECT_EQ(tolv_.TimeDiff, 0);
      EXPECT_EQ(tolv_.Uhrzeit, clock);
    }
  }
}

}  // namespace
}  // namespace orvo
