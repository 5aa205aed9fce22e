#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <chrono>

#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/mail_settings.h"
#include "orvomaster/exports/smtp_mail.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_system.h"
#include "platform/fs/path_map.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/message_box.h"
#include "platform/ui/unattended.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QPointer<frmMSConsSendMail>& Geladen() {
  static QPointer<frmMSConsSendMail> form;
  return form;
}

std::string Gross(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool ImBefehl(const char* wort) { return Gross(Kommandozeile).find(wort) != std::string::npos; }

// How long an unattended mode waits for one send at most.
constexpr int kModusWarteSekunden = 300;

// The ADO_SendMail calls now waiting for their sends (nested ones included).
int wartendeSendungen = 0;

// Counts one waiting ADO_SendMail while it lives.
class WartendeSendung {
 public:
  WartendeSendung() { ++wartendeSendungen; }
  ~WartendeSendung() { --wartendeSendungen; }
  WartendeSendung(const WartendeSendung&) = delete;
  WartendeSendung& operator=(const WartendeSendung&) = delete;
};

// The text of a send folder that is missing.
std::string OrdnerFehltText(const std::string& ordner) { return "Pfad nicht gefunden  " + ordner; }

// A stored send folder as this installation uses it: an absolute path stays, anything else
// becomes DatenPath + "Mailversand" (created).
std::string SendOrdnerPruefen(const std::string& ordner) {
  const bool absolut = (!ordner.empty() && (ordner[0] == '/' || ordner[0] == '\\')) ||
                       ordner.find(':') != std::string::npos;
  if (absolut) return ordner;
  const std::string standard = DatenPath + "Mailversand";
  QDir().mkpath(Q(platform::fs::ToNativePath(standard)));
  return standard;
}

}  // namespace

frmMSConsSendMail* MailForm() {
  frmMSConsSendMail* form = Geladen().data();
  return form != nullptr && !form->Entladen() ? form : nullptr;
}

frmMSConsSendMail& MailFormLaden() {
  if (MailForm() == nullptr) {
    Geladen() = new frmMSConsSendMail();
    Geladen()->Form_Load();
  }
  return *Geladen();
}

void frmMSConsSendMail::Form_Load() {
  laedt_ = true;
  mail_ = std::make_unique<SendMail>();
  FortschrittZeichnen(0, 0, 100);
  Frame6->setGeometry(Frame1->geometry());
  if (MandantNr.empty()) MandantNr = "0000";
  Text1->setText(Q(MailIniLesen("SMTPServer")));
  Text2->setText(Q(MailIniLesen("EigEMail")));
  Text3->setText(Q(MailIniLesen("EigName")));
  Text4->setText(Q(MailIniLesen("Username")));
  Text5->setText(Q(PasswortAusIni(MailIniLesen("PW"))));
  Text7->setText(Q(MailIniLesen("AnEMail")));
  Text9->setText(Q(MailIniLesen("CCEMail")));
  Text10->setText(Q(MailIniLesen("Betreff")));
  Text12->setText(Q(MailIniLesen("Port")));
  Text8->setText(Q(SendOrdnerPruefen(MailIniLesen("SendOrdner"))));
  if (!OrdnerZeigen(S(Text8->text()))) {
    // A failing load step is shown and the load goes on; File1 keeps its folder. Without an
    // operator it is only logged: the mail that loads the form then fails (ADO_SendMail).
    LetzterFehler = "Pfad nicht gefunden";
    if (platform::ui::IsUnattended()) {
      LogSchreiben(OrdnerFehltText(S(Text8->text())));
    } else {
      platform::ui::MsgBox(LetzterFehler);
    }
  }
  if (Text1->text().isEmpty() && IfExistFile(kNeuinstallationsIni)) {
    auto lesen = [](const char* key) {
      return Q(platform::ini::ReadIniString("8300", key, kNeuinstallationsIni));
    };
    Text1->setText(lesen("SMTPServer"));
    Text2->setText(lesen("EigEMail"));
    Text3->setText(lesen("EigName"));
    Text4->setText(lesen("Username"));
    Text5->setText(Q(PasswortAusIni(S(lesen("PW")))));
    Text7->setText(lesen("AnEMail"));
    Text9->setText(lesen("CCEMail"));
    Text12->setText(lesen("Port"));
  }
  mail_->SMTPHost = S(Text1->text());
  mail_->From = S(Text2->text());
  mail_->FromDisplayName = S(Text3->text());
  mail_->Username = S(Text4->text());
  Combo1->clear();
  for (int i = 1; i <= 3; ++i) Combo1->addItem(Q(MailKontoLesen(i).name));
  Combo1->addItem(Q(MailKontoLesen(0).name));
  const std::string anmeldung = MailIniLesen("SMTPAnmeldung");
  mail_->UseAuthentication = anmeldung.empty() || platform::vb::Val(anmeldung) != 0;
  MailObjektWerteHolen();
  const bool eigen = platform::vb::Val(MailIniLesen("EMailKonto")) != 0;
  Option2[eigen ? 1 : 0]->setChecked(true);
  Option2_Click();
  laedt_ = false;
  show();

  if (ImBefehl("AUTOSEND")) {
    std::string datei;
    GetFile(datei);
    if (!datei.empty()) {
      AnhaengeLeeren();
      AnhangHinzufuegen(datei);
      cmdMailSend_Click();
      SendungAbwarten(kModusWarteSekunden);
      if (SendStatus != 0) LogSchreiben("Fehler beim Senden: " + LetzterFehler);
      ProgrammBeenden(SendStatus == 0 ? 0 : 1);
      return;
    }
  }
  if (ImBefehl("SENDALLE")) {
    LogSchreiben("SendMail gestartet mit Send Alle Dateien");
    const int32_t gesendet = cmdSendAlleDateien_Click();
    const int32_t alle = GesendeteDateien;
    LogSchreiben("SendMail beendet :" + std::to_string(gesendet) + " Dateien gesendet");
    ProgrammBeenden(gesendet == alle ? 0 : 1);
  }
}

