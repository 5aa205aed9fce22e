/*
 * Implements the settings dialog. The constructor builds and wires the controls, then fills the
 * folder boxes from EinstellungenLesen and the labels from the program's run-time data. Edit mode
 * only swaps two button pairs and enables Frame1. Saving writes the folders back, hides the dialog
 * and closes every connection. An event filter on each folder box routes double clicks to
 * Text1_DblClick, which runs the file or folder chooser and restores the current folder. Read,
 * save and maintenance errors end up in LetzterFehler instead of leaving the handlers.
 */
#include "orvomaster/database/forms/settings_form.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/database/basis_maintenance.h"
#include "orvomaster/database/failed_start.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/settings_folders.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/file_dialogs.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_system.h"

namespace orvo {
namespace {

// The program's version as the window shows it.
constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 99;
constexpr int kRevision = 0;

// Q and S convert between std::string and the Qt texts of the boxes and labels.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

// CreateControls must run before Open, because Open writes into Text1_ and info_.
frmEinstellungen::frmEinstellungen(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Einstellungen");
  // Fixed border, no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The fixed size is 755 × 236 pixels (11325 and 3540 twips).
  setFixedSize(Px(11325), Px(3540));
  CreateControls();
  Open();
}

void frmEinstellungen::CreateControls() {
  Frame1_ = new QGroupBox(this);
  Frame1_->setObjectName("Frame1");
  Frame1_->setGeometry(0, 0, Px(11295), Px(2775));
  // A disabled Frame1 disables all four boxes, so they cannot be edited in view mode. Qt also
  // delivers no mouse events to disabled widgets, so double clicks only work after "&Ändern".
  Frame1_->setEnabled(false);
  const char* captions[] = {
      "Orvo Mandant : ", "Datenbank Pfad : ", "Daten Pfad : ", "Programm Pfad : "};
  for (int i = 0; i < 4; ++i) {
    const int top = 360 + i * 600;
    auto* label = new QLabel(captions[i], Frame1_);
    label->setGeometry(Px(240), Px(top), Px(1815), Px(375));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1_[i] = new QLineEdit(Frame1_);
    Text1_[i]->setObjectName(QString("Text1(%1)").arg(i));
    Text1_[i]->setGeometry(Px(2160), Px(top), Px(8895), Px(375));
    // The filter lets eventFilter see each box's double clicks without subclassing QLineEdit.
    Text1_[i]->installEventFilter(this);
  }
  // The Mandant box stays disabled even after cmdaendern_Click enables Frame1.
  Text1_[0]->setEnabled(false);

  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName("Frame2");
  frame2->setGeometry(0, Px(2775), Px(11295), Px(735));
  auto button = [&](const char* name, const char* caption, int left, int width) {
    auto* b = new QPushButton(caption, frame2);
    b->setObjectName(name);
    b->setGeometry(Px(left), Px(195), Px(width), Px(420));
    return b;
  };
  cmdaendern_ = button("cmdaendern", "&Ändern", 120, 1695);
  // cmdspeichern shares cmdaendern's place, as cmdAbbrechen shares cmdClose's, so each pair is
  // swapped by visibility alone.
  cmdspeichern_ = button("cmdspeichern", "&Speichern", 120, 1695);
  cmdspeichern_->setVisible(false);
  cmdClose_ = button("cmdClose", "&Schließen", 9480, 1695);
  cmdAbbrechen_ = button("cmdAbbrechen", "&Abbrechen", 9480, 1695);
  cmdAbbrechen_->setVisible(false);
  auto* reparieren = button("cmdDatenbankReparieren", "Datenbank reparieren", 3000, 2535);
  auto* komprimieren = button("cmdDatenbankkomprimieren", "Datenbank komprimieren", 5760, 2535);

  // Below the client area, so not visible: what the program runs as.
  auto* frame3 = new QGroupBox(this);
  // Its top of 3960 twips lies below the fixed height of 3540, so the frame is outside the visible
  // area.
  frame3->setObjectName("Frame3");
  frame3->setGeometry(Px(240), Px(3960), Px(10815), Px(1935));
  const char* infos[] = {
      "CurDir = ", "App.path = ", "App.EXEName = ", "App.Rev = ", "App.hInstance = "};
  const char* value_names[] = {"lblCurDir", "lblAppPath", "lblAppEXEName", "lblAppRev",
                               "lblAppVersion"};
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(infos[i], frame3);
    label->setGeometry(Px(120), Px(240 + i * 330), Px(1800), Px(315));
    info_[i] = new QLabel(frame3);
    info_[i]->setObjectName(value_names[i]);
    info_[i]->setGeometry(Px(1920), Px(240 + i * 330), Px(8775), Px(315));
  }

