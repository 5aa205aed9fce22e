// The start-up on the offscreen main window, in-process: a Mandant 600 with collectors in its
// basis, the interactive road, a failing step, the run settings of the INI file, the scripts
// and the roads that end the program (the process end replaced by a recorder).
#include "orvomaster/program/startup_sequence.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/startup_instance_lock.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/ui/unattended.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The daily log's lines, without their date and time.
std::vector<std::string> Zeilen(const std::string& log) {
  std::vector<std::string> zeilen;
  std::istringstream in(log);
  std::string zeile;
  while (std::getline(in, zeile)) {
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    const size_t tab = zeile.find('\t');
    zeilen.push_back(tab == std::string::npos ? zeile : zeile.substr(tab + 1));
  }
  return zeilen;
}

// Mandant 600 in a fresh start folder: a new basis with two TCP collectors of the grid ("S0001",
// "S0002") and one the grid leaves out (offline); every database closed again, so the start
// opens them itself. The process end records its status instead of ending.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    basis_ = std::make_unique<MeterBasis>("600");
    SetProcessExit([this](int status) { exits_.push_back(status); });
  }
  ~StartupTest() override {
    fenster_.reset();
    ResetLinkHost();
    InstanzSperreFreigeben();
    SetProcessExit(nullptr);
    platform::ui::SetUnattended(false);
    basis_.reset();
  }

  void Sammler() {
    basis_->Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '1')",
                   "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
                   "IERTyp, IP_POrt) VALUES (1, 'S0001', 1, 'TCP', '127.0.0.1', 16, 'Tolv', 1)",
                   "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
                   "IERTyp, IP_POrt) VALUES (2, 'S0002', 2, 'TCP', '127.0.0.1', 16, 'Tolv', 1)",
                   "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
                   "IERTyp, IP_POrt) VALUES (3, 'S0003', 3, 'TCP', 'Offline', 16, 'Tolv', 1)"});
  }

  void Ini(const char* key, const std::string& wert) {
    platform::ini::WritePrivateProfileString("ADOMaster600", key, wert, kOrvoIni);
  }
  std::string Ini(const char* key) {
    return platform::ini::ReadIniString("ADOMaster600", key, kOrvoIni);
  }

  // Closes the test's connections and runs the start-up with `zeile`.
  void Starten(const std::string& zeile) {
    adobasis.Close();
    rohdaten.Close();
    daoBasis.Close();
    Kommandozeile = zeile;
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
    HauptfensterLaden(*fenster_, zustand_);
  }

  frmZuvereDirere& F() { return *fenster_; }
  Frame7& Panel() { return *dynamic_cast<Frame7*>(F().Frame7); }
  std::string Log() const { return basis_->LogText(); }

  std::unique_ptr<MeterBasis> basis_;
  std::unique_ptr<frmZuvereDirere> fenster_;
  StartZustand zustand_;
  std::vector<int> exits_;
};

