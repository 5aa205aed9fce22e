#include "orvomaster/program/collector_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/collector_read_steps.h"
#include "orvomaster/program/read_closing.h"
#include "orvomaster/program/testing/collector_row_read.h"
#include "orvomaster/program/version_pass.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "tests/peers/faults.h"

namespace orvo {
namespace {

using platform::net::Winsock;

// The read of collector row 1 (the logger).
class CollectorReadTest : public testing::CollectorRowRead {
 protected:
  int32_t Read(int32_t clock = 0) {
    int32_t limit = 0;
    return Alle_Tolv_Datenholen(d, 1, clock, limit);
  }
};

TEST_F(CollectorReadTest, ReadsTheLoggerMarksTheRowSetsTheClockAndClosesTheLink) {
  SetIer("Speicherdauer", platform::vb::Variant(60));
  bool modem_frame_hidden = false;
  d.ModemFrameAus = [&] { modem_frame_hidden = true; };
  ASSERT_EQ(Read(1), 0) << LetzterFehler;
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(Cell(10), "Ok");
  EXPECT_EQ(Cell(9), "5");
  EXPECT_EQ(collectors.TextMatrix(0, 10), "Letztes lesen");
  EXPECT_FALSE(Cell(8).empty());
  EXPECT_TRUE(Logged("Fertig T12 5 Datensätze gelesen"));
  EXPECT_EQ(b.logger->DataHeard(6).size(), 1u);  // the clock command
  EXPECT_TRUE(Mailed("T12 Uhrzeit setzen Ok "));
  EXPECT_FALSE(TolvListe[1].SlaveVersion.empty());
  EXPECT_EQ(ADO_GetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(1), "SlaveVersion"),
            TolvListe[1].SlaveVersion.substr(0, 20));
  // The logger reports no memory depth: the stored one stays.
  ASSERT_EQ(TolvListe[1].HS_Datei[0].HS_AnzDaten, 0);
  EXPECT_EQ(platform::vb::CStr(ADO_GetTabellenFeld(adobasis, "IER", "iernr",
                                                   platform::vb::Variant(1), "Speicherdauer")),
            "60");
  EXPECT_NE(b.tcp.State(), Winsock::sckConnected);
  EXPECT_TRUE(modem_frame_hidden);

