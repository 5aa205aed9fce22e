// The last-reading form on Qt's offscreen platform: its start against a simulated Quelm
// station on loopback TCP (the link and record load through StationLink, as the acquisition
// floor fills it), the hidden start that ends the program with its status, and the service
// mode that shows the form with its log.
#include "orvomaster/mbus/forms/last_reading_form.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/installation_lock.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/service_mode.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/mbus/station_tables.h"
#include "orvomaster/mbus/testing/mbus_control_registry.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/unattended.h"
#include "platform/vb/dates.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Mandant 001 with station Z4711 (IER row 7) and the meter of the Elster frame, the station
// served on loopback, the process end and the message boxes recorded.
class LastReadingFormTest : public ::testing::Test {
 protected:
  LastReadingFormTest() {
    ResetMBusState();
    const auto started = std::chrono::steady_clock::now();
    vb::SetClockForTesting([this, started] {
      const std::chrono::duration<double, std::milli> real =
          std::chrono::steady_clock::now() - started;
      return vb::VbDate{MandantStartFolder::DefaultNow().serial +
                        (slept_ms_ + real.count()) / 86400000.0};
    });
    // The job's own waits advance the clock instead of passing.
    platform::ui::SetSleepForTesting([this](int32_t ms) {
      if (ms < 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
        return;
      }
      slept_ms_ += ms;
    });
    SetProcessExit([this](int status) { exits_.push_back(status); });
    platform::ui::SetMessageLogHook([this](const std::string& line) { boxes_.push_back(line); });
    peers::V2StationConfig config;
    config.family = peers::V2Family::kQuelm;
    config.address = "4711";
    station_ = std::make_shared<peers::V2Station>(config);
    port_ = server_.ServeOnTcp(station_);
    server_.Start();
    station_tolv_.iername = "Z4711";
    station_tolv_.KNOTENADR = "4711";
    station_tolv_.IERTyp = "Quelm";
    station_tolv_.VERBINDUNG = "TCP/IP";
    station_tolv_.Status = "Close ";
    station_tolv_.TmOutRead = 0.3;
    station_tolv_.TmOutSend = 2;
    StationLink.ADO_Tolv_GetInfoAll = [this](TolvTyp& t, int32_t& iernr) {
      if (iernr != 7) {
        LetzterFehler = "IER nicht gefunden";
        return vb::Variant::Long(-1);
      }
      t = station_tolv_;
      return vb::Variant::Long(0);
    };
    StationLink.ADO_Tolv_Connect = [this](TolvTyp& t, platform::net::Winsock& tcp,
                                          platform::serial::SerialPort&, StatusLabel&) {
      if (tcp.State() != platform::net::Winsock::sckConnected &&
          !testing::ConnectOnLoopback(tcp, port_)) {
        return vb::Variant::Long(-1);
      }
      t.Status = "Ok";
      return vb::Variant::Long(0);
    };
    StationLink.ADO_Tolv_Close = [](TolvTyp& t, platform::net::Winsock& tcp,
                                    platform::serial::SerialPort&, StatusLabel&) {
      tcp.Close();
      t.Status = "Close ";
      return int32_t{0};
    };
    StationLink.Winsock1 = [this]() -> platform::net::Winsock& { return tcp_; };
    StationLink.Comm1 = [this]() -> platform::serial::SerialPort& { return comm_.port(); };
    std::vector<TolvTyp> liste(2);
    liste[1] = station_tolv_;
    Quelm_MBusTabelle_ErzeugenADO(liste);
    basis_.Basis(
        {"INSERT INTO IER (iernr, iername, KNOTENADR, IERTyp) VALUES (7, 'Z4711', "
         "4711, 'Quelm')",
         "INSERT INTO zaehler (LZNR, ZNAME, MB_Id, ZQuelle, EingNr) VALUES (17, "
         "'Wärme', '44493951', 'Z4711', 129)"});
    Channels({"ELS_Elster-F96-Plus", "EMU_EMU-Professional-375-M-Bus", "", "-"});
  }
  ~LastReadingFormTest() override {
    tcp_.Close();
    server_.Stop();
    StationLink = {};
    ReleaseSharedInstallationLock();
    platform::ui::SetMessageLogHook(nullptr);
    SetProcessExit(nullptr);
    platform::ui::SetSleepForTesting(nullptr);
    vb::SetClockForTesting(nullptr);
    ResetMBusState();
  }

