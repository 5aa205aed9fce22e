// The export and mail controls of the main window, connected by ConnectProgram, against the
// test SMTP and FTP servers on loopback and a Mandant with meters, LPEXV3 rows and raw data.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <memory>
#include <string>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/exports/testing/lpex_basis.h"
#include "orvomaster/exports/testing/net_peers.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/export_mail_panel.h"
#include "orvomaster/program/forms/main_window.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using testing::Lesen;
using testing::PythonPeer;

std::string OrvoIni(const char* key) {
  return platform::ini::ReadIniString("ADOMaster005", key, kOrvoIni, "<fehlt>");
}

// The window of Mandant 005 (clock at 10.12.2026 06:38:46), its mail settings in the start
// folder, collector B002 with two LPEX meters and raw rows from 07.12. to 10.12.
class ExportMailConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExportsState();
    basis_.WriteFile("mails/.keep", "");
    basis_.WriteFile("ftp/.keep", "");
    basis_.WriteFile("Export/.keep", "");
    ini_ = basis_ / "SendMail.INI";
    setenv("ORVO_SENDMAIL_INI", ini_.c_str(), 1);
    Mail("EMailKonto", "1");
    Mail("SMTPServer", "127.0.0.1");
    Mail("EigEMail", "orvo@example.org");
    Mail("Username", "orvo");
    Mail("PW", "geheim");
    basis_.RawTable("B002");
    basis_.Meter(200, "B002", 1, "2");
    basis_.Lpex(200, "x", "Gas AG");
    for (int32_t tm = TmOf(2026, 12, 7, 23); tm <= TmOf(2026, 12, 10, 6); tm += 3600) {
      basis_.RawRow("B002", tm, "1");
    }
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
    frame7_ = dynamic_cast<orvo::Frame7*>(fenster_->Frame7);
  }
  void TearDown() override {
    fenster_.reset();
    if (MailForm() != nullptr) delete MailForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    unsetenv("ORVO_SENDMAIL_INI");
    ResetExportsState();
  }
  void Mail(const char* key, const std::string& value) {
    platform::ini::WritePrivateProfileString("005", key, value, ini_);
  }
  QStringList MailArgs() const {
    return {QString::fromStdString(basis_ / "mails"), "--user", "orvo", "--password", "geheim"};
  }
  std::string LogGrid() const {
    std::string text;
    for (int32_t r = 0; r < fenster_->Grid1->Rows(); ++r) {
      text += fenster_->Grid1->TextMatrix(r, 0) + "\t" + fenster_->Grid1->TextMatrix(r, 1) + "\n";
    }
    return text;
  }

  LpexBasis basis_;
  std::string ini_;
  std::unique_ptr<frmZuvereDirere> fenster_;
  orvo::Frame7* frame7_ = nullptr;
};

// "eMail" opens the mail form.
TEST_F(ExportMailConnectionTest, EMailButtonOpensTheMailForm) {
  fenster_->cmdMailEinstellungen->click();
  ASSERT_NE(MailForm(), nullptr);
  EXPECT_TRUE(MailForm()->isVisible());
}

// Command2 with Text11 two days back mails three LPEX files, one a day, to the LPEX
// recipients with the copy, subject "Orvo_Master ", and reports 3 of 3 days.
TEST_F(ExportMailConnectionTest, Command2MailsTheLpexFilesOfEveryDay) {
  PythonPeer peer("mail_peer.py", MailArgs());
  Mail("Port", std::to_string(peer.port()));
  frame7_->Text10[0]->setText("lpex@example.org");
  frame7_->Text10[1]->setText("kopie@example.org");
  fenster_->Text11->setText("08.12.2026");
  fenster_->findChild<QPushButton*>("Command2")->click();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Lesen(basis_ / ("mails/" + std::to_string(i) + ".env")),
              "orvo@example.org\nlpex@example.org\nkopie@example.org\n");
    testing::MailZerlegen(basis_ / ("mails/" + std::to_string(i) + ".eml"),
                          basis_ / ("teile" + std::to_string(i)));
  }
  EXPECT_EQ(Lesen(basis_ / "mails/4.eml"), "");
  EXPECT_NE(Lesen(basis_ / "teile1/kopf.txt").find("Subject: Orvo_Master"), std::string::npos);
  EXPECT_EQ(Lesen(basis_ / "teile1/text.txt"), "Gas Daten bis 08.12.2026 07:00:00");
  // The file of the 8th, attached byte for byte; today's file covers the gas day in progress.
  EXPECT_EQ(Lesen(basis_ / "teile1/LPEXV3_Zuman26120807.txt"),
            Lesen(basis_ / "Daten/LPEX/LPEXV3_Zuman26120807.txt"));
  const std::string datei = Lesen(basis_ / "teile1/LPEXV3_Zuman26120807.txt");
  EXPECT_EQ(datei.rfind("LPEX V3.0\r\nDatum;Zeit;Kundennummer;", 0), 0u);
  EXPECT_NE(Lesen(basis_ / "teile3/LPEXV3_Zuman26120906.txt"), "");
  EXPECT_NE(LogGrid().find(" 3 Tage manuell versendet [von 3 Tagen]"), std::string::npos)
      << LogGrid();
}

