#include "orvomaster/acquisition/memory_reread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/dates.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_frame.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
using Rows = std::vector<std::string>;

constexpr int64_t kNow = 1784116800;  // 15.07.2026 12:00:00, the clock of these tests

// A label that tells each caption to the test, which may ask for a cancel there.
class WatchedLabel : public PlainStatusLabel {
 public:
  void SetCaption(std::string_view caption) override {
    PlainStatusLabel::SetCaption(caption);
    if (!cancel_at.empty() && caption.ends_with(cancel_at)) AbbruchAlle = "Abbrechen";
    if (seen) seen(caption);
  }
  std::string cancel_at;
  std::function<void(std::string_view)> seen;
};

// Tolv logger T0012 on loopback with a full peak ring of `ring_size` records every 900 s, its raw
// table of 8 values on SQLite, and the log grid.
class MemoryRereadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::SetRunningClock(vb::VbDate{vb::SerialFromCivil(2026, 7, 15, 12).serial});
    ADO_RohdatenbankUpdate(rohdaten, true);
    testing::CreateRawTable("T0012", 8, false);
    grid_.SetCols(2);
    grid_.SetRows(1);
    grid_.SetFixedRows(1);
  }
  void TearDown() override {
    tcp_.Close();
    server_.Stop();
    vb::ResetClock();
    ResetAcquisitionState();
    ResetDevicesState();
  }
  // `unwritten`: a slot the logger never wrote (0: none).
  void Serve(int ring_size, int unwritten = 0) {
    peers::TolvLoggerConfig config;
    config.inputs = 8;
    config.peak_ring.resize(ring_size);
    for (int s = 0; s < ring_size; ++s)
      config.peak_ring[s] = kNow - 600 - (ring_size - 1 - s) * 900;
    if (unwritten > 0) config.peak_ring[unwritten - 1] = 0;
    logger_ = std::make_shared<peers::TolvLogger>(config);
    logger_->SetClock([] { return kNow; });
    const int port = server_.ServeOnTcp(logger_);
    server_.Start();
    record_.iername = "T0012";
    record_.KNOTENADR = "0012";
    record_.IERTyp = "Tolv";
    record_.VERBINDUNG = "TCP";
    record_.MODEMNR = "127.0.0.1";
    record_.IP_Port = port;
    record_.TmOutRead = 0.5;
    record_.TmOutConnect = 2;
    record_.AnzEing = 8;
    record_.HS_Datei[0].HS_SpalteSpPlatzNr = 1;
    record_.HS_Datei[0].HS_SpalteTm = 3;
    record_.HS_Datei[0].HS_SpalteStartEing = 4;
  }
  // One re-read; record_reads_ then counts the record requests of its reading loop.
  vb::Variant Reread() {
    loop_start_ = -1;
    label_.seen = [this](std::string_view caption) {
      if (loop_start_ < 0 && caption.find(" Lese Satznummer ") != std::string_view::npos) {
        loop_start_ = static_cast<int>(logger_->DataHeard(9).size());
        if (dies_at_loop_)
          logger_->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
      }
    };
    return ADO_Tolv_FehlendeSaetzeNachlesen(tcp_, unused_port_, record_, label_, grid_);
  }
  // The texts of the grid's lines (column 1), first line first.
  Rows Lines() {
    Rows lines;
    for (int32_t r = 1; r < grid_.Rows(); ++r) lines.push_back(grid_.TextMatrix(r, 1));
    return lines;
  }
  bool HasLine(const std::string& text) {
    const Rows lines = Lines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // "SatzNr|TM" of every stored row, oldest first.
  Rows Stored() { return RawRows(rohdaten, "SELECT SatzNr, TM FROM T0012 ORDER BY TM"); }
  // "slot|Tm" of the logger's ring, oldest first.
  Rows Ring(int ring_size) {
    Rows rows;
    for (int s = 1; s <= ring_size; ++s) {
      rows.push_back(std::to_string(s) + "|" + std::to_string(logger_->RecordTm(0, s)));
    }
    return rows;
  }
  // The record requests the reading loop of the last re-read sent (those of the slave
  // information before it not counted).
  size_t NewRecordReads() {
    if (loop_start_ < 0) return 0;
    return logger_->DataHeard(9).size() - static_cast<size_t>(loop_start_);
  }

  MeterBasis basis_;
  peers::PeerServer server_;
  std::shared_ptr<peers::TolvLogger> logger_;
  platform::net::Winsock tcp_;
  platform::serial::PosixSerialPort unused_port_{"/dev/null"};
  platform::ui::FlexGrid grid_;
  WatchedLabel label_;
  TolvTyp record_;
  int loop_start_ = -1;
  bool dies_at_loop_ = false;
};