  // The station's channels: a frame name, "" empty, "-" silent.
  void Channels(const std::vector<std::string>& names, const std::string& feld2 = "1") {
    peers::QuelmMBusState mbus;
    mbus.channel_count = std::to_string(names.size());
    mbus.feld2 = feld2;
    long long time = 1100000000;
    for (const std::string& name : names) {
      peers::QuelmMBusChannel c;
      c.silent = name == "-";
      if (!name.empty() && name != "-") {
        c.station_time = time++;
        c.telegram = testing::MBusFrameHex(name);
      }
      mbus.channels.push_back(c);
    }
    station_->SetMBus(mbus);
  }
  // The rows of the station table, read on a connection of the test's own (the form closes
  // the program's).
  std::vector<std::string> StationRows() {
    platform::db::Connection raw;
    raw.Open(MeterBasis::Jet(basis_ / "DB001/Rohdaten.mdb"));
    return RawRows(raw, "SELECT KanalNr, MB_Id, Anz FROM Z4711_MB ORDER BY nr");
  }
  // The text column of the form's log grid, from the top.
  static std::vector<std::string> GridTexts(frmMBusLetzteAuslesung& form) {
    std::vector<std::string> texts;
    for (int32_t r = 1; r < form.MSFlexGrid2->Rows(); ++r) {
      texts.push_back(form.MSFlexGrid2->TextMatrix(r, 1));
    }
    return texts;
  }

  MeterBasis basis_{"001"};
  testing::MBusControlRegistry registry_;
  std::shared_ptr<peers::V2Station> station_;
  peers::PeerServer server_;
  int port_ = 0;
  platform::net::Winsock tcp_;
  testing::PeerSerialLine comm_{std::make_shared<peers::V2Station>(peers::V2StationConfig{})};
  TolvTyp station_tolv_;
  double slept_ms_ = 0;
  std::vector<int> exits_;
  std::vector<std::string> boxes_;
};

