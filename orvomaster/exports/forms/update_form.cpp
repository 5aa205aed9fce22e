/*
 * Runs the update dialog: it shows the running version, checks a signed version list on the update
 * server and replaces the program file, and "DB Update" runs the schema updates. "Auf neue Version
 * prüfen" downloads the list and then its signature, and each step starts only from the callback
 * of the one before. ListeAuswerten then stores the file name and SHA-256 in dateiName_ and
 * sha256_, which "Start Update" and ProgrammAuswerten read later, so the check must come first.
 * txtSource always holds the address of the download started last.
 */
#include "orvomaster/exports/forms/update_form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <filesystem>
#include <stdexcept>

#include "orvomaster/database/schema/basis_update.h"
#include "orvomaster/exports/self_update.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/basis_start.h"
#include "platform/env/environment_setting.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace {

// Converts only the ASCII letters a-z to upper case, so the name comparisons ignore case, e.g.
// "orvomaster" becomes "ORVOMASTER".
std::string Gross(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A server file name from the list goes into the address only when it is a plain name.
bool SchlichterName(const std::string& name) {
  // A leading dot rejects ".", ".." and hidden names, and the character loop rejects '/' and '\',
  // so "../x" fails while "orvomaster_2.bin" passes.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    const bool gut = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-';
    if (!gut) return false;
  }
  return true;
}

// The error code is discarded, so removing a file that does not exist is not an error.
void Loeschen(const std::string& pfad) {
  std::error_code ec;
  std::filesystem::remove(pfad, ec);
}

}  // namespace

frmOrvoUpdate::frmOrvoUpdate() {
  setObjectName("frmOrvoUpdate");
  setWindowTitle("Orvo Update");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(420, 170);
  // The Label4 captions stand in the left column, and Label3[0] and Label3[1] show their values at
  // x 130; Label3[2] is a full-width third row for the download address and is hidden until an
  // update runs.
  const char* titel[2] = {"Aktuelle Version : ", "Server-Version : "};
  for (int i = 0; i < 2; ++i) {
    Label4[i] = new QLabel(titel[i], this);
    Label4[i]->setGeometry(10, 10 + 22 * i, 120, 20);
  }
  for (int i = 0; i < 3; ++i) {
    Label3[i] = new QLabel(this);
    Label3[i]->setObjectName(QString("Label3_%1").arg(i));
    Label3[i]->setGeometry(i < 2 ? 130 : 10, 10 + 22 * i, i < 2 ? 280 : 400, 20);
  }
  Label3[2]->hide();
  ProgressBar = new QProgressBar(this);
  ProgressBar->setGeometry(10, 80, 400, 18);
  cmdStart = new QPushButton("Auf neue Version prüfen", this);
  cmdStart->setObjectName("cmdStart");
  cmdStart->setGeometry(10, 110, 160, 28);
  cmdStartUpdate = new QPushButton("Start Update", this);
  cmdStartUpdate->setObjectName("cmdStartUpdate");
  cmdStartUpdate->setGeometry(180, 110, 110, 28);
  cmdStartUpdate->setDefault(true);
  cmdStartUpdate->hide();
  cmdBasisUpdate = new QPushButton("DB Update", this);
  cmdBasisUpdate->setObjectName("cmdBasisUpdate");
  cmdBasisUpdate->setToolTip("Starte Update für die basis.mdb");
  cmdBasisUpdate->setGeometry(300, 110, 110, 28);
  connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
  connect(cmdStartUpdate, &QPushButton::clicked, this, [this] { cmdStartUpdate_Click(); });
  connect(cmdBasisUpdate, &QPushButton::clicked, this, [this] { cmdBasisUpdate_Click(); });
  // When the maximum is 0 or negative, minimum and maximum are both 0, which makes QProgressBar
  // show a busy indicator instead of a percentage.
  download_.fortschritt = [this](int64_t wert, int64_t maximum) {
    ProgressBar->setMaximum(maximum > 0 ? static_cast<int>(maximum) : 0);
    ProgressBar->setValue(maximum > 0 ? static_cast<int>(wert) : 0);
  };
  // This is the default program file; ProgrammDateiSetzen can replace it before a check, and the
  // name and folder of every download are taken from it.
  programmDatei_ = QCoreApplication::applicationFilePath().toStdString();
  SchemaUpdate = [] { BasisUndRohdatenUpdate(); };
  Form_Load();
}

