/*
 * Builds the fixed-size mail window and wires each edit field to the stored mail settings. Text
 * changes are written at once, and the own-account fields are written only while that account is
 * chosen. The attachment part keeps Drive1, Dir1 and File1 in step through OrdnerZeigen. Files
 * picked there go into Att, which holds full paths, and into List1, which shows only the names.
 * Closing drops the mail object and sets entladen_; the window then deletes itself.
 */
#include "orvomaster/exports/forms/mail_form.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtGui/QFileSystemModel>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeView>
#include <cstdlib>
#include <utility>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/exports/mail_settings.h"
#include "orvomaster/exports/smtp_mail.h"
#include "orvomaster/foundation/developer_mode.h"
#include "orvomaster/foundation/file_dialogs.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace {

// Conversions between std::string and QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The drives of Drive1: the file system's roots, then every drive letter that a setting maps to
// a folder (stored paths name them), each with the folder it stands for.
std::vector<std::pair<QString, QString>> Laufwerke() {
  std::vector<std::pair<QString, QString>> liste;
  for (const QFileInfo& wurzel : QDir::drives()) {
    liste.emplace_back(wurzel.absolutePath(), wurzel.absolutePath());
  }
  for (char buchstabe = 'A'; buchstabe <= 'Z'; ++buchstabe) {
    const std::string laufwerk = std::string(1, buchstabe) + ":";
    // Only the presence of ORVO_DRIVE_<letter> is tested here. The folder comes from ToNativePath
    // on "<letter>:\", cleaned so it compares with the paths that OrdnerZeigen cleans the same
    // way.
    if (std::getenv(("ORVO_DRIVE_" + std::string(1, buchstabe)).c_str()) == nullptr) continue;
    const QString ordner = QDir::cleanPath(Q(platform::fs::ToNativePath(laufwerk + "\\")));
    liste.emplace_back(Q(laufwerk), ordner);
  }
  return liste;
}

// A caption 18 px high sits over a 24 px edit field. The caption is named "Label_" plus the field
// name, which lets Aufbauen find the captions of Text4 and Text5 again.
QLineEdit* Feld(QWidget* parent, const char* name, const char* label, int x, int y, int w) {
  auto* l = new QLabel(QString::fromUtf8(label), parent);
  l->setObjectName(QString("Label_") + name);
  l->setGeometry(x, y, w, 18);
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setGeometry(x, y + 18, w, 24);
  return e;
}

}  // namespace

// WA_DeleteOnClose makes the window delete itself once it is closed. Aufbauen must run before
// Verbinden, because Verbinden connects to the widgets Aufbauen creates.
frmMSConsSendMail::frmMSConsSendMail() {
  setObjectName("frmMSConsSendMail");
  setWindowTitle("Send Mail V1.3");
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(760, 620);
  setAttribute(Qt::WA_DeleteOnClose);
  Aufbauen();
  Verbinden();
}

frmMSConsSendMail::~frmMSConsSendMail() = default;