TEST_F(MemoryRereadTest, StoresOnlyTheRecordsTheTableLacks) {
  Serve(12);
  AbbruchAlle = "AbbrechenAlle";  // left from an earlier run: emptied at the start
  EXPECT_EQ(vb::CLng(Reread()), -3);
  EXPECT_EQ(Stored(), Ring(12));
  EXPECT_TRUE(HasLine("T0012 Fehlende Datensätze eingetragen: 12"));
  EXPECT_TRUE(HasLine("Ok Connect T0012"));
  EXPECT_EQ(label_.Caption(), "Close");

  // Everything is there: nothing is stored twice.
  EXPECT_EQ(vb::CLng(Reread()), -3);
  EXPECT_EQ(Stored(), Ring(12));
  EXPECT_EQ(Lines().front(), "T0012 Fehlende Datensätze eingetragen: 0");

  // Three rows lost: exactly those come back.
  rohdaten.Execute("DELETE FROM T0012 WHERE SatzNr IN (2, 7, 12)");
  Reread();
  EXPECT_EQ(Stored(), Ring(12));
  EXPECT_EQ(Lines().front(), "T0012 Fehlende Datensätze eingetragen: 3");
}

// A slot never written stores no row, and an answer without every value is asked again
// rather than stored with zeros (which the duplicate test would then keep for good).
TEST_F(MemoryRereadTest, OnlyWholeRecordsOfWrittenSlotsAreStored) {
  Serve(12, 5);
  // The first answer for slot 3 holds two of its eight values.
  label_.seen = [this](std::string_view caption) {
    if (caption.ends_with("Lese Satznummer 3 von 12")) {
      const std::string data = logger_->RecordData(0, 3).substr(0, 10 + 10 * 2);
      logger_->faults().Push(
          {peers::FaultKind::kErrorWord, {}, 0, data + peers::DecimalSum(data, 5) + " "});
    }
  };
  ADO_Tolv_FehlendeSaetzeNachlesen(tcp_, unused_port_, record_, label_, grid_);

  Rows expected;
  for (const std::string& row : Ring(12)) {
    if (row != "5|0") expected.push_back(row);
  }
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001, E002, E008 FROM T0012 WHERE SatzNr = 3"),
            Rows{"1002|2002|8002"});
  EXPECT_TRUE(HasLine("T0012 Satz unvollständig auf Pos 3 : 2 von 8 Werten"));
  EXPECT_TRUE(HasLine("T0012 Fehlende Datensätze eingetragen: 11"));
}

TEST_F(MemoryRereadTest, ADeadLinkEndsAfterSixteenFailedReads) {
  Serve(40);
  // The link dies once the slave information has been read.
  dies_at_loop_ = true;
  Reread();
  // 16 positions asked (one request each over TCP), never the 40 of the memory.
  EXPECT_EQ(NewRecordReads(), 16u);
  EXPECT_EQ(Lines().front(), "T0012 Fehlende Datensätze eingetragen: 0");
}

TEST_F(MemoryRereadTest, ACancelEndsTheReadingAfterTheRecordInHand) {
  Serve(12);
  label_.cancel_at = "Lese Satznummer 3 von 12";
  Reread();
  const Rows ring = Ring(12);
  EXPECT_EQ(Stored(), Rows(ring.begin(), ring.begin() + 3));
  EXPECT_TRUE(HasLine("Daten holen abgebrochen "));
  EXPECT_EQ(Lines().front(), "T0012 Fehlende Datensätze eingetragen: 3");
}

// Where nothing can be stored the memory is not asked.
TEST_F(MemoryRereadTest, ARawTableThatFailsEndsTheReading) {
  Serve(12);
  rohdaten.Execute("DROP TABLE T0012");
  Reread();
  EXPECT_EQ(Lines().front(), "Fehler öffnen Tabelle T0012");
  EXPECT_EQ(NewRecordReads(), 0u);

  // A table whose rows cannot be written: the first record ends the reading.
  testing::CreateRawTable("T0012", 1, false);
  Reread();
  EXPECT_EQ(NewRecordReads(), 1u);
  EXPECT_EQ(Lines().front(), "T0012 Fehlende Datensätze eingetragen: 0");
  EXPECT_EQ(Lines()[1].rfind("T0012 Fehler beim speichern rc = -3 ", 0), 0u);
}

TEST_F(MemoryRereadTest, ALinkThatDoesNotOpenGivesEmpty) {
  Serve(12);
  record_.IP_Port = testing::ClosedLoopbackPort();
  record_.TmOutConnect = 0.5;
  EXPECT_TRUE(Reread().IsEmpty());
  EXPECT_EQ(Lines(), Rows{"Fehler Connect T0012"});
}

}  // namespace
}  // namespace orvo
