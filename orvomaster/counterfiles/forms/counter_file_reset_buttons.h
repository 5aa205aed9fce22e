#pragma once

#include <QtWidgets/QWidget>

#include "orvomaster/counterfiles/forms/meter_list_controls.h"

class QPushButton;

// The buttons of the meter-list panel (Frame12) that reset, delete and resize the counter
// files of the listed meters: "RB6 Rücksetzen" cuts them back to the date of Text13,
// "RB6Dateien löschen" deletes the RB6 files of all tariffs of a meter, "RB Dateien Größe
// ändern" rebuilds the 15-minute series for 2000 days. With Check2 ticked they act on the
// rows from the selected one (reset) or from row 1 (the others) to the last.
namespace orvo {

class ZaehlerDateienRuecksetzTasten : public QWidget {
 public:
  ZaehlerDateienRuecksetzTasten(QWidget* parent, ZaehlerlisteSteuerung& steuerung);

  void cmdRB6Ruecksetzen_Click();
  void cmdRB6DateienLoeschen_Click();
  void cmdRBDateienGroesseAendern_Click();

  QPushButton* cmdRB6Ruecksetzen = nullptr;
  QPushButton* cmdRB6DateienLoeschen = nullptr;  // objectName "cmdRB6DateienLöschen"
  QPushButton* cmdRBDateienGroesseAendern = nullptr;

 private:
  ZaehlerlisteSteuerung& s_;
};

}  // namespace orvo