void frmMSConsSendMail::Aufbauen() {
  auto* frame4 = new QGroupBox(this);
  frame4->setObjectName("Frame4");
  frame4->setGeometry(10, 5, 360, 60);
  Option2[0] = new QRadioButton("Orvo Master eMail Konto verwenden", frame4);
  Option2[1] = new QRadioButton("Eigenes eMail Konto verwenden", frame4);
  for (int i = 0; i < 2; ++i) {
    Option2[i]->setObjectName(QString("Option2(%1)").arg(i));
    Option2[i]->setGeometry(10, 8 + 24 * i, 330, 22);
  }
  // Default texts and choices are set before Verbinden runs, so none of them are written to the
  // mail settings.
  Option2[0]->setChecked(true);

  Frame1 = new QGroupBox("Einstellungen", this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(10, 70, 360, 330);
  Text1 = Feld(Frame1, "Text1", "SMTP-Server", 10, 20, 190);
  Text12 = Feld(Frame1, "Text12", "Port (25=Standart)", 210, 20, 140);
  Text12->setText("25");
  Text2 = Feld(Frame1, "Text2", "Ihre Email-Adresse", 10, 65, 340);
  Text3 = Feld(Frame1, "Text3", "Ihr Name", 10, 110, 340);
  Check1 = new QCheckBox("Am Server anmelden", Frame1);
  Check1->setObjectName("Check1");
  Check1->setGeometry(10, 158, 200, 22);
  Check1->setToolTip("Use Login Authorization When Connecting to a Host");
  Check1->setChecked(true);
  Text4 = Feld(Frame1, "Text4", "Username", 10, 182, 165);
  Text5 = Feld(Frame1, "Text5", "Password", 185, 182, 165);
  Text5->setEchoMode(QLineEdit::Password);
  // These lookups depend on the names that Feld gives its captions. Check1_Click shows and hides
  // the captions together with their fields.
  Label4 = Frame1->findChild<QLabel*>("Label_Text4");
  Label5 = Frame1->findChild<QLabel*>("Label_Text5");
  auto* kodierung = new QLabel("Kodierung", Frame1);
  kodierung->setGeometry(10, 232, 100, 18);
  Option1[0] = new QRadioButton("MIME", Frame1);
  Option1[0]->setToolTip("Use MIME encoding for Mail & Attachments.");
  Option1[1] = new QRadioButton("UUEncode", Frame1);
  Option1[1]->setToolTip("Use UU Encoding for Attachments.");
  for (int i = 0; i < 2; ++i) {
    Option1[i]->setObjectName(QString("Option1(%1)").arg(i));
    Option1[i]->setGeometry(10 + 110 * i, 252, 105, 22);
  }
  Option1[0]->setChecked(true);
  Check2 = new QCheckBox("HTML", Frame1);
  Check2->setObjectName("Check2");
  Check2->setToolTip("Mail Body is HTML / Plain Text");
  Check2->setGeometry(240, 252, 100, 22);

  // Frame6 and Frame1 take turns: Option2_Click shows Frame1 for the own account and Frame6
  // otherwise.
  Frame6 = new QGroupBox(this);
  Frame6->setObjectName("Frame6");
  Text6 = Feld(Frame6, "Text6", "Ihr Name", 10, 20, 340);
  Text6->setText("Orvo Master 8510");

  auto* frame5 = new QGroupBox("Status", this);
  frame5->setObjectName("Frame5");
  frame5->setGeometry(10, 405, 360, 170);
  List2 = new QListWidget(frame5);
  List2->setObjectName("List2");
  List2->setGeometry(10, 20, 340, 100);
  auto* fortschritt = new QLabel("Fortschritt", frame5);
  fortschritt->setGeometry(10, 125, 100, 18);
  Picture1 = new QLabel(frame5);
  Picture1->setObjectName("Picture1");
  Picture1->setGeometry(10, 143, 340, 20);
  Picture1->setFrameShape(QFrame::Box);

  auto* frame3 = new QGroupBox("Email schreiben", this);
  frame3->setObjectName("Frame3");
  frame3->setGeometry(380, 5, 370, 250);
  Text7 = Feld(frame3, "Text7", "An Email", 10, 20, 350);
  Text9 = Feld(frame3, "Text9", "Cc: Email", 10, 65, 350);
  Text10 = Feld(frame3, "Text10", "Betreff", 10, 110, 350);
  auto* nachricht = new QLabel("Nachricht", frame3);
  nachricht->setGeometry(10, 155, 100, 18);
  Text11 = new QPlainTextEdit(frame3);
  Text11->setObjectName("Text11");
  Text11->setGeometry(10, 173, 350, 70);
  Text11->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  Text8 = new QLineEdit(this);
  Text8->setObjectName("Text8");
  Text8->setGeometry(380, 262, 230, 24);
  // The filter catches the double click on Text8 (see eventFilter). Enter is handled through
  // returnPressed.
  Text8->installEventFilter(this);
  Text8->setToolTip(
      QString::fromUtf8("Mit Enter wird der Pfad geprüft und falls ok auch gespeichert."));
  cmdSendAlleDateien = new QPushButton("Send alle Dateien", this);
  cmdSendAlleDateien->setObjectName("cmdSendAlleDateien");
  cmdSendAlleDateien->setGeometry(615, 260, 135, 28);

  auto* frame2 = new QGroupBox("Anhang", this);
  frame2->setObjectName("Frame2");
  frame2->setGeometry(380, 292, 370, 170);
  Drive1 = new QComboBox(frame2);
  Drive1->setObjectName("Drive1");
  Drive1->setGeometry(10, 20, 175, 24);
  // Each entry keeps its folder as item data. OrdnerZeigen and Drive1_Change read that data, not
  // the shown name.
  for (const auto& [name, ordner] : Laufwerke()) Drive1->addItem(name, ordner);
  ordnerModell_ = new QFileSystemModel(this);
  // Only folders, and only the name column, appear in the tree.
  ordnerModell_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  ordnerModell_->setRootPath("/");
  Dir1 = new QTreeView(frame2);
  Dir1->setObjectName("Dir1");
  Dir1->setModel(ordnerModell_);
  for (int spalte = 1; spalte < ordnerModell_->columnCount(); ++spalte) Dir1->hideColumn(spalte);
  Dir1->setHeaderHidden(true);
  Dir1->setGeometry(10, 48, 175, 114);
  File1 = new QListWidget(frame2);
  File1->setObjectName("File1");
  File1->setGeometry(192, 20, 168, 108);
  Command4 = new QPushButton(QString::fromUtf8("Datei anhängen"), frame2);
  Command4->setObjectName("Command4");
  Command4->setGeometry(192, 134, 168, 28);

  auto* imAnhang = new QLabel("Dateien im Anhang", this);
  imAnhang->setGeometry(380, 466, 200, 18);
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setGeometry(380, 484, 370, 70);

  cmdMailSend = new QPushButton("Senden", this);
  cmdMailSend->setObjectName("cmdMailSend");
  cmdMailSend->setGeometry(380, 580, 120, 30);
  cmdClose = new QPushButton("Close", this);
  cmdClose->setObjectName("cmdClose");
  cmdClose->setGeometry(630, 580, 120, 30);
  Command2 = new QPushButton("Reset", this);
  Command2->setObjectName("Command2");
  Command2->setGeometry(380, 640, 120, 30);  // below the visible area, reached with Tab
  Combo1 = new QComboBox(this);
  Combo1->setObjectName("Combo1");
  Combo1->setGeometry(10, 585, 360, 26);
  // Combo1 stays hidden until Text1 holds the developer word.
  Combo1->setVisible(false);
}

// True when the second account option, the own mail account, is chosen.
bool frmMSConsSendMail::EigenesKonto() const { return Option2[1]->isChecked(); }

void frmMSConsSendMail::Verbinden() {
  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
    MailIniSchreiben("SMTPServer", S(t));
    if (S(t) == DeveloperWord()) Combo1->setVisible(true);
  });
  // The fields of the own account are stored only while it is chosen.
  const std::pair<QLineEdit*, const char*> eigene[] = {
      {Text12, "Port"}, {Text2, "EigEMail"}, {Text3, "EigName"}, {Text4, "Username"}};
  for (const auto& [feld, key] : eigene) {
    // The key is captured by value, so each handler writes under its own field's key.
    connect(feld, &QLineEdit::textChanged, this, [this, key = key](const QString& t) {
      if (EigenesKonto()) MailIniSchreiben(key, S(t));
    });
  }
  connect(Text5, &QLineEdit::textChanged, this, [this](const QString& t) {
    // The password is stored as PasswortFuerIni returns it, not as typed.
    if (EigenesKonto()) MailIniSchreiben("PW", PasswortFuerIni(S(t)));
  });
  const std::pair<QLineEdit*, const char*> immer[] = {
      {Text7, "AnEMail"}, {Text9, "CCEMail"}, {Text10, "Betreff"}};
  for (const auto& [feld, key] : immer) {
    connect(feld, &QLineEdit::textChanged, this,
            [key = key](const QString& t) { MailIniSchreiben(key, S(t)); });
  }
  connect(Option2[0], &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Option2[1], &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  // The list index starts at 0 while template numbers start at 1.
  connect(Combo1, &QComboBox::activated, this, [this](int i) { KontoVorlage(i + 1); });
  connect(Text8, &QLineEdit::returnPressed, this, [this] { Text8_KeyDown(); });
  connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
  // The selection model exists only after setModel, so this connection must follow Aufbauen.
  connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { Dir1_Change(); });
  connect(cmdMailSend, &QPushButton::clicked, this, [this] { cmdMailSend_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  // A double click on a file attaches it, the same as the button.
  connect(File1, &QListWidget::itemDoubleClicked, this, [this] { Command4_Click(); });
  connect(cmdSendAlleDateien, &QPushButton::clicked, this, [this] { cmdSendAlleDateien_Click(); });
}

// Shows the frame of the chosen account and stores "1" for the own account, "0" otherwise.
void frmMSConsSendMail::Option2_Click() {
  const bool eigen = EigenesKonto();
  Frame6->setVisible(!eigen);
  Frame1->setVisible(eigen);
  MailIniSchreiben("EMailKonto", eigen ? "1" : "0");
}

// Hides or shows the login fields and their captions. The mail object is updated only if one
// exists.
void frmMSConsSendMail::Check1_Click() {
  const bool an = Check1->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text5),
                     static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5)}) {
    w->setVisible(an);
  }
  if (mail_) mail_->UseAuthentication = an;
  MailIniSchreiben("SMTPAnmeldung", an ? "1" : "0");
}

