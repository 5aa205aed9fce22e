#pragma once

#include <QtWidgets/QWidget>

#include "orvomaster/counterfiles/forms/meter_list_controls.h"

class QPushButton;

// The buttons of the meter-list panel (Frame12) that dump, convert and fill counter files:
// "RB Dump" writes a text file beside each listed meter's data file, "Erzeuge RB6 aus RB
// Dateien" appends the listed inputs' 15-minute series to their meters' RB6 files, each from
// the last time of its own RB6 file (0 without one), "RB Auffüllen" fills the selected
// collector's 15-minute files up to the date of Text13, and "RB Dateien erzeugen" looks for
// the earliest end of those files and writes nothing.
namespace orvo {

class ZaehlerDateienUmwandelnTasten : public QWidget {
 public:
  ZaehlerDateienUmwandelnTasten(QWidget* parent, ZaehlerlisteSteuerung& steuerung);

  void cmdRBDump_Click();
  void cmdErzeugeRB6ausRBDateien_Click();
  void cmdRB_Auffuellen_Click();
  void cmRB_Datei_Erzeugen_Click();

  QPushButton* cmdRBDump = nullptr;
  QPushButton* cmdErzeugeRB6ausRBDateien = nullptr;
  QPushButton* cmdRB_Auffuellen = nullptr;
  QPushButton* cmRB_Datei_Erzeugen = nullptr;

 private:
  ZaehlerlisteSteuerung& s_;
};

// The last Tm of the RB6 file of meter `lznr` under tariff `tarif`; 0 when it has none that
// can be read.
int32_t LetzteRb6Zeit(int32_t lznr, int32_t tarif);

}  // namespace orvo
