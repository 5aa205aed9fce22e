#include "orvomaster/exports/forms/mail_form.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QFileSystemModel>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeView>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "orvomaster/exports/state.h"
#include "orvomaster/exports/testing/net_peers.h"
#include "orvomaster/foundation/file_dialogs.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/ui/unattended.h"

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
// unloads and the log says "Starte EMail Versand". A status mail due stays due (only its own
// send settles it); with none due the end of the send marks the status mail as sent.
TEST_F(MailFormTest, AdoSendMailCarriesEveryAttachment) {
  PythonPeer peer("mail_peer.py", Args());
  Ini("Port", std::to_string(peer.port()));
  MailFaellig = 1;
  EXPECT_EQ(Senden(folder_ / "Export 1.txt" + ";" + folder_ / "zwei.csv"), 0) << LetzterFehler;
  EXPECT_EQ(MailForm(), nullptr);
  EXPECT_EQ(MailFaellig, 1);
  MailFaellig = 0;
  EXPECT_EQ(Senden(""), 0) << LetzterFehler;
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

// A send started while another waits for its result (from a timer, to a recipient the server
// takes) has its own result: the first, whose recipient the server refused, still fails, and
// only the second mail arrives.
TEST_F(MailFormTest, EachSendKeepsItsOwnResult) {
  PythonPeer peer("mail_peer.py", Args({"--refuse-rcpt", "abgelehnt@example.org"}));
  Ini("Port", std::to_string(peer.port()));
  QObject empfaenger;
  int32_t zweite = 99;
  QTimer::singleShot(0, &empfaenger, [&] {
    std::string an = "b@example.org", cc, betreff = "zweite", text = "T", anhang;
    zweite = ADO_SendMail(an, cc, betreff, text, anhang, 60);
  });
  std::string an = "abgelehnt@example.org", cc, betreff = "erste", text = "T", anhang;
  EXPECT_EQ(ADO_SendMail(an, cc, betreff, text, anhang, 60), -3);
  EXPECT_EQ(zweite, 0);
  EXPECT_FALSE(MailVersandLaeuft());
  EXPECT_EQ(Lesen(folder_ / "mails/1.env"), "orvo@example.org\nb@example.org\n");
  EXPECT_EQ(Lesen(folder_ / "mails/2.env"), "");
}

// In an unattended run a send folder that does not exist shows no box: it is logged and the
// mail fails; attended, the load shows it and the mail goes out.
TEST_F(MailFormTest, AMissingSendFolderFailsAnUnattendedMail) {
  PythonPeer peer("mail_peer.py", Args());
  Ini("Port", std::to_string(peer.port()));
  Ini("SendOrdner", folder_ / "fehlt");
  std::vector<std::string> boxen;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& text, int, const std::string&) {
    boxen.push_back(text);
    return platform::ui::vbOK;
  });
  platform::ui::SetUnattended(true);
  const int32_t ohne = Senden("");
  platform::ui::SetUnattended(false);
  EXPECT_EQ(ohne, -3);
  EXPECT_EQ(boxen, std::vector<std::string>{});
  EXPECT_NE(
      platform::text::Cp1252ToUtf8(folder_.Log()).find("Pfad nicht gefunden  " + folder_ / "fehlt"),
      std::string::npos);
  EXPECT_EQ(Lesen(folder_ / "mails/1.env"), "");
  delete MailForm();
  EXPECT_EQ(Senden(""), 0);
  platform::ui::SetMsgBoxAnswerer(nullptr);
  EXPECT_EQ(boxen, std::vector<std::string>{"Pfad nicht gefunden"});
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

// The built-in password of the master account is a setting with the program's own default: with
// the master account chosen the send logs in with it (the password field is emptied).
TEST_F(MailFormTest, MasterPasswordIsASetting) {
  folder_.WriteFile("konten.ini",
                    "[Master]\r\nSMTPServer=127.0.0.1\r\nEMail=master@example.org\r\n");
  setenv("ORVO_MAIL_ACCOUNTS", (folder_ / "konten.ini").c_str(), 1);
  Ini("EMailKonto", "0");
  for (const char* passwort : {"Quirlpod", "anders"}) {
    SCOPED_TRACE(passwort);
    if (std::string(passwort) != "Quirlpod") setenv("ORVO_MAIL_MASTER_PASSWORD", passwort, 1);
    PythonPeer peer("mail_peer.py", QStringList{QString::fromStdString(folder_ / "mails"), "--user",
                                                "master@example.org", "--password", passwort});
    // The preset's port is the master's 587: the peer's port comes through the account file.
    platform::ini::WritePrivateProfileString("Master", "Port", std::to_string(peer.port()),
                                             folder_ / "konten.ini");
    EXPECT_EQ(Senden(""), 0) << LetzterFehler;
  }
  unsetenv("ORVO_MAIL_MASTER_PASSWORD");
  unsetenv("ORVO_MAIL_ACCOUNTS");
  EXPECT_EQ(Lesen(folder_ / "mails/1.env"), "master@example.org\na@example.org\nc@example.org\n");
}