std::string frmOrvoUpdate::ProgrammName() const {
  // Only the stem is kept, e.g. "/opt/Orvo Programm/orvomaster.exe" gives "orvomaster".
  return std::filesystem::path(programmDatei_).stem().string();
}

std::string frmOrvoUpdate::ProgrammOrdner() const {
  return std::filesystem::path(programmDatei_).parent_path().string();
}

void frmOrvoUpdate::Form_Load() {
  const QString version = QCoreApplication::applicationVersion();
  // An empty application version is shown as "0.0.0".
  Label3[0]->setText(QString::fromStdString(ProgrammName() + "  ") +
                     (version.isEmpty() ? QString("0.0.0") : version));
  Label3[1]->setText("");
}

void frmOrvoUpdate::Fehler(const std::string& text) {
  // Each failure reported through here is also kept in LetzterFehler.
  LetzterFehler = text;
  platform::ui::MsgBox("Fehler Update : " + text);
}

void frmOrvoUpdate::Laden(const std::string& adresse, const std::string& ziel,
                          std::function<void(const std::string&)> weiter) {
  // This is recorded before the download starts, so after "Start Update" txtSource names the
  // program file that ProgrammAuswerten checks.
  txtSource = adresse;
  const std::string start = download_.HttpDateiLaden(adresse, ziel, std::move(weiter));
  // A non-empty result means the download did not start, and callers catch it as an exception.
  if (!start.empty()) throw std::runtime_error(start);
}

void frmOrvoUpdate::cmdStart_Click() {
  cmdStart->hide();
  platform::ui::DoEvents();
  const std::string server = platform::EnvironmentSetting("ORVO_UPDATE_SERVER", "");
  const std::string liste = VersionsListe();
  try {
    if (server.empty()) throw std::runtime_error("Kein Update-Server eingestellt");
    // Earlier copies of the list and its signature are removed, and the stored entry is cleared,
    // so a failed check cannot offer an update from an earlier one.
    Loeschen(liste);
    Loeschen(liste + ".sig");
    dateiName_.clear();
    sha256_.clear();
    cmdStartUpdate->hide();
    const std::string adresse = server + "/updates/orvo_versionen.txt";
    // The address and path are captured by value, so the callback does not depend on the locals of
    // this call.
    Laden(adresse, liste, [this, adresse, liste](const std::string& fehler) {
      if (!fehler.empty()) return Fehler(fehler);
      try {
        // The signature is requested only after the list arrived without error, and ListeAuswerten
        // runs only after both did.
        Laden(adresse + ".sig", liste + ".sig", [this](const std::string& fehler2) {
          if (!fehler2.empty()) return Fehler(fehler2);
          ListeAuswerten();
        });
      } catch (const std::exception& e) {
        Fehler(e.what());
      }
    });
  } catch (const std::exception& e) {
    Fehler(e.what());
  }
  // The check button comes back on every path through the try block.
  cmdStart->show();
}

void frmOrvoUpdate::ListeAuswerten() {
  const std::string liste = VersionsListe();
  const std::string fehler =
      SignaturPruefen(liste, liste + ".sig", platform::EnvironmentSetting("ORVO_UPDATE_KEY", ""));
  // A list that fails verification is deleted together with its signature, and nothing is offered.
  if (!fehler.empty()) {
    Loeschen(liste);
    Loeschen(liste + ".sig");
    cmdStartUpdate->hide();
    return Fehler(fehler);
  }
  const VersionsEintrag eintrag = VersionsEintragLesen(liste, ProgrammName());
  sha256_ = eintrag.sha256;
  dateiName_ = eintrag.datei;
  // A name that is not plain is discarded before it can form part of a server address.
  if (!dateiName_.empty() && !SchlichterName(dateiName_)) {
    dateiName_.clear();
    return Fehler("Ungültiger Dateiname in der Versionsliste");
  }
  if (!dateiName_.empty()) {
    cmdStartUpdate->show();
    Label3[1]->setText(QString::fromStdString(ProgrammName() + "  " + eintrag.update));
  } else {
    cmdStartUpdate->hide();
    // Names containing "Tremola" get a fixed "Quelm_Start" text; any other name gets its own name
    // in front.
    Label3[1]->setText(QString::fromStdString(ProgrammName().find("Tremola") != std::string::npos
                                                  ? "Quelm_Start : Kein Update vorhanden."
                                                  : ProgrammName() + ": Kein Update vorhanden."));
  }
}

