// The scheduler tick installed in the offscreen main window, over logger T12 on loopback and an
// SMTP peer for the status mail.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/database/state.h"
#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/exports/testing/net_peers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/testing/single_collector_window.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/unattended.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The window over T12 with row 1 selected, its status mail going to an SMTP peer.
class MainWindowSchedulerTest : public ::testing::Test {
 protected:
  MainWindowSchedulerTest() : peer(24) {
    ResetExportsState();
    peer.Records(5);
    Kesk_ListeLadenInFlexgrid(adobasis, *fenster.MSFlexGrid1, "T", "");
    fenster.MSFlexGrid1->SetRow(1);
    fenster.MSFlexGrid1_Click();
    peer.basis.WriteFile("mails/.keep", "");
    ini_ = peer.basis / "SendMail.INI";
    setenv("ORVO_SENDMAIL_INI", ini_.c_str(), 1);
    Mail("EMailKonto", "1");
    Mail("SMTPServer", "127.0.0.1");
    Mail("EigEMail", "orvo@example.org");
    Mail("Username", "orvo");
    Mail("PW", "geheim");
    einstellungen = static_cast<orvo::Frame7*>(fenster.Frame7);
    einstellungen->Check3[3]->setChecked(false);
    einstellungen->Check3[1]->setChecked(true);
    einstellungen->Text10[2]->setText("status@example.org");
    fenster.EndeBatchPfad = peer.basis / "MasterEnde.bat";
  }
  ~MainWindowSchedulerTest() override {
    fenster.Timer2.SetEnabled(false);
    if (MailForm() != nullptr) delete MailForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    unsetenv("ORVO_SENDMAIL_INI");
    ResetExportsState();
    Beschaeftigt = 0;
  }

