#pragma once

#include <QtWidgets/QDialog>
#include <array>
#include <functional>
#include <string>

#include "orvomaster/exports/http_download.h"

class QLabel;
class QProgressBar;
class QPushButton;

// frmOrvoUpdate, "Orvo Update": shows the running version, fetches the signed version list
// from the update server (ORVO_UPDATE_SERVER, "http://host[:port]"; empty means no check),
// offers the new program file, and installs a downloaded file only after the list's Ed25519
// signature (trusted key in the PEM file ORVO_UPDATE_KEY; none set means no update) and the
// file's SHA-256 check out. "DB Update" forces both schema updates.
namespace orvo {

class frmOrvoUpdate : public QDialog {
 public:
  frmOrvoUpdate();

  void Form_Load();
  // "Auf neue Version prüfen": the version list and its signature, then their evaluation.
  void cmdStart_Click();
  // "Start Update": the program file of the list, checked, then exchanged.
  void cmdStartUpdate_Click();
  // "DB Update": basis and raw-data schema updates; the form is enabled again on every path.
  void cmdBasisUpdate_Click();
  bool Laeuft() const { return download_.Laeuft(); }

  // The running program file (the application's by default); its folder takes the downloads.
  void ProgrammDateiSetzen(const std::string& pfad) { programmDatei_ = pfad; }
  // The two schema updates of "DB Update" (BasisUndRohdatenUpdate by default).
  std::function<void()> SchemaUpdate;

  std::array<QLabel*, 2> Label4{};
  std::array<QLabel*, 3> Label3{};
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdStartUpdate = nullptr;
  QPushButton* cmdBasisUpdate = nullptr;
  QProgressBar* ProgressBar = nullptr;
  std::string txtSource;

 private:
  std::string ProgrammName() const;
  std::string ProgrammOrdner() const;
  std::string VersionsListe() const { return ProgrammOrdner() + "/orvo_versionen.txt"; }
  std::string NeueDatei() const { return ProgrammOrdner() + "/" + ProgrammName() + ".e32"; }
  void Fehler(const std::string& text);
  void Laden(const std::string& adresse, const std::string& ziel,
             std::function<void(const std::string&)> weiter);
  void ListeAuswerten();
  void ProgrammAuswerten();
  void DownloadZeileEnde();

  HttpDownload download_;
  std::string programmDatei_;
  std::string dateiName_;
  std::string sha256_;
};

// The one update form: the open one, or a new one (deleted when it is closed).
frmOrvoUpdate& UpdateFormLaden();

}  // namespace orvo