void frmMSConsSendMail::GetFile(std::string& nr) const {
  nr.clear();
  const size_t f = Kommandozeile.find("-F");
  if (f == std::string::npos) return;
  std::string rest = Kommandozeile.substr(f + 2);
  // The path runs to the next word of the command line: a switch or a mode word.
  const std::string gross = Gross(rest);
  size_t ende = rest.size();
  for (const char* wort : {" AUTOSEND", " SENDALLE", " -"}) {
    ende = std::min(ende, gross.find(wort));
  }
  nr = rest.substr(0, ende);
  while (!nr.empty() && nr.back() == ' ') nr.pop_back();
}

bool frmMSConsSendMail::SendungLaeuft() const { return mail_ && mail_->Busy(); }

bool frmMSConsSendMail::SendOrdnerVorhanden() const {
  const std::string ordner = S(Text8->text());
  return !ordner.empty() && QDir(QDir::cleanPath(Q(platform::fs::ResolvePath(ordner)))).exists();
}

void frmMSConsSendMail::Sendestand(int32_t stand) {
  SendStatus = stand;
  if (sendung_) *sendung_ = stand;
}

bool frmMSConsSendMail::SendungAbwarten(int sekunden) {
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
  while (((mail_ && mail_->Busy()) || SendStatus == 1) && std::chrono::steady_clock::now() < ende) {
    platform::ui::DoEvents();
    platform::ui::Sleep(10);
  }
  return !(mail_ && mail_->Busy()) && SendStatus != 1;
}

void frmMSConsSendMail::cmdMailSend_Click() {
  // One send at a time: a send asked for while another runs waits for it.
  SendungAbwarten(kModusWarteSekunden);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  List2->clear();
  // A new result for this send: the one of a send before stays with that send's caller.
  sendung_ = std::make_shared<int32_t>(1);
  SendStatus = 1;
  MailIniSchreiben("SendOrdner", S(Text8->text()));
  mail_ = std::make_unique<SendMail>();
  mail_->Progress = [this](int p) { SendMail_Progress(p); };
  mail_->SendFailed = [this](const std::string& e) { SendMail_SendFailed(e); };
  mail_->SendSuccesful = [this] { SendMail_SendSuccesful(); };
  mail_->Status = [this](const std::string& s) { SendMail_Status(s); };
  if (!EigenesKonto()) KontoVorlage(0);
  mail_->SMTPHost = S(Text1->text());
  mail_->From = S(Text2->text());
  mail_->FromDisplayName = EigenesKonto() ? S(Text3->text()) : S(Text6->text());
  mail_->Recipient = S(Text7->text());
  mail_->CcRecipient = S(Text9->text());
  mail_->ReplyToAddress = S(Text2->text());
  mail_->Subject = S(Text10->text());
  mail_->Message = S(Text11->toPlainText());
  mail_->Attachments.clear();
  for (const std::string& a : Att) {
    const size_t b = a.find_first_not_of(' ');
    if (b != std::string::npos)
      mail_->Attachments.push_back(a.substr(b, a.find_last_not_of(' ') - b + 1));
  }
  mail_->AsHTML = Check2->isChecked();
  mail_->EncodeType = Option1[1]->isChecked() ? 1 : 0;
  mail_->UseAuthentication = Check1->isChecked();
  mail_->Username = S(Text4->text());
  const std::string absender = mail_->From;
  std::string passwort = S(Text5->text());
  if (passwort.empty() && !absender.empty()) {
    if (absender == MailKontoLesen(0).adresse)
      passwort = MasterPasswort();
    else if (absender == MailKontoLesen(3).adresse)
      passwort = Konto3Passwort();
  }
  mail_->Password = passwort;
  const long port = static_cast<long>(platform::vb::Val(S(Text12->text())));
  mail_->SMTPPort = port == 0 ? 25 : port;
  mail_->Send();
  QApplication::restoreOverrideCursor();
}