// The settings boxes store themselves at once (the FTP password only as an "&h" text, box 9
// not at all) and the window's fill reads them back, an older clear password included;
// "Exportdatei erzeugen" writes the CSV and File1 lists it; "Sendfile" stores it on the FTP
// peer in active mode, and a wrong password shows "Fehler FTP Send File".
TEST_F(ExportMailConnectionTest, SettingsExportAndSendfile) {
  platform::ini::WritePrivateProfileString("ADOMaster005", "ftpExportPass", "alt", kOrvoIni);
  platform::ini::WritePrivateProfileString("ADOMaster005", "ftpExportDPath", ".\\Export", kOrvoIni);
  platform::ini::WritePrivateProfileString("ADOMaster005", "ftpExportLastSendTag", "07.12.2026",
                                           kOrvoIni);
  frame7_->EinstellungenLaden();
  EXPECT_EQ(frame7_->Text10[6]->text().toStdString(), "alt");
  EXPECT_EQ(OrvoIni("ftpExportPass").rfind("&h", 0), 0u);
  EXPECT_EQ(frame7_->Text10[7]->text().toStdString(), ".\\Export");
  frame7_->Text10[9]->setText("06.12.2026");
  EXPECT_EQ(OrvoIni("ftpExportLastSendTag"), "07.12.2026");
  frame7_->Text10[9]->setText("07.12.2026");
  frame7_->Text10[4]->setText("127.0.0.1");
  EXPECT_EQ(OrvoIni("ftpExportServer"), "127.0.0.1");
  frame7_->Text10[5]->setText("export");
  frame7_->Text10[6]->setText("geheim");
  EXPECT_EQ(Lesen(basis_ / "Orvo.INI").find("geheim"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat((basis_ / "Orvo.INI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  AktTolv = TolvTyp();
  AktTolv.iername = "B002";
  AktTolv.Eing[1].lznr = 200;
  AktTolv.Eing[1].ZNr = "Z200";
  AktTolv.HS_Datei[0].HS_AnzEing = 1;
  for (size_t d : {0, 3, 4}) AktTolv.HS_Datei[d].HS_PosLastReadTm = TmOf(2026, 12, 10, 6);
  basis_.RawRow("B002", TmOf(2026, 12, 8, 12), "0", "0", 3);
  basis_.RawRow("B002", TmOf(2026, 12, 8, 12), "0", "0", 4);
  frame7_->cmdExportErzeugen->click();
  ASSERT_EQ(frame7_->File1->count(), 1);
  EXPECT_EQ(frame7_->File1->item(0)->text().toStdString(), "B002_20261209.csv");
  EXPECT_EQ(frame7_->Text10[9]->text().toStdString(), "09.12.2026");
  EXPECT_NE(LogGrid().find("Datei gespeichert : .\\Export\\B002_20261209.csv"), std::string::npos);
  frame7_->File1->setCurrentRow(0);
  frame7_->File1_Click();
  EXPECT_EQ(OrvoIni("ftpExportDName"), "B002_20261209.csv");

  PythonPeer peer("ftp_peer.py", {QString::fromStdString(basis_ / "ftp"), "--user", "export",
                                  "--password", "geheim"});
  frame7_->Text10[4]->setText(QString("127.0.0.1:%1").arg(peer.port()));
  frame7_->cmdConnectFTPServer->click();
  EXPECT_EQ(Lesen(basis_ / "ftp/B002_20261209.csv"), Lesen(basis_ / "Export/B002_20261209.csv"));
  EXPECT_NE(basis_.LogText().find("FTP Send File OK"), std::string::npos);
  frame7_->Text10[6]->setText("falsch");
  frame7_->cmdConnectFTPServer->click();
  EXPECT_NE(basis_.LogText().find("Fehler FTP Send File"), std::string::npos);
  AktTolv = TolvTyp();
}

}  // namespace
}  // namespace orvo