  // Read again with nothing new and no clock setting: still Ok, no second clock command.
  ASSERT_EQ(Read(0), 0);
  EXPECT_EQ(Cell(10), "Ok");
  EXPECT_EQ(b.logger->DataHeard(6).size(), 1u);
  for (int32_t clock : {0, 2, -1}) {
    ASSERT_EQ(Read(clock), 0);
    EXPECT_EQ(b.logger->DataHeard(6).size(), 1u) << clock;
  }
}

// A depth that the device reported replaces the stored one.
TEST_F(CollectorReadTest, AReportedMemoryDepthIsWritten) {
  SetIer("Speicherdauer", platform::vb::Variant(60));
  TolvListe[1].HS_Datei[0].HS_AnzDaten = 90;
  IerVersionSchreiben(TolvListe[1]);
  EXPECT_EQ(TolvListe[1].Speicherdauer, 90);
  EXPECT_EQ(platform::vb::CStr(ADO_GetTabellenFeld(adobasis, "IER", "iernr",
                                                   platform::vb::Variant(1), "Speicherdauer")),
            "90");
}

TEST_F(CollectorReadTest, FailuresEndTheReadWithTheirResultAndLeaveNoLinkOpen) {
  // A removed collector: nothing else happens.
  TolvListe[1].MODEMNR = "ausgebaut";
  EXPECT_EQ(Read(), -1);
  EXPECT_TRUE(Logged("Ausgebaut T12"));
  EXPECT_FALSE(Logged("Starte Connect"));
  EXPECT_EQ(Cell(10), "");
  TolvListe[1].MODEMNR = "127.0.0.1";

  // A port that refuses: -2, the mail line, column 10 untouched, the control closed again.
  SetIer("IP_Port", platform::vb::Variant(1));
  EXPECT_EQ(Read(), -2);
  EXPECT_TRUE(Logged("Fehler Connect T12"));
  EXPECT_TRUE(Mailed("Fehler Connect! T12 rc="));
  EXPECT_EQ(Cell(10), "");
  EXPECT_EQ(b.tcp.State(), Winsock::sckClosed);
  SetIer("IP_Port", platform::vb::Variant(b.port));

  // The logger keeps silent: the slave information fails, the link is closed.
  b.logger->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
  EXPECT_EQ(Read(), -3);
  EXPECT_EQ(Cell(10).rfind("Fehler Fehler Slaveinfo lesen! T12 rc = ", 0), 0u) << Cell(10);
  EXPECT_EQ(log.TextMatrix(log.Rows() - 1, 1).rfind("Errorcode = ", 0), 0u)
      << log.TextMatrix(log.Rows() - 1, 1);
  EXPECT_TRUE(Mailed("Fehler Slaveinfo lesen! T12 rc = "));
  EXPECT_NE(b.tcp.State(), Winsock::sckConnected);
  EXPECT_EQ(b.logger->DataHeard(9).size(), 0u);
}

TEST_F(CollectorReadTest, ALinkFoundOpenStaysOpenAndTheSelectedCollectorKeepsIt) {
  ASSERT_EQ(ADO_Tolv_Connect(TolvListe[1], b.tcp, b.comm, label), platform::vb::Variant(0));
  AktTolv = TolvListe[1];
  ASSERT_EQ(Read(), 0) << LetzterFehler;
  EXPECT_EQ(Cell(10), "Ok");
  EXPECT_EQ(b.tcp.State(), Winsock::sckConnected);
  EXPECT_EQ(label.Caption(), "Verbindung zu 12   nicht unterbrochen");
  EXPECT_EQ(AktTolv.HS_Datei[0].HS_PosLastRead, TolvListe[1].HS_Datei[0].HS_PosLastRead);

  // Another collector selected with the same node: its record stays, the open link stays too.
  AktTolv.iernr = 2;
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(b.tcp.State(), Winsock::sckConnected);
  EXPECT_EQ(AktTolv.iernr, 2);
  ADO_Tolv_Close(TolvListe[1], b.tcp, b.comm, label);
}

// A run-time error after the connect ends the read with -99 and no grid column; the link that
// the read opened is closed (all collectors share it), a link found open stays open.
TEST_F(CollectorReadTest, ARunTimeErrorClosesOnlyTheLinkTheReadOpened) {
  RunTimeErrorAfterTheConnect([](Datenholen& broken) {
    int32_t limit = 0;
    return Alle_Tolv_Datenholen(broken, 1, 0, limit);
  });
}

// A run-time error in the closing sequence after the read (the clock setting meets a Mandant
// number beyond a Long, armed once the read is done) ends the read with -99 and still closes
// the link the read opened.
TEST_F(CollectorReadTest, AnErrorInTheClosingStillClosesTheLinkTheReadOpened) {
  class NachDemLesen : public PlainStatusLabel {
   public:
    void SetCaption(std::string_view caption) override {
      if (caption == "Fertig T12") {
        MandantNr = "99999999999";
        // A noon that allows the clock setting.
        platform::vb::SetClockForTesting(
            [] { return platform::vb::CDate(platform::vb::Variant("10.06.2026 12:00:00")); });
      }
      PlainStatusLabel::SetCaption(caption);
    }
  } label_nach;
  Datenholen armed{collectors, log, label_nach, mail, b.tcp, b.comm, {}};
  const std::string mandant = MandantNr;
  int32_t limit = 0;
  const int32_t rc = Alle_Tolv_Datenholen(armed, 1, 1, limit);
  MandantNr = mandant;
  platform::vb::ResetClock();
  EXPECT_EQ(rc, -99);
  EXPECT_NE(LetzterFehler.find("   err=6"), std::string::npos) << LetzterFehler;
  EXPECT_EQ(Cell(10), "Ok");
  EXPECT_NE(b.tcp.State(), Winsock::sckConnected);
}

// The version pass hands a run-time error on to its caller after closing the link it opened; a
// link found open stays open.
TEST_F(CollectorReadTest, TheVersionPassClosesTheLinkItOpenedOnARunTimeError) {
  testing::FailingLabel failing;
  failing.fail_on = "T12 Lese Slaveinfo ";
  Datenholen broken{collectors, log, failing, mail, b.tcp, b.comm, {}};
  for (const bool open_before : {false, true}) {
    SCOPED_TRACE(open_before);
    if (open_before) {
      ASSERT_EQ(ADO_Tolv_Connect(TolvListe[1], b.tcp, b.comm, label), platform::vb::Variant(0));
    }
    EXPECT_THROW(Alle_Tolv_GetVersionUndRTCTime(broken, 1, 0), platform::vb::VbError);
    EXPECT_EQ(b.tcp.State() == Winsock::sckConnected, open_before);
  }
  ADO_Tolv_Close(TolvListe[1], b.tcp, b.comm, label);
}

TEST(NightRestart, OnlyNode7501BetweenNineInTheEveningAndNineInTheMorning) {
  struct Case {
    const char* node;
    int hour;
    bool due;
  };
  const Case cases[] = {{"7501", 21, true}, {"7501", 20, false}, {"7501", 9, false},
                        {"7501", 8, true},  {"7501", 0, true},   {"7502", 21, false}};
  for (const Case& c : cases) {
    TolvTyp record;
    record.KNOTENADR = c.node;
    EXPECT_EQ(NeustartFaellig(record, c.hour), c.due) << c.node << " " << c.hour;
  }
}

}  // namespace
}  // namespace orvo