TEST_F(StartupTest, WithoutWordsTheWindowStaysOpenFilledAndReadyWithItsTimersOn) {
  Sammler();
  Starten("-M600");
  EXPECT_TRUE(exits_.empty());
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_EQ(F().windowTitle().toStdString(), "DB600 Orvo Master V2.63c  .\\DB600\\basis.mdb");
  // The collector grid: the two collectors on TCP, ten columns with their headers.
  ASSERT_EQ(F().MSFlexGrid1->Rows(), 3);
  EXPECT_EQ(F().MSFlexGrid1->TextMatrix(1, 1), "S0001");
  EXPECT_EQ(F().MSFlexGrid1->TextMatrix(2, 1), "S0002");
  EXPECT_EQ(F().MSFlexGrid1->Cols(), 10);
  EXPECT_EQ(F().MSFlexGrid1->TextMatrix(0, 8), "Gelesen bis");
  EXPECT_GT(F().MSFlexGrid1->ColWidth(1), 0);
  EXPECT_EQ(F().MSFlexGrid1->ColWidth(3), 0);
  EXPECT_TRUE(F().Frame1->isEnabled());
  EXPECT_TRUE(F().Frame9->isEnabled());
  EXPECT_FALSE(F().Frame4->isHidden());
  EXPECT_EQ(F().lbstatus->text().toStdString(), " Bereit");
  EXPECT_TRUE(F().Timer2.Enabled());
  EXPECT_TRUE(F().Timer1.Enabled());
  EXPECT_EQ(F().Timer1.Interval(), 0);
  EXPECT_FALSE(F().isMinimized());
  EXPECT_NE(F().Comm1, nullptr);
  // The row loop's lines, newest on top, and the first lines of the start.
  EXPECT_NE(F().Grid1->TextMatrix(1, 1).find(" Bearbeite S0002      (2 von 2)"), std::string::npos);
  EXPECT_NE(F().Grid1->TextMatrix(4, 1).find("Master gestartet DB600 Orvo Master"),
            std::string::npos);
  // Both scripts exist; the start script ran; the end script is the window's.
  EXPECT_EQ(F().EndeBatchPfad, ".\\MasterEnde.sh");
  EXPECT_EQ(Ini("MasterBatch"), ".\\MasterEnde.sh");
  EXPECT_EQ(Ini("MasterBatchStart"), ".\\MasterStart.sh");
  const std::vector<std::string> zeilen = Zeilen(Log());
  ASSERT_FALSE(zeilen.empty());
  EXPECT_EQ(zeilen.back(),
            "Orvo Master : DB600 Orvo Master V2.63c  .\\DB600\\basis.mdb Auf Computer " +
                Computername + " gestartet");
  EXPECT_NE(Log().find("\tStarte MasterbatchStart .\\MasterStart.sh\r\n"), std::string::npos);
  EXPECT_EQ(Log().find("Fehler load ADO_Master"), std::string::npos) << Log();
  const std::string bild = platform::ui::testing::SaveSnapshot(F(), "startup_window");
  EXPECT_FALSE(bild.empty());
}

// Raw-data settings that do not open: the start falls back on the raw-data file of the
// database folder and shows that file in Text24; the start-up goes on to its end. Without the
// fallback Text24 stays empty. The settings of DB number 5 get the engine type 5 at start.
TEST_F(StartupTest, RawDataOpenedByTheFallbackShowTheirFileInText24) {
  Sammler();
  DBTyp[5].clear();
  platform::ini::WritePrivateProfileString("DB600_02", "txtConnectDBNr",
                                           "01;;;.\\DB600\\fehlt.mdb;;;;", kOrvoIni);
  Starten("-M600");
  EXPECT_TRUE(exits_.empty());
  EXPECT_EQ(rohdaten.State(), platform::db::adStateOpen);
  EXPECT_EQ(F().frame18->Text24->text().toStdString(), ".\\DB600\\Rohdaten.mdb");
  EXPECT_EQ(DBTyp[5], "5");
  EXPECT_EQ(F().lbstatus->text().toStdString(), " Bereit");
  EXPECT_EQ(Log().find("Fehler load ADO_Master"), std::string::npos) << Log();

  // Settings that open need no fallback.
  platform::ini::WritePrivateProfileString("DB600_02", "txtConnectDBNr",
                                           "01;;;.\\DB600\\Rohdaten.mdb;;;;", kOrvoIni);
  fenster_.reset();
  zustand_ = StartZustand();
  InstanzSperreFreigeben();
  Starten("-M600");
  EXPECT_EQ(rohdaten.State(), platform::db::adStateOpen);
  EXPECT_EQ(F().frame18->Text24->text().toStdString(), "");
}