// Through the textChanged handlers these values are stored too: the server always, the others only
// while the own account is chosen. The password field is emptied, not filled.
void frmMSConsSendMail::KontoVorlage(int nummer) {
  const MailKonto konto = MailKontoLesen(nummer);
  Text1->setText(Q(konto.server));
  Text2->setText(Q(konto.adresse));
  Text3->setText(Q(konto.anzeigename));
  Text4->setText(Q(konto.benutzer));
  Text5->clear();
  Text12->setText(Q(konto.port));
}

// ordner_ keeps the text as given, while listing and drive matching use the resolved, cleaned
// path. An empty or missing folder returns false and leaves everything unchanged.
bool frmMSConsSendMail::OrdnerZeigen(const std::string& ordner) {
  const QString nativ = QDir::cleanPath(Q(platform::fs::ResolvePath(ordner)));
  QDir dir(nativ);
  if (ordner.empty() || !dir.exists()) return false;  // File1 keeps its folder
  ordner_ = ordner;
  File1->clear();
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) File1->addItem(name);
  // Dir1 and Drive1 follow: the drive whose folder holds this one, the folder selected in it.
  ordnerSetzen_ = true;
  int laufwerk = 0;
  qsizetype laenge = -1;
  for (int i = 0; i < Drive1->count(); ++i) {
    const QString wurzel = Drive1->itemData(i).toString();
    // The longest matching drive folder wins. With "/" and a drive mapped to "/mnt/d", the folder
    // "/mnt/d/x" matches both, and "/mnt/d" is chosen as the longer. When nothing matches, entry 0
    // is kept.
    const bool darin =
        nativ == wurzel || nativ.startsWith(wurzel.endsWith('/') ? wurzel : wurzel + '/');
    if (darin && wurzel.size() > laenge) {
      laufwerk = i;
      laenge = wurzel.size();
    }
  }
  Drive1->setCurrentIndex(laufwerk);
  Dir1->setRootIndex(ordnerModell_->index(Drive1->currentData().toString()));
  Dir1->setCurrentIndex(ordnerModell_->index(nativ));
  ordnerSetzen_ = false;
  return true;
}

