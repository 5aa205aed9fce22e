#pragma once

#include <QtWidgets/QGroupBox>
#include <functional>
#include <string>

#include "orvomaster/counterfiles/forms/meter_list_controls.h"

class QLineEdit;
class QPushButton;

// Frame25 of the button column (developer view): "Alle Zähler rücksetzen" cuts the counter
// files of every meter of every collector back to the date in Text20. A 15-minute file named
// ".15p" goes to the 15-minute reset, every other data file to the RB6 reset (which leaves
// anything but an RB6 file alone).
namespace orvo {

class Frame25 : public QGroupBox {
 public:
  Frame25(QWidget* parent, ZaehlerlisteSteuerung& steuerung);

  void cmdAlleZaehlerRuecksetzen_Click();

  QLineEdit* Text20 = nullptr;  // "RücksetzZeit eingeben"
  QPushButton* cmdAlleZaehlerRuecksetzen = nullptr;
  // Shows the VBZ list form with its reset date set to the text (frm_Lumio_VBZListeBerechnen);
  // while unset nothing is shown.
  std::function<void(const std::string&)> VbzListeZeigen;

 private:
  ZaehlerlisteSteuerung& s_;
};

}  // namespace orvo