// A key that no control takes (Autostart 9 names no option button) fails its statement alone:
// one line with step code -14, the keys after it applied, the start-up ending ready. The
// scripts created earlier in the same start silence nothing.
TEST_F(StartupTest, AFailingStepLeavesItsLineAndTheStartGoesOn) {
  Sammler();
  Ini("Autostart", "9");
  Ini("chkMESZ", "1");
  Starten("-M600");
  EXPECT_EQ(F().lbstatus->text().toStdString(), " Bereit");
  EXPECT_TRUE(F().Timer2.Enabled());
  std::vector<std::string> fehler;
  for (const std::string& zeile : Zeilen(Log())) {
    if (zeile.find("Fehler load ADO_Master") != std::string::npos) fehler.push_back(zeile);
  }
  ASSERT_EQ(fehler.size(), 1u) << Log();
  EXPECT_EQ(fehler[0].rfind("Fehler load ADO_Master : rc= -14  > ", 0), 0u) << fehler[0];
  EXPECT_TRUE(F().Chk_MESZ->isChecked());
  EXPECT_EQ(UhrzeitMESZ, 0);
}

TEST_F(StartupTest, AnEmptySectionGivesTheDefaultsAndWritesTheMailKeysBack) {
  Sammler();
  Ini("eMail", "a@example.org");
  Starten("-M600");
  EXPECT_FALSE(F().Chk_Uhrzeitsetzen->isChecked());
  EXPECT_FALSE(F().chkQuelm_MBusLesen->isChecked());
  EXPECT_TRUE(F().frame18->chkImportZStand->isChecked());
  EXPECT_TRUE(Panel().Check3[3]->isChecked());
  EXPECT_FALSE(Panel().Check3[1]->isChecked());
  EXPECT_EQ(F().Text4[2]->text().toStdString(), "0");
  EXPECT_EQ(F().Text3->text().toStdString(), "0");
  EXPECT_EQ(UhrzeitMESZ, -1);
  EXPECT_EQ(Panel().Text10[2]->text().toStdString(), "");
  // The status address takes the LPEX address for the next start.
  EXPECT_EQ(Ini("eMailStatus"), "a@example.org");
  EXPECT_EQ(Ini("eMailcc"), "");
  EXPECT_EQ(Ini("eMailccStatus"), "");
  EXPECT_EQ(Ini("MitEMailVersand"), "");
  EXPECT_TRUE(F().cmdMailEinstellungen->isHidden());
  EXPECT_EQ(zustand_.werte.LetzterMailTag, 0);
}

struct EinstellungsFall {
  const char* key;
  const char* wert;
  std::function<void(frmZuvereDirere&, Frame7&, StartZustand&)> pruefen;
};

TEST_F(StartupTest, EachKeyReachesItsControl) {
  Sammler();
  const std::vector<EinstellungsFall> faelle = {
      {"chkMESZ", " 1",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) {
         EXPECT_TRUE(f.Chk_MESZ->isChecked());
         EXPECT_EQ(UhrzeitMESZ, 0);
       }},
      {"AnzDurchgang", "2",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) {
         EXPECT_EQ(f.Text4[2]->text().toStdString(), "2");
       }},
      {"MaxDat", "150x",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) {
         EXPECT_EQ(f.Text3->text().toStdString(), "150");
       }},
      {"eMailSendIntervall", "0",
       [](frmZuvereDirere&, Frame7& p, StartZustand&) { EXPECT_FALSE(p.Check3[3]->isChecked()); }},
      {"chkImportZStand", "0",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) {
         EXPECT_FALSE(f.frame18->chkImportZStand->isChecked());
       }},
      {"LastSendMailTag", "46368.6",
       [](frmZuvereDirere&, Frame7&, StartZustand& z) {
         EXPECT_EQ(z.werte.LetzterMailTag, 46369);
       }},
      {"MitEMailVersand", "True",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) {
         EXPECT_FALSE(f.cmdMailEinstellungen->isHidden());
         EXPECT_TRUE(f.mnuMaileinstellungen->isVisible());
       }},
      {"MitEMailVersand", "true",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) {
         EXPECT_TRUE(f.cmdMailEinstellungen->isHidden());
       }},
      {"eMailStatus", "s@example.org",
       [](frmZuvereDirere&, Frame7& p, StartZustand&) {
         EXPECT_EQ(p.Text10[2]->text().toStdString(), "s@example.org");
       }},
      {"StartTgUhrzeit", "05:30",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) {
         EXPECT_EQ(f.Text2[2]->text().toStdString(), "05:30");
       }},
      {"LastSendMailTag", "46000",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) {
         EXPECT_EQ(f.zeitplan.LetzterMailTag, 46000);
       }},
      {"OnlineGMlesen", "1",
       [](frmZuvereDirere& f, Frame7&, StartZustand&) { EXPECT_TRUE(f.chkOnline->isChecked()); }},
  };
  for (const EinstellungsFall& fall : faelle) {
    SCOPED_TRACE(std::string(fall.key) + "=" + fall.wert);
    for (const EinstellungsFall& andere : faelle) Ini(andere.key, "");
    Ini(fall.key, fall.wert);
    zustand_ = StartZustand();
    Starten("-M600");
    fall.pruefen(F(), Panel(), zustand_);
    fenster_.reset();
    ResetLinkHost();
  }
}