// Moving the current index to the drive's root fires Dir1_Change. That lists the root's files and
// puts the root into Text8.
void frmMSConsSendMail::Drive1_Change() {
  const QString wurzel = Drive1->currentData().toString();
  Dir1->setRootIndex(ordnerModell_->index(wurzel));
  Dir1->setCurrentIndex(ordnerModell_->index(wurzel));
}

void frmMSConsSendMail::Dir1_Change() {
  if (ordnerSetzen_) return;
  const QString ordner = ordnerModell_->filePath(Dir1->currentIndex());
  if (ordner.isEmpty() || !OrdnerZeigen(S(ordner))) return;
  Text8->setText(ordner);  // stored at Enter or at the next send
}

// Only for the own account. The path is stored before it is checked, so a missing path is stored
// as well and then reported.
void frmMSConsSendMail::Text8_KeyDown() {
  if (!EigenesKonto()) return;
  const std::string ordner = S(Text8->text());
  MailIniSchreiben("SendOrdner", ordner);
  if (!OrdnerZeigen(ordner)) platform::ui::MsgBox("Pfad nicht gefunden  " + ordner);
}

// The current folder of the process is put back after the folder dialog. Text8 is only set here,
// not stored.
void frmMSConsSendMail::Text8_DblClick() {
  std::string titel = "Bitte Ordner auswählen";
  std::string start = AktVerzeichnis;
  const QString vorher = QDir::currentPath();
  const std::string gewaehlt = OrdnerAuswaehlen(titel, start, this, false);
  QDir::setCurrent(vorher);
  if (!gewaehlt.empty()) Text8->setText(Q(gewaehlt));
}

