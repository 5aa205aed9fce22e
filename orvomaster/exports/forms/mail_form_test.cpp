#include "orvomaster/exports/forms/mail_form.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <chrono>
#include <string>

#include "orvomaster/exports/state.h"
#include "orvomaster/exports/testing/net_peers.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

using testing::Lesen;
using testing::PythonPeer;

// Mandant 005 with its SendMail.INI in the start folder (ORVO_SENDMAIL_INI), the own account
// chosen and a peer on loopback that wants user "orvo" with password "geheim".
class MailFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExportsState();
    folder_.WriteFile("mails/.keep", "");
    folder_.WriteFile("Daten/.keep", "");
    DatenPath = ".\\Daten\\";
    ini_ = folder_ / "SendMail.INI";
    setenv("ORVO_SENDMAIL_INI", ini_.c_str(), 1);
    Ini("EMailKonto", "1");
    Ini("SMTPServer", "127.0.0.1");
    Ini("EigEMail", "orvo@example.org");
    Ini("Username", "orvo");
    Ini("PW", "geheim");  // an older file's clear text
    folder_.WriteFile("Export 1.txt", "eins\r\n\x1A");
    folder_.WriteFile("zwei.csv", "a;b;\r\n");
    SetProcessExit([this](int status) { ende_ = status; });
  }
  void TearDown() override {
    if (MailForm() != nullptr) delete MailForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetProcessExit(nullptr);
    unsetenv("ORVO_SENDMAIL_INI");
    ResetExportsState();
  }
  void Ini(const char* key, const std::string& value) {
    platform::ini::WritePrivateProfileString("005", key, value, ini_);
  }
  std::string IniWert(const char* key) {
    return platform::ini::ReadIniString("005", key, ini_, "<fehlt>");
  }
  QStringList Args(QStringList more = {}) const {
    return QStringList{QString::fromStdString(folder_ / "mails"), "--user", "orvo", "--password",
                       "geheim"} +
           more;
  }
  int32_t Senden(std::string anhang, int32_t timeout = 60) {
    std::string an = "a@example.org", cc = "c@example.org", betreff = "Orvo_Master ",
                text = "Gas Daten bis 08.12.2026";
    return ADO_SendMail(an, cc, betreff, text, anhang, timeout);
  }

  MandantStartFolder folder_{"005"};
  std::string ini_;
  int ende_ = -99;
};

// A two-path attachment through ADO_SendMail: 0, both files arrive byte for byte, the form
// unloads, the log says "Starte EMail Versand" and a due status mail counts as sent.
TEST_F(MailFormTest, AdoSendMailCarriesEveryAttachment) {
  PythonPeer peer("mail_peer.py", Args());
  Ini("Port", std::to_string(peer.port()));
  MailFaellig = 1;
  EXPECT_EQ(Senden(folder_ / "Export 1.txt" + ";" + folder_ / "zwei.csv"), 0) << LetzterFehler;
  EXPECT_EQ(MailForm(), nullptr);
  EXPECT_EQ(MailFaellig, 2);
  EXPECT_EQ(Lesen(folder_ / "mails/1.env"), "orvo@example.org\na@example.org\nc@example.org\n");
  testing::MailZerlegen(folder_ / "mails/1.eml", folder_ / "teile");
  EXPECT_EQ(Lesen(folder_ / "teile/Export 1.txt"), "eins\r\n\x1A");
  EXPECT_EQ(Lesen(folder_ / "teile/zwei.csv"), "a;b;\r\n");
  EXPECT_NE(Lesen(folder_ / "teile/kopf.txt").find("Subject: Orvo_Master"), std::string::npos);
  EXPECT_NE(platform::text::Cp1252ToUtf8(folder_.Log()).find("Starte EMail Versand"),
            std::string::npos);
}

// A refused mail returns -3, leaves a due status mail due and the form open with the reason; a
// stalled server ends at the caller's limit with -3.
TEST_F(MailFormTest, RefusedAndStalledSendsFail) {
  {
    PythonPeer peer("mail_peer.py", Args({"--mode", "refuse"}));
    Ini("Port", std::to_string(peer.port()));
    MailFaellig = 1;
    EXPECT_EQ(Senden(""), -3);
    EXPECT_EQ(MailFaellig, 1);
    ASSERT_NE(MailForm(), nullptr);
    EXPECT_EQ(MailForm()->SendStatus, -1);
    EXPECT_FALSE(MailForm()->List2->findItems("Fehler beim Senden: ", Qt::MatchStartsWith).empty());
    delete MailForm();
  }
  setenv("ORVO_NET_STALL_TIMEOUT", "2", 1);
  PythonPeer peer("mail_peer.py", Args({"--mode", "stall"}));
  Ini("Port", std::to_string(peer.port()));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Senden("", 2), -3);
  unsetenv("ORVO_NET_STALL_TIMEOUT");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_LT(MailForm()->SendStatus, 0);
}

