/*
 * Builds and runs the settings panel Frame7 for LPEX mail, status mail and the FTP export. Its
 * check boxes and the first nine text boxes write their value to the Orvo INI, under "ADOMaster"
 * plus MandantSuffix, on every change. EinstellungenLaden fills the boxes from that section, and
 * because setText emits textChanged, loading also writes the values back. "Exportdatei erzeugen"
 * writes a CSV through ErzeugeExportDatei, moves the last-send date forward and relists the CSV
 * files of the export folder in File1. Picking a file puts its name into box 8, and "Sendfile"
 * uploads that file by FTP using boxes 4 to 6.
 */
#include "orvomaster/program/forms/export_mail_panel.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/exports/csv_export.h"
#include "orvomaster/exports/ftp_upload.h"
#include "orvomaster/exports/mail_settings.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/foundation/file_dialogs.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace {

// The INI key of each check box of Check3, by index.
constexpr std::array<const char*, 4> kCheck3Keys = {"eMailSendLPEX", "eMailSendStatus",
                                                    "ftpExportSendStatus", "eMailSendIntervall"};

// The label in front of each box of Text10, by index.
constexpr std::array<const char*, 10> kText10Labels = {
    "Mail an : ",  "cc : ",   "Mail an : ", "cc : ",        "Adresse : ",
    "Benutzer : ", "Pass : ", "Pfad : ",    "Dateiname : ", "Last Send : "};

// The INI key of each box of Text10 that stores itself, by index (box 9 is written by the
// export).
constexpr std::array<const char*, 9> kText10Keys = {
    "eMail",         "eMailcc",         "eMailStatus",
    "eMailccStatus", "ftpExportServer", "ftpExportBenutzer",
    "ftpExportPass", "ftpExportDPath",  "ftpExportDName"};

// Reads with no default, so a missing key comes back as whatever ReadIniString gives by default.
std::string Ini(const char* key) {
  return platform::ini::ReadIniString("ADOMaster" + MandantSuffix, key, kOrvoIni);
}

// Where each box of Text10 stands: its group's check box heads the rows below it.
constexpr std::array<int, 10> kText10Rows = {45, 73, 150, 178, 255, 283, 311, 339, 367, 395};

}  // namespace

// Creates each widget before wiring any signal, so the defaults set here write nothing to the INI.
Frame7::Frame7(QWidget* parent) : QGroupBox("Frame7 Einstellungen", parent) {
  setObjectName("Frame7");
  resize(640, 470);
  // Hidden until the menu "Mail Einstellungen" shows it, also inside a shown window.
  setVisible(false);

  const std::array<const char*, 4> captions = {"LPEXV3 Daten senden", "Status Senden",
                                               "Export FTP-Server",
                                               "nicht bei Intervall-Start stündlich und kleiner."};
  const std::array<QRect, 4> places = {QRect(10, 20, 300, 22), QRect(10, 125, 160, 22),
                                       QRect(10, 230, 300, 22), QRect(175, 125, 360, 22)};
  for (int i = 0; i < 4; ++i) {
    Check3[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
    Check3[i]->setObjectName(QString("Check3(%1)").arg(i));
    Check3[i]->setGeometry(places[i]);
  }
  // Box 3 starts ticked, and because it is not yet connected this default is not stored.
  Check3[3]->setChecked(true);

  for (int i = 0; i < 10; ++i) {
    auto* label = new QLabel(kText10Labels[i], this);
    label->setObjectName(QString("Label10(%1)").arg(i));
    label->setGeometry(20, kText10Rows[i], 95, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text10[i] = new QLineEdit(this);
    Text10[i]->setObjectName(QString("Text10(%1)").arg(i));
    // The four mail address boxes are wide; the FTP and last-send boxes are narrower to leave room
    // for File1 on the right.
    Text10[i]->setGeometry(120, kText10Rows[i], i < 4 ? 505 : 270, 24);
  }
  const QString mehrere = QString::fromUtf8("Mehrere Empfänger mit Semikolon getrennt eingeben.");
  Text10[1]->setToolTip(mehrere);
  Text10[3]->setToolTip(mehrere);
  // The FTP password is never shown; nothing of this panel writes it to the log.
  Text10[6]->setEchoMode(QLineEdit::Password);

  File1 = new QListWidget(this);
  File1->setObjectName("File1");
  File1->setGeometry(400, 255, 225, 164);

  // Creates a parented button, so Qt owns and frees it with the panel.
  auto taste = [this](const char* name, const char* text, QRect ort) {
    auto* t = new QPushButton(QString::fromUtf8(text), this);
    t->setObjectName(name);
    t->setGeometry(ort);
    return t;
  };
  cmdConnectFTPServer = taste("cmdConnectFTPServer", "Sendfile", QRect(120, 430, 130, 28));
  cmdExportErzeugen = taste("cmdExportErzeugen", "Exportdatei erzeugen", QRect(260, 430, 160, 28));
  cmdEinstZurueck = taste("cmdEinstZurueck", "&Zurück", QRect(525, 430, 100, 28));

  for (int i = 0; i < 4; ++i) {
    connect(Check3[i], &QCheckBox::toggled, this, [this, i] { Check3_Click(i); });
  }
  connect(cmdEinstZurueck, &QPushButton::clicked, this, [this] { cmdEinstZurueck_Click(); });
  for (int i = 0; i < 10; ++i) {
    connect(Text10[i], &QLineEdit::textChanged, this, [this, i] { Text10_Change(i); });
  }
  // QLineEdit has no double-click signal, so the two folder boxes are watched through eventFilter.
  Text10[7]->installEventFilter(this);
  Text10[8]->installEventFilter(this);
  connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
  connect(cmdConnectFTPServer, &QPushButton::clicked, this,
          [this] { cmdConnectFTPServer_Click(); });
  connect(cmdExportErzeugen, &QPushButton::clicked, this, [this] { cmdExportErzeugen_Click(); });
}

bool Frame7::eventFilter(QObject* watched, QEvent* event) {
  // Forwards to the base filter, so the box still receives the double click itself.
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == Text10[7]) Text10_DblClick(7);
    if (watched == Text10[8]) Text10_DblClick(8);
  }
  return QGroupBox::eventFilter(watched, event);
}

