#pragma once

#include <QtWidgets/QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

// frmMSConsSendMail, "Send Mail V1.3": the one form through which every mail of the program
// goes. It keeps the Mandant's SMTP settings in SendMail.INI as they are typed (passwords as
// "&h" texts), hands one mail at a time to the mail component (SendMail) and shows its status
// texts and progress. ADO_SendMail sends without the operator; the command-line words AUTOSEND
// (with "-F<file>") and SENDALLE send unattended and end the program. One form exists at a
// time (MailFormLaden); it is deleted when it unloads.
namespace orvo {

class SendMail;

class frmMSConsSendMail : public QWidget {
 public:
  frmMSConsSendMail();
  ~frmMSConsSendMail() override;

  // The load sequence: settings read, account chosen, then the AUTOSEND and SENDALLE modes.
  void Form_Load();
  // The send step ("Senden"): one mail from the fields, with every listed attachment. A send
  // still running is waited for first.
  void cmdMailSend_Click();
  // "Send alle Dateien": every file of the send folder as its own mail, subject its name; a
  // file moves to "Save" below the folder only when its send succeeded. The number sent.
  int32_t cmdSendAlleDateien_Click();
  // "Close": unloads the form (deleted once the event loop gets to it; from then on it
  // counts as not loaded).
  void cmdClose_Click();
  bool Entladen() const { return entladen_; }
  // "Reset": lists and attachments cleared, progress 0, the component's values back.
  void Command2_Click();
  // "Datei anhängen" and the double click in File1: the selected file joins the attachments.
  void Command4_Click();
  // Puts the text after "-F" on the command line into `nr` ("" without "-F").
  void GetFile(std::string& nr) const;
  // Draws the progress box: nothing outside minimum..maximum.
  void FortschrittZeichnen(int wert, int minimum, int maximum);
  // Copies server, addresses, user, encoding and login flag from the component into the form.
  void MailObjektWerteHolen();
  // The folder File1 shows, as it was given.
  const std::string& File1Ordner() const { return ordner_; }
  // Adds an attachment by its full path (shown by name in List1).
  void AnhangHinzufuegen(const std::string& pfad);
  void AnhaengeLeeren();
  // Waits, running events, until no send runs or `sekunden` pass; true when none runs.
  bool SendungAbwarten(int sekunden);
  // True while the component transfers a mail.
  bool SendungLaeuft() const;
  // The result of the send that the latest send step started, kept with that send alone: a
  // send started later (while its starter still waits) has its own. 1 while it runs, 0 sent,
  // -1 failed, -2 given up by its waiting caller. Null before the first send step.
  std::shared_ptr<int32_t> LetzteSendung() const { return sendung_; }
  // True when the send folder (Text8) names an existing folder.
  bool SendOrdnerVorhanden() const;

  // The component's events.
  void SendMail_Progress(int percent);
  void SendMail_SendFailed(const std::string& explanation);
  void SendMail_SendSuccesful();
  void SendMail_Status(const std::string& status);

  // 1 while a send runs, 0 after success, -1 after failure, -2 when ADO_SendMail gave up: the
  // state of the latest send, as the form shows it.
  int32_t SendStatus = 0;
  // The full paths of the attachments, in List1's order.
  std::vector<std::string> Att;
  // Files mailed by "Send alle Dateien" since the form was created.
  int32_t GesendeteDateien = 0;

  std::array<QRadioButton*, 2> Option2{};  // master account, own account
  std::array<QRadioButton*, 2> Option1{};  // MIME, UUEncode
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame6 = nullptr;
  QLineEdit* Text1 = nullptr;        // SMTP server
  QLineEdit* Text2 = nullptr;        // own address
  QLineEdit* Text3 = nullptr;        // own display name
  QLineEdit* Text4 = nullptr;        // user
  QLineEdit* Text5 = nullptr;        // password, masked
  QLineEdit* Text6 = nullptr;        // display name of the master account
  QLineEdit* Text7 = nullptr;        // to
  QLineEdit* Text8 = nullptr;        // send folder
  QLineEdit* Text9 = nullptr;        // cc
  QLineEdit* Text10 = nullptr;       // subject
  QPlainTextEdit* Text11 = nullptr;  // message
  QLineEdit* Text12 = nullptr;       // port
  QCheckBox* Check1 = nullptr;       // log in at the server
  QCheckBox* Check2 = nullptr;       // HTML
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QListWidget* List1 = nullptr;  // attachments by name
  QListWidget* List2 = nullptr;  // status texts
  QLabel* Picture1 = nullptr;    // progress box
  QComboBox* Drive1 = nullptr;   // the drives: the file system's roots and the mapped letters
  QTreeView* Dir1 = nullptr;     // the folders of the chosen drive
  QListWidget* File1 = nullptr;  // the files of the folder chosen in Dir1
  QComboBox* Combo1 = nullptr;   // account presets, hidden until the developer word
  QPushButton* cmdMailSend = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdSendAlleDateien = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command4 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The double click of Text8, which has no signal of its own.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Aufbauen();
  void Verbinden();
  // Lets File1 show `ordner` and Dir1 select it; false (File1 unchanged) when it is no folder.
  bool OrdnerZeigen(const std::string& ordner);
  void Drive1_Change();
  void Dir1_Change();
  void Text8_KeyDown();
  void Text8_DblClick();
  void KontoVorlage(int nummer);
  bool EigenesKonto() const;
  void Option2_Click();
  void Check1_Click();

  // Sets the latest send's state, in SendStatus and in that send's own result.
  void Sendestand(int32_t stand);

  std::unique_ptr<SendMail> mail_;
  std::shared_ptr<int32_t> sendung_;
  QFileSystemModel* ordnerModell_ = nullptr;
  std::string ordner_;
  bool ordnerSetzen_ = false;  // Dir1 follows File1: its change handler stays quiet
  bool laedt_ = false;
  bool entladen_ = false;
};

// The form, loaded (with its load sequence) when it is not. The mail form is the program's own:
// one at a time.
frmMSConsSendMail& MailFormLaden();
// The loaded form, or nullptr.
frmMSConsSendMail* MailForm();

// Sends one mail through the form: `an` recipients, `cc`, `betreff`, `text`, `anhang` paths
// separated by ";" (every one is attached), and waits up to `sendTimeout` seconds (steady
// clock), running events meanwhile; a send already running is waited for within the same
// limit. The result is that of this call's own send, whatever another send started during the
// wait reports. -1 nothing sent (no recipient: the form is not loaded; no SMTP server: the form
// stays open with the mail filled); 0 sent (the form unloads unless another send runs); -3
// failed or not finished in time (the form stays open with its status list). In an unattended
// run or chain a send folder (SendOrdner) that does not exist is logged ("Pfad nicht gefunden
// " and the folder) and fails the mail with -3, without a box.
int32_t ADO_SendMail(std::string& an, std::string& cc, std::string& betreff, std::string& text,
                     std::string& anhang, int32_t sendTimeout);

// True while a mail goes out through the form: an ADO_SendMail waits for its send, or the
// component transfers one (the operator's "Senden").
bool MailVersandLaeuft();

}  // namespace orvo