// Without recipient nothing is loaded; without a server the form stays open with the mail.
TEST_F(MailFormTest, NothingToSend) {
  std::string leer, cc, betreff = "B", text = "T", anhang;
  EXPECT_EQ(ADO_SendMail(leer, cc, betreff, text, anhang, 5), -1);
  EXPECT_EQ(MailForm(), nullptr);
  Ini("SMTPServer", "");
  EXPECT_EQ(Senden(""), -1);
  ASSERT_NE(MailForm(), nullptr);
  EXPECT_EQ(MailForm()->Text7->text().toStdString(), "a@example.org");
  EXPECT_EQ(MailForm()->Text10->text().toStdString(), "Orvo_Master ");
}

// The password of an older file is read as clear text and stored again only as an "&h" text;
// typed passwords are stored scrambled, the file is its owner's alone, the box masked. With
// the master account the own fields are not stored but the server is.
TEST_F(MailFormTest, PasswordsStoredScrambled) {
  frmMSConsSendMail& form = MailFormLaden();
  EXPECT_EQ(form.Text5->text().toStdString(), "geheim");
  EXPECT_EQ(form.Text5->echoMode(), QLineEdit::Password);
  form.Text5->setText("neu geheim");
  const std::string pw = IniWert("PW");
  EXPECT_EQ(pw.rfind("&h", 0), 0u) << pw;
  EXPECT_EQ(Lesen(ini_).find("geheim"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(ini_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  delete MailForm();
  EXPECT_EQ(MailFormLaden().Text5->text().toStdString(), "neu geheim");

  MailForm()->Option2[0]->click();
  EXPECT_EQ(IniWert("EMailKonto"), "0");
  MailForm()->Text2->setText("x@example.org");
  EXPECT_EQ(IniWert("EigEMail"), "orvo@example.org");
  MailForm()->Text1->setText("vaspo");
  EXPECT_EQ(IniWert("SMTPServer"), "vaspo");
  EXPECT_FALSE(MailForm()->Combo1->isHidden());
}

// Loaded with AUTOSEND -F<path with a blank>, the form sends that file and ends the program
// with status 0; SENDALLE moves the sent files to "Save" and leaves unsent ones in place.
TEST_F(MailFormTest, UnattendedModes) {
  {
    PythonPeer peer("mail_peer.py", Args());
    Ini("Port", std::to_string(peer.port()));
    Ini("AnEMail", "a@example.org");
    Kommandozeile = "-M005 AUTOSEND -F" + folder_ / "Export 1.txt";
    MailFormLaden();
    EXPECT_EQ(ende_, 0);
    testing::MailZerlegen(folder_ / "mails/1.eml", folder_ / "teile");
    EXPECT_EQ(Lesen(folder_ / "teile/Export 1.txt"), "eins\r\n\x1A");
    delete MailForm();
  }
  folder_.WriteFile("Senden/a.txt", "A");
  folder_.WriteFile("Senden/b.txt", "B");
  Ini("SendOrdner", folder_ / "Senden");
  Kommandozeile = "-M005 SENDALLE";
  ende_ = -99;
  {
    PythonPeer peer("mail_peer.py", Args({"--mode", "refuse"}));
    Ini("Port", std::to_string(peer.port()));
    MailFormLaden();
    EXPECT_EQ(ende_, 1);
    EXPECT_EQ(Lesen(folder_ / "Senden/a.txt"), "A");
    delete MailForm();
  }
  {
    PythonPeer peer("mail_peer.py", Args());
    Ini("Port", std::to_string(peer.port()));
    MailFormLaden();
    EXPECT_EQ(ende_, 0);
    EXPECT_EQ(Lesen(folder_ / "Senden/Save/a.txt"), "A");
    EXPECT_EQ(Lesen(folder_ / "Senden/Save/b.txt"), "B");
    EXPECT_EQ(Lesen(folder_ / "Senden/a.txt"), "");
  }
  EXPECT_NE(
      platform::text::Cp1252ToUtf8(folder_.Log()).find("SendMail beendet :2 Dateien gesendet"),
      std::string::npos);
}

// The form as the operator sees it, with a status list and half the progress drawn.
TEST_F(MailFormTest, Snapshot) {
  frmMSConsSendMail& form = MailFormLaden();
  form.AnhangHinzufuegen(folder_ / "zwei.csv");
  form.List2->addItem("Closing Connection");
  form.FortschrittZeichnen(50, 0, 100);
  EXPECT_NE(platform::ui::testing::SaveSnapshot(form, "mail_form"), "");
}

}  // namespace
}  // namespace orvo