void Frame7::EinstellungenLaden() {
  // Each setText fires Text10_Change and rewrites the same key; box 6 goes through PasswortAusIni
  // here and PasswortFuerIni on the write, so a clear password in the INI is rewritten in the
  // stored form.
  for (int i : {0, 1, 2, 3, 4, 5}) Text10[i]->setText(QString::fromStdString(Ini(kText10Keys[i])));
  Text10[6]->setText(QString::fromStdString(PasswortAusIni(Ini("ftpExportPass"))));
  Text10[9]->setText(QString::fromStdString(Ini("ftpExportLastSendTag")));
  // Clearing box 8 also stores an empty file name, until a file is picked in File1.
  Text10[8]->clear();
  // The path is kept in FtpExportPfad before box 7 is set, because File1Aktualisieren and the FTP
  // send read the member, not the box.
  FtpExportPfad = Ini("ftpExportDPath");
  Text10[7]->setText(QString::fromStdString(FtpExportPfad));
  File1Aktualisieren();
}

void Frame7::Text10_Change(int index) {
  // Only indices 0 to 8 have keys; box 9, the last-send date, is never stored from here.
  if (index < 0 || index > 8) return;
  std::string text = Text10[index]->text().toStdString();
  if (index == 6) text = PasswortFuerIni(text);
  platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, kText10Keys[index], text,
                                           kOrvoIni);
  // Applied after each password write, so the INI file is covered even when that write created it.
  if (index == 6) PasswortDateiSchuetzen(kOrvoIni);
}

void Frame7::Text10_DblClick(int index) {
  if (index != 7 && index != 8) return;
  std::string titel = "Bitte Ordner auswählen";
  std::string start = AktVerzeichnis;
  // An empty result, as on cancel, leaves the box and its stored key unchanged.
  const std::string wahl = OrdnerAuswaehlen(titel, start, this, true, "", false, index == 8);
  if (!wahl.empty()) Text10[index]->setText(QString::fromStdString(wahl));
}

void Frame7::File1Aktualisieren() {
  File1->clear();
  // With no export path the list stays empty instead of listing the current folder.
  if (FtpExportPfad.empty()) return;
  QDir ordner(QString::fromStdString(platform::fs::ResolvePath(FtpExportPfad)));
  // Lists only regular files matching *.csv, sorted by name.
  for (const QString& name : ordner.entryList({"*.csv"}, QDir::Files, QDir::Name)) {
    File1->addItem(name);
  }
}

void Frame7::File1_Click() {
  // Setting box 8 also stores the name under ftpExportDName through Text10_Change.
  if (File1->currentItem() != nullptr) Text10[8]->setText(File1->currentItem()->text());
}

void Frame7::cmdConnectFTPServer_Click() {
  std::string lokal;
  std::string entfernt;
  // Local and remote paths are both derived from the file name in box 8 and the export path.
  FtpSendePfade(Text10[8]->text().toStdString(), FtpExportPfad, lokal, entfernt);
  const int32_t ergebnis =
      FTP_DateiSenden(Text10[4]->text().toStdString(), Text10[5]->text().toStdString(),
                      Text10[6]->text().toStdString(), lokal, entfernt);
  // A result of 0 is reported as success; any other value as the failure message.
  platform::ui::MsgBox(ergebnis == 0 ? "FTP Send File OK" : "Fehler FTP Send File");
}

void Frame7::cmdExportErzeugen_Click() {
  // lastSend is passed in and updated by the export; writing it back to box 9 shows the new date.
  std::string lastSend = Text10[9]->text().toStdString();
  std::string statusMail;
  const int32_t rc = ErzeugeExportDatei(lastSend, statusMail, [this](const std::string& zeile) {
    // Grid1Zeile may be unset, so log lines are forwarded only when a receiver is attached.
    if (Grid1Zeile) Grid1Zeile(zeile);
  });
  Text10[9]->setText(QString::fromStdString(lastSend));
  File1Aktualisieren();
  // A refusal (no date in "Last Send : ", no export folder) or an error is shown, not only
  // logged.
  if (rc < 0) platform::ui::MsgBox(LetzterFehler, platform::ui::vbExclamation);
}

void Frame7::Check3_Click(int index) {
  // Both arrays are indexed with at(), so an index outside 0 to 3 throws instead of reading past
  // the end.
  platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, kCheck3Keys.at(index),
                                           Check3.at(index)->isChecked() ? "1" : "0", kOrvoIni);
}

void Frame7::cmdEinstZurueck_Click() { hide(); }

}  // namespace orvo
