#pragma once

#include <QtWidgets/QWidget>
#include <string>

#include "orvomaster/counterfiles/forms/meter_list_controls.h"
#include "platform/ui/flex_grid_model.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The main window's buttons that bring counter files up to date from the raw tables and carry
// them into the readings table: "RB6 Dateien erzeugen" enters the readings of every collector
// from the selected one down ("RB Abbrechen", in the same place while it runs, stops after the
// running collector); "RB6Dateien erzeugen" of the meter-list panel enters the listed inputs of
// the selected collector, each from the date field afresh; "RB6 schreiben" writes every input's
// raw readings into its meter's RB6 file; "RB in Zählerstände übertragen [VBZ virtuell]"
// imports the virtual meters' counter files. The readings routines are reached through
// ReadingsEntry (counterfiles/readings_entry_seam.h).
namespace orvo {

class ZaehlerDateienAusRohdatenTasten : public QWidget {
 public:
  ZaehlerDateienAusRohdatenTasten(QWidget* parent, ZaehlerlisteSteuerung& steuerung);

  void cmdRB6DateienerzeugenAlle_Click();
  void cmdRBEintragenAbbrechen_Click();
  void cmdRB6DateienerzeugenBrask_Click();
  void cmdRB6Schreiben_Click();
  void cmdrbDateienInTabZaehlerstaende_Click();

  QPushButton* cmdRB6DateienerzeugenAlle = nullptr;
  QPushButton* cmdRBEintragenAbbrechen = nullptr;  // hidden at rest
  QPushButton* cmdRB6DateienerzeugenBrask = nullptr;
  QPushButton* cmdRB6Schreiben = nullptr;
  QPushButton* cmdrbDateienInTabZaehlerstaende = nullptr;
  QCheckBox* chkImportZStand = nullptr;  // ticked: the readings entry also fills the table
  QLabel* lbStatusEinlesen = nullptr;
  // The window's screen log (newest line in row 1); while unset no screen line is written.
  platform::ui::FlexGrid* Grid1 = nullptr;
  // The work grid of the readings-table import.
  platform::ui::FlexGridModel MSFlexGrid10;

 private:
  // A row inserted at row 1 of Grid1: the current date and time, a tab and `text`.
  void BildschirmZeile(const std::string& text);
  // The caption of lbStatusEinlesen, copied to lbstatus.
  void StatusEinlesen(const std::string& text);

  ZaehlerlisteSteuerung& s_;
};

}  // namespace orvo