// Loaded with AUTOSEND -F<path with a blank>, the form sends that file and ends the program
// with status 0; SENDALLE moves the sent files to "Save" and leaves unsent ones in place.
TEST_F(MailFormTest, UnattendedModes) {
  {
    PythonPeer peer("mail_peer.py", Args());
    Ini("Port", std::to_string(peer.port()));
    Ini("AnEMail", "a@example.org");
    // AUTOSEND without a file sends nothing at the load and ends nothing; a mail through
    // ADO_SendMail in such a run still counts as sent when it went out.
    Kommandozeile = "-M005 AUTOSEND";
    EXPECT_EQ(Senden("", 30), 0) << LetzterFehler;
    EXPECT_EQ(ende_, -99);
    EXPECT_EQ(Lesen(folder_ / "mails/2.eml"), "");
    ASSERT_NE(Lesen(folder_ / "mails/1.eml"), "");
    folder_.WriteFile("mails/1.eml", "");
    // With SENDALLE on the same line only the AUTOSEND mail goes out.
    Kommandozeile = "-M005 AUTOSEND -F" + folder_ / "Export 1.txt" + " SENDALLE";
    MailFormLaden();
    EXPECT_EQ(ende_, 0);
    testing::MailZerlegen(folder_ / "mails/2.eml", folder_ / "teile");
    EXPECT_EQ(Lesen(folder_ / "teile/Export 1.txt"), "eins\r\n\x1A");
    EXPECT_EQ(platform::text::Cp1252ToUtf8(folder_.Log()).find("SendMail gestartet"),
              std::string::npos);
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
    // One mail a file, its subject the file's name.
    testing::MailZerlegen(folder_ / "mails/1.eml", folder_ / "teile_a");
    testing::MailZerlegen(folder_ / "mails/2.eml", folder_ / "teile_b");
    EXPECT_NE(Lesen(folder_ / "teile_a/kopf.txt").find("Subject: a.txt\n"), std::string::npos);
    EXPECT_NE(Lesen(folder_ / "teile_b/kopf.txt").find("Subject: b.txt\n"), std::string::npos);
    delete MailForm();
    // The folder now empty: nothing to send, and the run ends with status 0.
    ende_ = -99;
    const size_t bisher = folder_.Log().size();
    MailFormLaden();
    EXPECT_EQ(ende_, 0);
    EXPECT_NE(folder_.Log().find("SendMail beendet :0 Dateien gesendet", bisher),
              std::string::npos);
  }
  const std::string log = platform::text::Cp1252ToUtf8(folder_.Log());
  EXPECT_NE(log.find("SendMail beendet :2 Dateien gesendet"), std::string::npos);
}

// The progress box: (50, 0, 100) fills it from the left edge to (width - 2) / 2 + 1 and writes
// "50 %" two pixels further right; (0, 0, 100) only clears it; (120, 0, 100) and a range of no
// width leave it as it was.
TEST_F(MailFormTest, ProgressDrawing) {
  frmMSConsSendMail& form = MailFormLaden();
  auto bild = [&] { return form.Picture1->pixmap().toImage(); };
  auto gefuellt = [&](const QImage& b, int x, int y) {
    return b.pixelColor(x, y) == form.palette().highlight().color();
  };
  auto dunkelAb = [](const QImage& b, int von, int bis) {
    for (int x = von; x < bis; ++x)
      for (int y = 0; y < b.height(); ++y)
        if (b.pixelColor(x, y).lightness() < 128) return x;
    return -1;
  };
  form.FortschrittZeichnen(50, 0, 100);
  const QImage halb = bild();
  ASSERT_GT(halb.width(), 20);
  const int breite = (halb.width() - 2) / 2;
  EXPECT_TRUE(gefuellt(halb, 0, 0));
  EXPECT_TRUE(gefuellt(halb, breite, halb.height() - 2));
  EXPECT_FALSE(gefuellt(halb, breite + 1, 1));
  EXPECT_FALSE(gefuellt(halb, 0, halb.height() - 1));
  EXPECT_EQ(dunkelAb(halb, breite + 1, breite + 3), -1);
  const int text = dunkelAb(halb, breite + 3, halb.width());
  EXPECT_GE(text, breite + 3);
  EXPECT_LT(text, breite + 12);

  const std::tuple<int, int, int> ausserhalb[] = {{120, 0, 100}, {-1, 0, 100}, {5, 10, 10}};
  for (const auto& [wert, minimum, maximum] : ausserhalb) {
    form.FortschrittZeichnen(wert, minimum, maximum);
    EXPECT_EQ(bild(), halb) << wert << " " << minimum << " " << maximum;
  }
  form.FortschrittZeichnen(0, 0, 100);
  const QImage leer = bild();
  EXPECT_EQ(leer.size(), halb.size());
  EXPECT_FALSE(gefuellt(leer, 0, 0));
  EXPECT_EQ(dunkelAb(leer, 0, leer.width()), -1);
}