// Hidden start: the station is read, two telegrams stored, the databases closed and the
// program ended with status 0. A missing settings file is noted in the log; no box is
// raised that would wait for an operator.
TEST_F(LastReadingFormTest, HiddenStartReadsTheStationAndEndsWithStatusZero) {
  Kommandozeile = "-M001 -RZ4711";
  frmMBusLetzteAuslesung form;
  form.Form_Load();
  EXPECT_EQ(exits_, (std::vector<int>{0}));
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(form.windowTitle().toStdString(), "Z4711 MBus Letzte Auslesung");
  EXPECT_EQ(StationRows(), (std::vector<std::string>{"1|44493951|1", "2|32629|1"}));
  EXPECT_FALSE(adobasis.State() != 0 || rohdaten.State() != 0);
  const std::string log = basis_.LogText();
  std::vector<size_t> at;
  for (const char* line :
       {"\tAutoStart MBuslesen Z4711\r\n", "\tNoch keine Einstellungen gespeichert\r\n",
        "\tZ4711 2 MBus Zähler gelesen.\r\n", "\tZ4711 Beende MBus lesen.\r\n"}) {
    at.push_back(log.find(line));
    EXPECT_NE(at.back(), std::string::npos) << line << "\n" << log;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << log;
}

// The ends of a hidden start that stores nothing: status 1 and the error line, no request to
// the station where no record was loaded.
TEST_F(LastReadingFormTest, HiddenStartsThatStoreNothingEndWithStatusOne) {
  struct Case {
    const char* kommandozeile;
    const char* feld2;
    const char* log_line;  // "" for none of the form's own lines
  };
  for (const Case& c : {
           Case{"-M001 -R AUTO", "1", ""},
           Case{"-M001 -RZ9999", "1",
                "\t Fehler ADO_Tolv_GetInfoAll rc=-1  IER nicht gefunden\r\n"},
           Case{"-M001 -RZ4711", "0", "\tZ4711 Fehler letzte MBusauslesung "},
       }) {
    SCOPED_TRACE(c.kommandozeile);
    exits_.clear();
    const size_t heard = station_->RequestsHeard().size();
    const size_t log_before = basis_.LogText().size();
    Channels({"ELS_Elster-F96-Plus"}, c.feld2);
    Kommandozeile = c.kommandozeile;
    frmMBusLetzteAuslesung form;
    form.Form_Load();
    EXPECT_EQ(exits_, (std::vector<int>{1}));
    const std::string log = basis_.LogText().substr(log_before);
    if (std::string(c.log_line).empty()) {
      EXPECT_EQ(log.find("AutoStart"), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find(c.log_line), std::string::npos) << log;
    }
    if (std::string(c.feld2) == "1") {
      EXPECT_EQ(station_->RequestsHeard().size(), heard);
    }
  }
  EXPECT_TRUE(StationRows().empty());
}

// With the service word the form shows itself, logs newest first, colours its database
// labels, stays open after its start, and reruns the job with its buttons. The window is
// rendered to a PNG beside the test's files.
TEST_F(LastReadingFormTest, ServiceModeShowsTheLogAndRerunsTheJob) {
  Kommandozeile = "-M001 -RZ4711 " + ServiceWord();
  frmMBusLetzteAuslesung form;
  form.Form_Load();
  EXPECT_TRUE(exits_.empty());
  EXPECT_TRUE(form.isVisible());
  // The missing settings file is put in front of the operator (here: no display, so logged).
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Noch keine Einstellungen gespeichert"), std::string::npos);
  EXPECT_EQ(form.MSFlexGrid2->TextMatrix(0, 0), "Datum/Uhrzeit");
  EXPECT_EQ(form.MSFlexGrid2->TextMatrix(0, 1), "Text");
  std::vector<std::string> texts = GridTexts(form);
  ASSERT_GE(texts.size(), 8u);
  EXPECT_EQ(texts[0], "Z4711 2 MBus Zähler gelesen.");
  // The job's own lines stand below, the start's first line at the bottom.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Seichern MBuszähler 2 von 4"), texts.end());
  const auto starte = std::find(texts.begin(), texts.end(), "Starte Auslesen 4711");
  const auto basis = std::find(texts.begin(), texts.end(), "Basis DB geöffnet");
  EXPECT_LT(starte, basis);
  EXPECT_EQ(texts[texts.size() - 2], " -M001 -RZ4711 " + ServiceWord());
  EXPECT_EQ(form.MSFlexGrid2->TextMatrix(1, 0).size(), std::string("10.12.2026 06:38:46").size());
  // The labels name both databases and were green when opened.
  EXPECT_NE(form.Label1[0]->text().toStdString().find("basis.mdb"), std::string::npos);
  EXPECT_NE(form.Label1[1]->text().toLower().toStdString().find("rohdaten.mdb"), std::string::npos);
  EXPECT_EQ(form.Label1[1]->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(rohdaten.State(), 0);

  // A click on a log row puts its text back on the status label, logged once more.
  form.MSFlexGrid2->SetRow(3);
  const std::string third = form.MSFlexGrid2->TextMatrix(3, 1);
  form.MSFlexGrid2_Click();
  EXPECT_EQ(form.lbStatus->text().toStdString(), third);
  EXPECT_EQ(GridTexts(form)[0], third);

  // The databases are opened again by hand before the job runs again.
  form.cmdConnect->click();
  form.cmdStartLesen->click();
  EXPECT_EQ(StationRows().size(), 4u);
  EXPECT_EQ(form.lbStatus->text().toStdString(), "Z4711 2 MBus Zähler gelesen.");
  form.cmdCloseDB->click();
  EXPECT_EQ(adobasis.State(), 0);

  const QPixmap bild = form.grab();
  ASSERT_FALSE(bild.isNull());
  EXPECT_EQ(bild.size(), form.size());
  const std::string png = basis_ / "frmMBusLetzteAuslesung.png";
  EXPECT_TRUE(bild.save(QString::fromStdString(png), "PNG"));
  if (const char* keep = std::getenv("ORVO_TEST_PNG_DIR")) {
    bild.save(QString::fromStdString(std::string(keep) + "/frmMBusLetzteAuslesung.png"), "PNG");
  }

  form.cmdEnd->click();
  EXPECT_EQ(exits_, (std::vector<int>{0}));
}

}  // namespace
}  // namespace orvo