  // Each connection has `this` as its context, so the connections go away with the dialog.
  connect(cmdaendern_, &QPushButton::clicked, this, [this] { cmdaendern_Click(); });
  connect(cmdAbbrechen_, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
  connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  connect(cmdspeichern_, &QPushButton::clicked, this, [this] { cmdspeichern_Click(); });
  connect(komprimieren, &QPushButton::clicked, this, [this] { cmdDatenbankkomprimieren_Click(); });
  connect(reparieren, &QPushButton::clicked, this, [this] { cmdDatenbankReparieren_Click(); });
}

// If reading the settings throws, the folder boxes keep their empty text, but the run-time labels
// and the title are still filled.
void frmEinstellungen::Open() {
  try {
    const EinstellungenOrdner ordner = EinstellungenLesen();
    Text1_[0]->setText(Q(ordner.mandant));
    Text1_[1]->setText(Q(ordner.dbPath));
    Text1_[2]->setText(Q(ordner.datenPath));
    Text1_[3]->setText(Q(ordner.progDir));
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  info_[0]->setText(Q(platform::fs::CurDir()));
  info_[1]->setText(Q(platform::fs::AppPath()));
  info_[2]->setText(Q(platform::fs::AppExeName()));
  info_[3]->setText(QString::number(kRevision));
  // The version label reads, for example, "4.99 (0)".
  info_[4]->setText(QString("%1.%2 (%3)").arg(kVersionMajor).arg(kVersionMinor).arg(kRevision));
  // Appends to the title set by the constructor, giving "Einstellungen V4.99 (Rev. 0)"; the
  // constructor calls Open only once.
  setWindowTitle(windowTitle() + " V" + "4.99" + " (Rev. " + QString::number(kRevision) + ")");
}

void frmEinstellungen::cmdaendern_Click() {
  Frame1_->setEnabled(true);
  cmdaendern_->setVisible(false);
  cmdClose_->setVisible(false);
  cmdAbbrechen_->setVisible(true);
  cmdspeichern_->setVisible(true);
}

// Restores view mode but does not reset the texts: edited values stay shown, unsaved, until the
// next save.
void frmEinstellungen::cmdAbbrechen_Click() {
  cmdaendern_->setVisible(true);
  cmdClose_->setVisible(true);
  cmdAbbrechen_->setVisible(false);
  cmdspeichern_->setVisible(false);
  Frame1_->setEnabled(false);
}

// WA_DeleteOnClose is set only on this path, so close() schedules the deletion; the dialog must
// therefore be created with new.
void frmEinstellungen::cmdClose_Click() {
  setAttribute(Qt::WA_DeleteOnClose);
  close();
}

void frmEinstellungen::cmdspeichern_Click() {
  // prog_dir is passed as a modifiable string. The test expects "E:\Prog" to come back as
  // "E:\Prog\", and that form is written back into the box after the call.
  std::string prog_dir = S(Text1_[3]);
  try {
    EinstellungenSpeichern(S(Text1_[1]), S(Text1_[2]), prog_dir);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  Text1_[3]->setText(Q(prog_dir));
  // The window is hidden, not closed, so it stays in edit mode. Every connection is then closed,
  // and BasisOffen is reset to 0 to match.
  hide();
  CloseAlleDB();
  BasisOffen = 0;
}

void frmEinstellungen::cmdDatenbankkomprimieren_Click() { Warten(BasisWartungArt::kKomprimieren); }

void frmEinstellungen::cmdDatenbankReparieren_Click() { Warten(BasisWartungArt::kReparieren); }

void frmEinstellungen::Warten(BasisWartungArt art) {
  // The hourglass object is destroyed on every exit, including the catch path, so the normal
  // pointer always comes back.
  Sanduhr sanduhr;
  try {
    BasisDatenbankWarten(art);
  } catch (const std::exception& e) {
    // Only a second failing open of the base database reaches here.
    LetzterFehler = e.what();
  }
}

void frmEinstellungen::Text1_DblClick(int index) {
  // Box 0, the Mandant, never opens a chooser.
  if (index < 1 || index > 3) return;
  // The current folder is saved here and set again at the end, because the dialogs may change it.
  const std::string verzeichnis = platform::fs::CurDir();
  if (index == 1) {
    std::string filter = "*.mdb";
    std::string titel;
    std::string start;
    const std::string datei = DateiOeffnenDialog(this, filter, titel, start);
    if (!datei.empty()) {
      // OrdnerAusBasisDatei gives no result for a file with no folder above its own, such as
      // "basis.mdb". Both texts then stay as they were.
      if (std::optional<OrdnerAusDatei> ordner = OrdnerAusBasisDatei(datei)) {
        Text1_[1]->setText(Q(ordner->dbPath));
        Text1_[2]->setText(Q(ordner->datenPath));
      }
    }
  } else {
    std::string titel = "Bitte Ordner auswählen";
    std::string start = AktVerzeichnis;
    const std::string ordner = OrdnerAuswaehlen(titel, start, nullptr, true);
    // An empty answer means the choice was cancelled, and the box keeps its text.
    if (!ordner.empty()) Text1_[index]->setText(Q(ordner));
  }
  try {
    // A failing ChDir is swallowed, so the handler never throws.
    platform::fs::ChDir(verzeichnis);
  } catch (const std::exception&) {
    // The dialogs may have left another folder; one that is gone stays gone.
  }
}

bool frmEinstellungen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 4; ++i) {
      // Box i's double click goes to Text1_DblClick(i), which ignores i = 0.
      if (watched == Text1_[i]) Text1_DblClick(i);
    }
  }
  // The event is still handed to QDialog::eventFilter, so this filter does not take the double
  // click away from the box.
  return QDialog::eventFilter(watched, event);
}

// The registered callback creates a parentless form and runs it modally. It then deletes it
// through a QPointer: if cmdClose's deferred deletion has already run, data() is null and the
// delete does nothing.
void InstallEinstellungenZeigen() {
  SetEinstellungenZeigen([] {
    QPointer<frmEinstellungen> form = new frmEinstellungen;
    form->exec();
    delete form.data();
  });
}

}  // namespace orvo
