#pragma once

#include <QtWidgets/QDialog>
#include <array>

#include "orvomaster/database/basis_maintenance.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

// The settings window ("Einstellungen"): shows the Mandant and its database, data and
// program folders, lets the operator change and save them into this installation's Orvo.INI
// (settings_folders.h), and compacts or repairs the base database (basis_maintenance.h).
//
// It opens in view mode; "&Ändern" enables the folder boxes and shows "&Abbrechen" and
// "&Speichern". "&Speichern" saves, hides the window (it stays in edit mode) and closes every
// database connection; "&Schließen" unloads the window: it deletes itself, so create it with
// new. Controls carry their design names as objectName: Frame1, Frame2, Frame3,
// Text1(0) to Text1(3), cmdaendern, cmdspeichern, cmdAbbrechen, cmdClose,
// cmdDatenbankReparieren, cmdDatenbankkomprimieren.
class frmEinstellungen : public QDialog {
 public:
  explicit frmEinstellungen(QWidget* parent = nullptr);

  // Handlers, public so that the program and tests can run them as a click does.
  void cmdaendern_Click();
  void cmdAbbrechen_Click();
  void cmdClose_Click();
  void cmdspeichern_Click();
  void cmdDatenbankkomprimieren_Click();
  void cmdDatenbankReparieren_Click();
  void Text1_DblClick(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void Open();
  // Compacts or repairs the base database with the hourglass shown.
  void Warten(BasisWartungArt art);

  QGroupBox* Frame1_ = nullptr;
  std::array<QLineEdit*, 4> Text1_{};
  QPushButton* cmdaendern_ = nullptr;
  QPushButton* cmdspeichern_ = nullptr;
  QPushButton* cmdAbbrechen_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  std::array<QLabel*, 5> info_{};
};

// Installs the settings form as what the start-up shows modally after its databases could not
// be opened (failed_start.h); the form is gone again afterwards.
void InstallEinstellungenZeigen();

}  // namespace orvo
