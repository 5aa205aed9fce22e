#pragma once

#include <QtCore/QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// The collector maintenance of the main window: "Alle Datensammler Rücksetzen" and "Alle
// Datensammler löschen vor " (the reset time in Text20 of Frame25) and "RohdatenLoeschenab"
// of the meter-list panel (the date in Text9, all collectors with Check2). It works on the
// window's collector grid MSFlexGrid1 (row i: TolvListe element i, column 1 the collector's
// name) and its status line; the program sets the controls and connects the buttons. A
// collector whose raw table fails is logged and named in one closing message while the others
// go on. Beside them Frame25 holds "Import aus LogDatei". The buttons that change raw tables
// are refused with "Datenholen läuft bereits" while a fetch is at work (DatenholenLaeuft).
class DatensammlerPflege : public QObject {
 public:
  DatensammlerPflege() = default;

  void cmdAlleDatensammlerRuecksetzen_Click();
  void cmdDatenSammlerLoeschenVorDatum_Click();
  void cmdRohdatenLoeschenab_Click();
  // "Import aus LogDatei": the device answers of a chosen text file into the selected
  // collector's raw table.
  void cmdImportAusLogDatei_Click();
  // "TmMinMax Löschen": MINMAXTM emptied, the collector list loaded again, Combo1 refilled
  // with its names and its first entry chosen (running Combo1Click).
  void cmdTmMinMaxLoeschen_Click();
  // "Zeit Sommer Winter ändern": the rows of every collector whose name holds an "S" from
  // 02:52:31 (03:00 less 449 s) of this year's last Sunday of October on that are not yet
  // marked MEZ 2 moved back one hour, each collector in one transaction with the delete of its
  // MINMAXTM rows (which every other collector also loses); on the operator's Yes its meters'
  // counter files reset to 00:00 of that Sunday. Each collector gets a line in Grid1; a failing
  // collector ends the run with its error there. Refused while Beschaeftigt is 1, held while
  // it runs; refused with "Rohdatenimport läuft bereits" before its question while a block of
  // raw rows is open.
  void cmdUhrzeitSommerAufWinterAendern_Click();
  // "Prüfe … auf Überlauf": "Keine Funktion" unless the selected collector is a Quelm station;
  // no check is made.
  void cmdZDateiPruefen_Click();

  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  QLineEdit* Text20 = nullptr;
  QLineEdit* Text9 = nullptr;
  QCheckBox* Check2 = nullptr;
  QLabel* lbStatus = nullptr;
  // The log grid (newest line at row 1) and the import panel's collector choice with its click.
  platform::ui::FlexGrid* Grid1 = nullptr;
  QComboBox* Combo1 = nullptr;
  std::function<void()> Combo1Click;
  // Loads the collector list again (DatensammlerListeNeuLaden with the window).
  std::function<void()> ListeNeuLaden;
  // True while a fetch cycle or another run of the collectors is at work; unset: never.
  std::function<bool()> DatenholenLaeuft;

 private:
  // The rows the tool acts on, by the two questions; false when the operator declines.
  bool ZeilenWaehlen(const std::string& alle, const std::string& einer, int32_t& von,
                     int32_t& bis) const;
  // Opens rohdaten when it is closed; false after saying that it cannot be opened.
  bool RohdatenOeffnen() const;
  std::string Name(int32_t zeile) const;
  void Status(const std::string& text) const;
  // Logs the failure of `name` and keeps it for the closing message.
  void Fehlgeschlagen(const std::string& name, std::vector<std::string>& fehler) const;
  // A line at row 1 of Grid1: the date and time, a tab and the text.
  void LogZeile(const std::string& text) const;
};

// The common reload of the collector list after a maintenance tool: the collectors of the
// prefixes S, Z, P and O from adobasis into `grid`, columns 3 and 5 hidden, the headers
// "Gelesen bis" and "SatzNr", ten columns, widths fitted in `form`.
void DatensammlerListeNeuLaden(QWidget& form, platform::ui::FlexGrid& grid);

}  // namespace orvo