// "Reset" empties both lists and the attachments, clears the progress and puts back what the
// component holds; the preset list, shown by the developer word, fills the own account's fields
// of the chosen preset and empties the password.
TEST_F(MailFormTest, ResetAndPresets) {
  folder_.WriteFile("konten.ini",
                    "[Konto2]\r\nName=Zweites\r\nSMTPServer=smtp.zwei.example\r\n"
                    "EMail=zwei@zwei.example\r\nAnzeigename=Firma Zwei\r\nUsername=zwei\r\n");
  setenv("ORVO_MAIL_ACCOUNTS", (folder_ / "konten.ini").c_str(), 1);
  frmMSConsSendMail& form = MailFormLaden();
  form.AnhangHinzufuegen(folder_ / "zwei.csv");
  form.List2->addItem("Closing Connection");
  form.FortschrittZeichnen(50, 0, 100);
  form.Text1->setText("anders.example");
  form.Option1[1]->click();
  form.Command2->click();
  EXPECT_EQ(form.List1->count(), 0);
  EXPECT_EQ(form.List2->count(), 0);
  EXPECT_TRUE(form.Att.empty());
  EXPECT_EQ(form.Text1->text().toStdString(), "127.0.0.1");
  EXPECT_EQ(form.Text2->text().toStdString(), "orvo@example.org");
  EXPECT_TRUE(form.Option1[0]->isChecked());
  EXPECT_TRUE(form.Check1->isChecked());
  EXPECT_EQ(IniWert("SMTPAnmeldung"), "1");
  const QImage leer = form.Picture1->pixmap().toImage();
  EXPECT_NE(leer.pixelColor(0, 0), form.palette().highlight().color());

  EXPECT_TRUE(form.Combo1->isHidden());
  form.Text1->setText("vaspo");
  ASSERT_FALSE(form.Combo1->isHidden());
  ASSERT_EQ(form.Combo1->count(), 4);
  EXPECT_EQ(form.Combo1->itemText(1).toStdString(), "Zweites");
  EXPECT_EQ(form.Combo1->itemText(3).toStdString(), "Master");
  form.Combo1->setCurrentIndex(1);
  emit form.Combo1->activated(1);
  unsetenv("ORVO_MAIL_ACCOUNTS");
  EXPECT_EQ(form.Text1->text().toStdString(), "smtp.zwei.example");
  EXPECT_EQ(form.Text2->text().toStdString(), "zwei@zwei.example");
  EXPECT_EQ(form.Text3->text().toStdString(), "Firma Zwei");
  EXPECT_EQ(form.Text4->text().toStdString(), "zwei");
  EXPECT_EQ(form.Text5->text().toStdString(), "");
  EXPECT_EQ(form.Text12->text().toStdString(), "587");
  EXPECT_EQ(IniWert("SMTPServer"), "smtp.zwei.example");
  EXPECT_EQ(IniWert("EigEMail"), "zwei@zwei.example");
  EXPECT_EQ(IniWert("Port"), "587");
}

// With "HTML" ticked the message goes out as text/html, otherwise as plain text.
TEST_F(MailFormTest, HtmlFlag) {
  PythonPeer peer("mail_peer.py", Args());
  Ini("Port", std::to_string(peer.port()));
  Ini("AnEMail", "a@example.org");
  for (bool html : {true, false}) {
    frmMSConsSendMail& form = MailFormLaden();
    form.Check2->setChecked(html);
    form.Text11->setPlainText("<p>Gas</p>");
    form.cmdMailSend->click();
    ASSERT_TRUE(form.SendungAbwarten(60));
    ASSERT_EQ(form.SendStatus, 0) << LetzterFehler;
    const std::string mail = Lesen(folder_ / (html ? "mails/1.eml" : "mails/2.eml"));
    EXPECT_EQ(mail.find("Content-Type: text/html") != std::string::npos, html) << mail;
    EXPECT_EQ(mail.find("Content-Type: text/plain") != std::string::npos, !html) << mail;
    delete MailForm();
  }
}