void frmOrvoUpdate::cmdStartUpdate_Click() {
  cmdStartUpdate->hide();
  cmdStart->hide();
  Label3[2]->show();
  platform::ui::DoEvents();
  const std::string server = platform::EnvironmentSetting("ORVO_UPDATE_SERVER", "");
  // Without a listed name the upper-cased program name is used, e.g. "orvomaster" becomes
  // "ORVOMASTER.EXE".
  const std::string name = dateiName_.empty() ? Gross(ProgrammName()) + ".EXE" : dateiName_;
  const std::string adresse = server + "/updates/" + name;
  Label3[2]->setText(QString::fromStdString("Lade Datei : " + adresse));
  try {
    if (server.empty()) throw std::runtime_error("Kein Update-Server eingestellt");
    Loeschen(NeueDatei());
    Laden(adresse, NeueDatei(), [this](const std::string& fehler) {
      if (!fehler.empty()) {
        DownloadZeileEnde();
        return Fehler(fehler);
      }
      ProgrammAuswerten();
    });
  } catch (const std::exception& e) {
    DownloadZeileEnde();
    Fehler(e.what());
  }
}

// Restores the buttons after a download: "Start Update" is visible again only while a listed file
// name is stored.
void frmOrvoUpdate::DownloadZeileEnde() {
  cmdStart->show();
  cmdStartUpdate->setVisible(!dateiName_.empty());
  Label3[2]->hide();
}

void frmOrvoUpdate::ProgrammAuswerten() {
  DownloadZeileEnde();
  // Only a download whose address names the program is installed.
  if (Gross(txtSource).find(Gross(ProgrammName()), 1) == std::string::npos) {
    // The search ignores case and starts at index 1; when the address lacks the name, the file is
    // deleted with no message.
    Loeschen(NeueDatei());
    return;
  }
  // The file must match the SHA-256 from the verified list before it may replace the program.
  const std::string pruefung = DateiPruefen(NeueDatei(), sha256_);
  if (!pruefung.empty()) {
    Loeschen(NeueDatei());
    return Fehler(pruefung);
  }
  const std::string tausch = ProgrammTauschen(NeueDatei(), programmDatei_);
  if (!tausch.empty()) {
    Loeschen(NeueDatei());
    // This path does not use Fehler, so its message starts with "Fehler beim Update : ".
    LetzterFehler = tausch;
    platform::ui::MsgBox("Fehler beim Update : " + tausch);
    return;
  }
  platform::ui::MsgBox("Dateidownload " + txtSource +
                       " abgeschlossen!\nBitte die Anwendung beenden und neu starten.");
}

void frmOrvoUpdate::cmdBasisUpdate_Click() {
  // The form stays disabled during the update and is enabled again after both catch paths.
  setEnabled(false);
  cmdBasisUpdate->hide();
  LogSchreiben("Starte Basis und Rohdaten Update");
  try {
    OeffneBasisMDBStart("basis.mdb");
    // The database path is appended on each run, so repeated clicks lengthen the caption.
    setWindowTitle(windowTitle() + QString::fromStdString("  " + DBPath));
    platform::ui::DoEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (SchemaUpdate) SchemaUpdate();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    platform::ui::MsgBox(std::string("Fehler Update : ") + e.what());
  } catch (...) {
    LetzterFehler = "Unbekannter Fehler";
    platform::ui::MsgBox("Fehler Update : " + LetzterFehler);
  }
  // The wait cursor is set only after the basis opened, so it is restored only when one is set.
  if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  cmdBasisUpdate->show();
  setEnabled(true);
}

frmOrvoUpdate& UpdateFormLaden() {
  // QPointer becomes null once the form closes and WA_DeleteOnClose deletes it, so the next call
  // builds a new form.
  static QPointer<frmOrvoUpdate> form;
  if (form.isNull()) {
    form = new frmOrvoUpdate();
    form->setAttribute(Qt::WA_DeleteOnClose);
  }
  return *form;
}

}  // namespace orvo