  void Mail(const char* key, const std::string& value) {
    platform::ini::WritePrivateProfileString("005", key, value, ini_);
  }
  // Row of the log line that contains `text`; 0 when none does.
  int32_t Zeile(const std::string& text) const {
    for (int32_t row = 1; row < fenster.Grid1->Rows(); ++row) {
      if (fenster.Grid1->TextMatrix(row, 1).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  // Runs the event loop until `fertig` holds or 60 seconds have passed.
  static bool Warten(const std::function<bool()>& fertig) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < ende) {
      QCoreApplication::processEvents();
      if (fertig()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The cyclic read is due now.
  void Faellig() {
    fenster.TmNextStart = DateVarToTm(vb::Variant(vb::Now()));
    fenster.StartInfoText = "Starte Datenholen am : jetzt";
  }

  testing::SingleCollectorWindow peer;
  frmZuvereDirere fenster;
  orvo::Frame7* einstellungen = nullptr;
  std::string ini_;
};

// "Timer2 Start Stop" with the start due: the installed tick reads the momentary values of the
// collector marked online, then runs the cycle over the grid without a question or message
// box, and a later tick sends the status mail.
TEST_F(MainWindowSchedulerTest, TheInstalledTickRunsTheDueCycleAndSendsTheStatusMail) {
  testing::PythonPeer smtp("mail_peer.py", {QString::fromStdString(peer.basis / "mails"), "--user",
                                            "orvo", "--password", "geheim"});
  Mail("Port", std::to_string(smtp.port()));
  fenster.chkOnline->setChecked(true);
  TolvListe[1].OnlineLesen = 1;
  TolvListe[1].SetDefault = std::to_string(peer.port);
  // "alle 15 Min" planned as the start-up plans it, without the timer; then the start is due.
  fenster.Option1[1]->setChecked(true);
  fenster.Option1_Click(1, false);
  Faellig();
  ASSERT_FALSE(fenster.Timer2.Enabled());
  fenster.cmdTimer2Stop->click();
  EXPECT_TRUE(fenster.Timer2.Running());
  ASSERT_TRUE(Warten([this] { return Zeile("Datenholen alle beendet") > 0 && Beschaeftigt == 0; }));
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  // The momentary values came first: their lines lie below (are older than) the cycle's.
  const int32_t online = Zeile("HolenAktV3 T12 Read Satznummer");
  ASSERT_GT(online, 0);
  EXPECT_GT(online, Zeile("Starte Datenholen alle"));
  EXPECT_TRUE(peer.meldungen.empty());
  const int32_t jetzt = DateVarToTm(vb::Variant(vb::Now()));
  EXPECT_EQ(fenster.TmNextStart, (jetzt / 900) * 900 + 965);
  ASSERT_TRUE(Warten([this] { return MailFaellig == 0 && Zeile(" Send Mail an ") > 0; }));
  testing::MailZerlegen(peer.basis / "mails/1.eml", peer.basis / "teile");
  EXPECT_NE(testing::Lesen(peer.basis / "teile/text.txt").find("Starte Datenholen alle"),
            std::string::npos);
  fenster.cmdTimer2Stop->click();
  EXPECT_FALSE(fenster.Timer2.Running());
}

// The operator clicks while the scheduler's cycle reads T12: "Alle Datensammler löschen vor"
// and "Alle Zähler rücksetzen" are refused with a box in front of the operator and the raw
// rows stay; "Import Zähler In Lumio" asks its two questions in front of the operator as usual
// (answered No). With the cycle over the deletion asks its question again.
TEST_F(MainWindowSchedulerTest, TheOperatorsClicksDuringTheSchedulersCycleAreAttended) {
  ConnectProgram(&fenster);
  std::vector<std::pair<std::string, bool>> boxen;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& text, int, const std::string&) {
    boxen.emplace_back(text, platform::ui::IsUnattended());
    return platform::ui::vbNo;
  });
  fenster.frame25->Text20->setText("01.01.2030 00:00");
  bool geklickt = false;
  QTimer klicks;
  QObject::connect(&klicks, &QTimer::timeout, [&] {
    if (geklickt || !fenster.zyklus.laeuft) return;
    geklickt = true;
    fenster.cmdDatenSammlerLoeschenVorDatum->click();
    fenster.frame25->cmdAlleZaehlerRuecksetzen->click();
    fenster.frame25->cmdImportAlleZaehlerIn_Lumio->click();
  });
  klicks.start(1);
  Faellig();
  fenster.cmdTimer2Stop->click();
  const bool fertig =
      Warten([this] { return Zeile("Datenholen alle beendet") > 0 && Beschaeftigt == 0; });
  klicks.stop();
  fenster.cmdTimer2Stop->click();
  ASSERT_TRUE(fertig);
  ASSERT_TRUE(geklickt);
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  using Box = std::pair<std::string, bool>;
  EXPECT_EQ(boxen,
            (std::vector<Box>{
                {kDatenholenLaeuft, false},
                {kDatenholenLaeuft, false},
                {"Importiert die Zähler aus dem Orvo in die Lumio. Wollen Sie fortfahren?", false},
                {"Importiert die VBZ Zähler aus dem Orvo in die Lumio. Wollen Sie "
                 "fortfahren?",
                 false},
            }));

  boxen.clear();
  fenster.cmdDatenSammlerLoeschenVorDatum->click();
  platform::ui::SetMsgBoxAnswerer(nullptr);
  ASSERT_FALSE(boxen.empty());
  EXPECT_EQ(boxen[0].first.rfind("Wollen Sie aus allen Datensammler", 0), 0u) << boxen[0].first;
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
}

// A tick that finds a fetch cycle still at its last step (Mandant 2500's second M-Bus import,
// after the busy flag was given back) starts no cycle.
TEST_F(MainWindowSchedulerTest, ATickDuringTheCyclesLastStepStartsNoCycle) {
  Faellig();
  fenster.zyklus.laeuft = true;
  fenster.Timer2_Timer();
  EXPECT_EQ(Zeile("Starte Datenholen alle"), 0);
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 0u);
  fenster.zyklus.laeuft = false;
}

}  // namespace
}  // namespace orvo
