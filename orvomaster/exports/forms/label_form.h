#pragma once

#include <QtWidgets/QWidget>
#include <array>
#include <string>
#include <vector>

#include "orvomaster/exports/label_layout.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace platform::ui {
class FlexGrid;
}

// frmKesk_V2_AufkleberDrucken: the collectors of table IER with their network settings, their
// correction, the selection of the collectors to label (Text1, "<iernr>;" per collector, marks
// "*" in the grid), the list file AufkleberListe.csv, the label preview and print, and the
// device sheets. Without an installed or chosen printer the labels go to a PDF file in DBPath
// whose path Label2 shows. The sheet folder (Dir1) starts at ORVO_LABEL_FOLDER, default DBPath.
namespace orvo {

class frmKesk_V2_AufkleberDrucken : public QWidget {
 public:
  frmKesk_V2_AufkleberDrucken();

  void Form_Load();
  void LadeListe();
  void MSFlexGrid1_Click();
  // The double click on the cell (`zeile`, `spalte`) under the mouse.
  void MSFlexGrid1_DblClick(int zeile, int spalte);
  void Text2_DblClick(int index);
  void cmdSubnetGatewaySpeichern_Click();
  void cmdListeInDateSpeichen_Click();
  void cmdListeAusDateLaden_Click();
  void cmdBildschirm_Click();
  // "Drucken": with no collector selected only the message "Keine Datensammler ausgewählt";
  // else the question, then the labels on the printer or into the PDF file.
  void cmddrucken_Click();
  void cmdDruckerWaehlen_Click();
  void cmdDateiErzeugen_Click();
  void cmdDateienOeffnen_Click();
  // The sheet folder as Dir1 shows it; setting it is the change of Dir1.
  std::string Dir1Pfad() const { return dir1Pfad_; }
  void Dir1_Change(const std::string& ordner);
  // The PDF file the labels go to when no printer is installed or chosen.
  std::string PdfDatei() const;

  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  std::array<QLineEdit*, 8> Text2{};
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text3 = nullptr;
  QComboBox* Combo1 = nullptr;
  QCheckBox* Check1 = nullptr;
  QTreeView* Dir1 = nullptr;
  QLabel* Picture1 = nullptr;
  QLabel* Label2 = nullptr;
  QDialog* frmDruckerWaehlen = nullptr;

  std::string ListenDateiPfad;
  int32_t AuswahlZeile = 0;
  std::string GeraeteText;
  std::string DateiNamenZusatz;
  std::string GeraeteDateiPfadText;

 private:
  std::vector<AufkleberZeile> GridZeilen() const;
  bool ProzessorGewaehlt();
  // True when a row of the grid is in the selection list, so that a print has labels.
  bool AuswahlVorhanden() const;
  void SheetsOeffnen(bool schreiben);

  QFileSystemModel* ordnerModell_ = nullptr;
  std::string dir1Pfad_;
  std::string druckerName_;  // the chosen printer, "" for the default or the PDF file
};

// The one label form: the open one, or a new one (deleted when it is closed).
frmKesk_V2_AufkleberDrucken& AufkleberFormLaden();

}  // namespace orvo