// The double click on Text8 is consumed here; every other event goes on as usual.
bool frmMSConsSendMail::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text8 && event->type() == QEvent::MouseButtonDblClick) {
    Text8_DblClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// A backslash is added unless the folder already ends in "/" or "\". For example, "C:\Daten" and
// "a.txt" give "C:\Daten\a.txt". With no folder shown yet, only the name is used.
void frmMSConsSendMail::Command4_Click() {
  QListWidgetItem* item = File1->currentItem();
  if (item == nullptr) return;
  std::string ordner = ordner_;
  if (!ordner.empty() && ordner.back() != '\\' && ordner.back() != '/') ordner += "\\";
  AnhangHinzufuegen(ordner + S(item->text()));
}

// Att and List1 grow in the same order, and the same file may be added more than once. The new
// entry becomes the current row.
void frmMSConsSendMail::AnhangHinzufuegen(const std::string& pfad) {
  Att.push_back(pfad);
  const size_t p = pfad.find_last_of("/\\");
  List1->addItem(Q(p == std::string::npos ? pfad : pfad.substr(p + 1)));
  List1->setCurrentRow(List1->count() - 1);
}

void frmMSConsSendMail::AnhaengeLeeren() {
  Att.clear();
  List1->clear();
}

// Reset: clears the attachments and status list, draws an empty progress bar, and reloads the
// fields from the mail object if one exists.
void frmMSConsSendMail::Command2_Click() {
  AnhaengeLeeren();
  List2->clear();
  FortschrittZeichnen(0, 0, 100);
  MailObjektWerteHolen();
}

// Without a mail object nothing changes. Check1_Click is called directly because setChecked does
// not emit clicked.
void frmMSConsSendMail::MailObjektWerteHolen() {
  if (!mail_) return;
  Text1->setText(Q(mail_->SMTPHost));
  Text2->setText(Q(mail_->From));
  Text3->setText(Q(mail_->FromDisplayName));
  Text4->setText(Q(mail_->Username));
  Option1[mail_->EncodeType == 1 ? 1 : 0]->setChecked(true);
  Check1->setChecked(mail_->UseAuthentication);
  Check1_Click();
}

void frmMSConsSendMail::FortschrittZeichnen(int wert, int minimum, int maximum) {
  // Values outside the range, or a range with minimum not below maximum, leave the bar as it is.
  if (wert < minimum || wert > maximum || minimum >= maximum) return;
  // Integer steps: for 0..100 and value 37 this gives 37. For 0..4 and value 2 it gives 25 * 2 =
  // 50.
  const int prozent = (100 / (maximum - minimum)) * (wert - minimum);
  QPixmap bild(Picture1->contentsRect().size());
  bild.fill(Qt::white);
  if (prozent > 0) {
    QPainter p(&bild);
    const int breite = (bild.width() - 2) * prozent / 100;
    p.fillRect(0, 0, breite + 1, bild.height() - 1, palette().highlight());
    p.setPen(Qt::black);
    // The percentage is drawn just right of the filled part.
    p.drawText(breite + 3, 0, 60, bild.height(), Qt::AlignVCenter, QString("%1 %").arg(prozent));
  }
  Picture1->setPixmap(bild);
}

// The mail object is released before the window, which then deletes itself through
// WA_DeleteOnClose.
void frmMSConsSendMail::closeEvent(QCloseEvent* event) {
  mail_.reset();
  entladen_ = true;
  event->accept();
}

// Hiding does not run closeEvent, so the release and entladen_ are repeated here before the
// deferred delete.
void frmMSConsSendMail::cmdClose_Click() {
  mail_.reset();
  entladen_ = true;
  hide();
  deleteLater();
}

}  // namespace orvo