// With AdminLog the trace lines of the databases, the window and the settings come in order.
TEST_F(StartupTest, AdminLogTracesTheStepsInTheirOrder) {
  Sammler();
  Starten("-M600 adminlog");
  const std::vector<std::string> spur = {"Starte ADO_InitDatenbanktxtArrays",
                                         "Öffnen der Datenbank mit den Tolv Tabellen",
                                         "ADO_FirmenDatenLaden",
                                         "Kesk_ListeLadenInFlexgrid",
                                         "Quelm_MBusTabelle_ErzeugenADO",
                                         "ADO_RohdatenbankUpdate",
                                         "Lese INI Dateien",
                                         "MySqEinstellungenLaden"};
  const std::vector<std::string> zeilen = Zeilen(Log());
  auto bei = zeilen.begin();
  for (const std::string& zeile : spur) {
    bei = std::find(bei, zeilen.end(), zeile);
    EXPECT_NE(bei, zeilen.end()) << zeile << "\n" << Log();
  }
}

// Closing the window of the interactive road runs the end script once, without arguments, and
// ends the program with status 0.
TEST_F(StartupTest, ClosingTheWindowRunsTheEndScriptOnceAndEndsWithZero) {
  Sammler();
  basis_->WriteFile("Nach.sh", "echo \"$#\" >> \"$(dirname \"$0\")/lauf.txt\"\n");
  Ini("MasterBatch", ".\\Nach.sh");
  Starten("-M600");
  EXPECT_TRUE(exits_.empty());
  F().close();
  EXPECT_EQ(exits_, std::vector<int>{0});
  std::string lauf;
  for (int i = 0; i < 500 && lauf.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lauf = basis_->ReadFile("lauf.txt");
  }
  EXPECT_EQ(lauf, "0\n");
  const std::vector<std::string> zeilen = Zeilen(Log());
  EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), "Starte .\\Nach.sh"), zeilen.end()) << Log();
  EXPECT_EQ(std::count(zeilen.begin(), zeilen.end(), "Starte .\\Nach.sh"), 1);
}

// A stored schedule is applied at step -14 without switching Timer2 on: through the whole start
// delay no tick can come; the interactive road's end switches it on.
TEST_F(StartupTest, AStoredScheduleWaitsForTheEndOfTheStartToTick) {
  Sammler();
  Ini("Autostart", "3");
  std::vector<bool> timer2;
  platform::ui::SetSleepForTesting([&](int32_t ms) {
    if (fenster_ != nullptr) timer2.push_back(F().Timer2.Enabled());
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  });
  Starten("-M600 -W1");
  platform::ui::SetSleepForTesting({});
  ASSERT_FALSE(timer2.empty());
  EXPECT_EQ(std::count(timer2.begin(), timer2.end(), true), 0);
  EXPECT_TRUE(F().Option1[3]->isChecked());
  EXPECT_EQ(F().AutostartWahl, 3);
  EXPECT_GT(F().TmNextStart, 0);
  EXPECT_TRUE(F().Timer2.Enabled());
  EXPECT_EQ(F().Timer2.Interval(), 1000);
  EXPECT_NE(Log().find("\tOrvo Master 600 Timeout Start 1\r\n"), std::string::npos);
  EXPECT_EQ(Ini("Autostart"), "3");
}

}  // namespace
}  // namespace orvo