// The send folder: a stored folder that does not exist is reported at the load. Enter stores it and
// lets File1 show it, with the own account only; a folder that does not exist is reported with the
// field's text and File1 keeps its folder. A double click offers the folder chooser at the start
// folder; the folder chosen goes into the field, not into the settings, and the process's folder
// stays. Drive1 and Dir1 browse: a folder chosen in Dir1 fills File1 and the field.
TEST_F(MailFormTest, SendFolderControls) {
  folder_.WriteFile("Senden/a.txt", "A");
  folder_.WriteFile("Senden/b.txt", "B");
  folder_.WriteFile("Anders/c.txt", "C");
  std::vector<std::string> meldungen;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& text, int, const std::string&) {
    meldungen.push_back(text);
    return platform::ui::vbOK;
  });
  Ini("SendOrdner", folder_ / "fehlt");
  frmMSConsSendMail& form = MailFormLaden();
  EXPECT_EQ(meldungen, std::vector<std::string>{"Pfad nicht gefunden"});
  EXPECT_EQ(form.Text8->text().toStdString(), folder_ / "fehlt");
  EXPECT_EQ(form.File1->count(), 0);
  meldungen.clear();
  auto dateien = [&] {
    std::string s;
    for (int i = 0; i < form.File1->count(); ++i)
      s += form.File1->item(i)->text().toStdString() + ";";
    return s;
  };
  form.Text8->setText(QString::fromStdString(folder_ / "Senden"));
  QTest::keyClick(form.Text8, Qt::Key_Return);
  EXPECT_EQ(IniWert("SendOrdner"), folder_ / "Senden");
  EXPECT_EQ(dateien(), "a.txt;b.txt;");
  EXPECT_EQ(form.File1Ordner(), folder_ / "Senden");
  form.Text8->setText(QString::fromStdString(folder_ / "fehlt"));
  QTest::keyClick(form.Text8, Qt::Key_Return);
  EXPECT_EQ(IniWert("SendOrdner"), folder_ / "fehlt");
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0], "Pfad nicht gefunden  " + folder_ / "fehlt");
  EXPECT_EQ(dateien(), "a.txt;b.txt;");
  form.Option2[0]->click();
  form.Text8->setText(QString::fromStdString(folder_ / "Anders"));
  QTest::keyClick(form.Text8, Qt::Key_Return);
  EXPECT_EQ(IniWert("SendOrdner"), folder_ / "fehlt");
  EXPECT_EQ(dateien(), "a.txt;b.txt;");
  platform::ui::SetMsgBoxAnswerer(nullptr);

  ChooserRequest gefragt;
  SetFolderChooser([&](const ChooserRequest& r) {
    gefragt = r;
    QDir::setCurrent(QString::fromStdString(folder_ / "Anders"));
    return folder_ / "Anders";
  });
  AktVerzeichnis = folder_ / "Senden";
  const QString vorher = QDir::currentPath();
  QTest::mouseDClick(form.Text8, Qt::LeftButton);
  SetFolderChooser(nullptr);
  AktVerzeichnis.clear();
  EXPECT_EQ(gefragt.title, "Bitte Ordner auswählen");
  EXPECT_EQ(gefragt.start_folder, folder_ / "Senden");
  EXPECT_EQ(gefragt.owner, &form);
  EXPECT_EQ(form.Text8->text().toStdString(), folder_ / "Anders");
  EXPECT_EQ(QDir::currentPath(), vorher);
  EXPECT_EQ(IniWert("SendOrdner"), folder_ / "fehlt");

  auto* modell = qobject_cast<QFileSystemModel*>(form.Dir1->model());
  ASSERT_NE(modell, nullptr);
  ASSERT_GE(form.Drive1->findData("/"), 0);
  form.Text8->clear();
  form.Dir1->setCurrentIndex(modell->index(QString::fromStdString(folder_ / "Anders")));
  EXPECT_EQ(dateien(), "c.txt;");
  EXPECT_EQ(form.Text8->text().toStdString(), folder_ / "Anders");
  form.File1->setCurrentRow(0);
  form.Command4->click();
  ASSERT_EQ(form.Att.size(), 1u);
  EXPECT_EQ(form.Att[0], folder_ / "Anders" + "\\c.txt");
}

// The form as the operator sees it, with a status list and half the progress drawn.
TEST_F(MailFormTest, Snapshot) {
  frmMSConsSendMail& form = MailFormLaden();
  form.AnhangHinzufuegen(folder_ / "zwei.csv");
  form.List2->addItem("Closing Connection");
  form.FortschrittZeichnen(50, 0, 100);
  EXPECT_NE(platform::ui::testing::SaveSnapshot(form, "mail_form"), "");
  // No caption is cut off: every label and button is as wide as its text needs.
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
    if (qobject_cast<QLabel*>(w) == form.Picture1) continue;
    EXPECT_GE(w->width(), w->sizeHint().width())
        << w->objectName().toStdString() << " " << w->property("text").toString().toStdString();
  }
}

}  // namespace
}  // namespace orvo
