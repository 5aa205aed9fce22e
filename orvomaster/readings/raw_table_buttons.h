#pragma once

#include <string>

#include "orvomaster/devices/status_label.h"
#include "platform/ui/flex_grid_model.h"

class QProgressBar;
class QWidget;

// The main window's two buttons that work through every input of the selected collector
// (AktTolv) from its raw table: "Import Zählerstände aus Tabelle Rohdaten :" into zaehlerstaende
// of the readings database, and "Zaehlerstaende schreiben" into the meters' counter files.
// Both report in the log grid, newest line on top.
namespace orvo {

// The controls of the main window the two buttons use. Widgets left null are neither shown
// nor hidden.
struct RohdatenTastenSteuerung {
  platform::ui::FlexGridModel& Grid1;        // log grid
  StatusLabel& lbstatus;                     // its caption "Abbrechen" cancels the import
  StatusLabel& lbStatusEinlesen;             // progress line
  platform::ui::FlexGridModel& MSFlexGrid4;  // work grid of the readings series
  std::string txt_MySQL_DB;                  // the readings database's name as shown
  QProgressBar* ProgressBar1 = nullptr;
  QWidget* MSFlexGrid4Fenster = nullptr;  // the widget that shows the work grid
  QWidget* cmdRBEintragenAbbrechen = nullptr;
  QWidget* cmdRB6DateienerzeugenAlle = nullptr;
  QWidget* Frame18 = nullptr;
};

// "Import Zählerstände aus Tabelle Rohdaten :": after the operator's Yes, imports each input's
// new raw rows into zaehlerstaende of the readings database (ZaehlerstaendeAusRohdatenImportieren
// EingangV2), inputs without a meter reported "Frei". With the readings database closed only a
// log line and a message box name its connection text (its password left out). While it runs
// its panel Frame18 is hidden and the cancel button shown; lbstatus "Abbrechen" stops it after
// the running input. An error ends it where it is, with a beep and a log line.
void cmdImortInZaehlerstaende_Click(RohdatenTastenSteuerung& s);

// "Zaehlerstaende schreiben": for each input with a meter reads its raw rows after its last
// reading into the work grid (RB6_WerteAus_tbTolv) and writes them into the meter's counter
// file, reporting the rows read and the span written, or "Keine Daten" with the last read time.
// Inputs 65 to 160 lie in memory files 4, 5 and 3; every other input keeps the file and
// column offset of the input before it (inputs 1 to 64: file 0, offset 0).
void cmdZaehlerstaendeAusTolvTabelleeintragen_Click(RohdatenTastenSteuerung& s);

}  // namespace orvo
