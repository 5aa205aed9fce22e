#pragma once

#include <QtWidgets/QGroupBox>
#include <functional>
#include <string>

#include "orvomaster/counterfiles/forms/meter_list_controls.h"

class QLineEdit;

namespace platform::db {
class Connection;
}
class QPushButton;

// Frame25 of the button column (developer view): "Alle Zähler rücksetzen" cuts the counter
// files of every meter of every collector back to the date in Text20. A 15-minute file named
// ".15p" goes to the 15-minute reset, every other data file to the RB6 reset (which leaves
// anything but an RB6 file alone). "Import Zähler In Lumio" and "Import Databoxen In Lumio"
// bring the basis database's meters, virtual-meter parts and collectors into the portal.
namespace orvo {

class Frame25 : public QGroupBox {
 public:
  Frame25(QWidget* parent, ZaehlerlisteSteuerung& steuerung);

  void cmdAlleZaehlerRuecksetzen_Click();
  // After the operator's Yes imports the meters (all, or the selected collector's) into the
  // portal, their portal ids kept in zaehler.meter_id; then, asked either way, copies those
  // ids to the virtual-meter parts (VBZ_Zuordnung.meter_id) and exports the formulas
  // (LumioImportVbzFormel). An error is shown and kept in LetzterFehler.
  void cmdImportAlleZaehlerIn_Lumio_Click();
  // After the operator's Yes imports the collectors into the portal's databoxes and shows how
  // many were written (a negative result: the step that failed).
  void cmdImportDataboxenInLumio_Click();

  QLineEdit* Text20 = nullptr;  // "RücksetzZeit eingeben"
  QPushButton* cmdAlleZaehlerRuecksetzen = nullptr;
  QPushButton* cmdImportAlleZaehlerIn_Lumio = nullptr;
  QPushButton* cmdImportDataboxenInLumio = nullptr;
  // Shows the VBZ list form with its reset date set to the text (frm_Lumio_VBZListeBerechnen);
  // while unset nothing is shown.
  std::function<void(const std::string&)> VbzListeZeigen;
  // Writes the virtual meters' formulas into the portal (Lumio_Import_VBZ_Formel on the basis
  // connection); while unset the formulas are not exported.
  std::function<void(platform::db::Connection& basis)> LumioImportVbzFormel;
  // True while a fetch cycle or another run of the collectors is at work: "Alle Zähler
  // rücksetzen" is refused then with "Datenholen läuft bereits". Unset: never.
  std::function<bool()> DatenholenLaeuft;

 private:
  ZaehlerlisteSteuerung& s_;
};

}  // namespace orvo