int32_t frmMSConsSendMail::cmdSendAlleDateien_Click() {
  AnhaengeLeeren();
  std::string ordner = S(Text8->text());
  OrdnerZeigen(ordner);
  if (!ordner.empty() && ordner.back() != '\\' && ordner.back() != '/') ordner += "\\";
  int32_t gesendet = 0;
  const int anzahl = File1->count();
  std::vector<std::string> namen;
  for (int i = 0; i < anzahl; ++i) namen.push_back(S(File1->item(i)->text()));
  for (const std::string& name : namen) {
    Text10->setText(Q(name));
    AnhangHinzufuegen(ordner + name);
    cmdMailSend_Click();
    SendungAbwarten(kModusWarteSekunden);
    ++GesendeteDateien;
    AnhaengeLeeren();
    if (SendStatus == 0) {
      ++gesendet;
      std::string quelle = ordner + name;
      ShellDateiOperation(quelle, ordner + "Save\\" + name);
    }
  }
  OrdnerZeigen(S(Text8->text()));
  return gesendet;
}

void frmMSConsSendMail::SendMail_Progress(int percent) { FortschrittZeichnen(percent, 0, 100); }

void frmMSConsSendMail::SendMail_SendFailed(const std::string& explanation) {
  LetzterFehler = "Fehler beim Senden: \r\n" + explanation;
  if (!ImBefehl("AUTOSEND")) List2->addItem(Q(LetzterFehler));
  FortschrittZeichnen(0, 0, 100);
  Sendestand(-1);
}

void frmMSConsSendMail::SendMail_SendSuccesful() {
  FortschrittZeichnen(0, 0, 100);
  Sendestand(0);
}

void frmMSConsSendMail::SendMail_Status(const std::string& status) {
  List2->addItem(Q(status));
  List2->setCurrentRow(List2->count() - 1);
  // Only a mail that went out counts as the status mail sent, and only while none is due: a
  // due status mail is settled by its own send alone, so another mail cannot stop its retry.
  if (Gross(status).find("CLOSING CONNECTION") != std::string::npos && SendStatus == 0 &&
      MailFaellig == 0) {
    MailFaellig = 2;
  }
}

int32_t ADO_SendMail(std::string& an, std::string& cc, std::string& betreff, std::string& text,
                     std::string& anhang, int32_t sendTimeout) {
  if (an.empty()) return -1;
  const WartendeSendung wartend;
  frmMSConsSendMail& form = MailFormLaden();
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sendTimeout);
  // A send of another caller still running is waited for within this call's limit.
  if (!form.SendungAbwarten(sendTimeout)) return -3;
  form.Text7->setText(Q(an));
  form.Text9->setText(Q(cc));
  form.Text10->setText(Q(betreff));
  form.Text11->setPlainText(Q(text));
  form.show();
  form.AnhaengeLeeren();
  std::string liste = anhang;
  if (!liste.empty() && liste.back() != ';') liste += ";";
  size_t start = 0;
  for (size_t p = liste.find(';'); p != std::string::npos;
       start = p + 1, p = liste.find(';', start)) {
    if (p > start) form.AnhangHinzufuegen(liste.substr(start, p - start));
  }
  if (form.Text1->text().isEmpty()) return -1;
  if (platform::ui::IsUnattended() && !form.SendOrdnerVorhanden()) {
    // Nobody could answer the form's question about it: the mail fails and stays due.
    LetzterFehler = OrdnerFehltText(form.Text8->text().toStdString());
    LogSchreiben(LetzterFehler);
    return -3;
  }
  LogSchreiben("Starte EMail Versand");
  form.cmdMailSend_Click();
  // This call's own send: a send started while it waits (a timer's, the operator's) reports to
  // its own result, and may even unload the form.
  const std::shared_ptr<int32_t> meine = form.LetzteSendung();
  const QPointer<frmMSConsSendMail> geladen(&form);
  while (*meine > 0) {
    if (std::chrono::steady_clock::now() >= ende) {
      *meine = -2;
      if (geladen && geladen->LetzteSendung() == meine) geladen->SendStatus = -2;
      break;
    }
    platform::ui::DoEvents();
    platform::ui::Sleep(10);
  }
  if (*meine != 0) return -3;
  // The form unloads unless another send has begun on it meanwhile.
  if (geladen && !geladen->Entladen() && !geladen->SendungLaeuft()) geladen->cmdClose_Click();
  return 0;
}

bool MailVersandLaeuft() {
  if (wartendeSendungen > 0) return true;
  const frmMSConsSendMail* form = MailForm();
  return form != nullptr && form->SendungLaeuft();
}

}  // namespace orvo
