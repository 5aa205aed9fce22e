#pragma once

#include <QtCore/QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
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
// go on. Beside them Frame25 holds "Import aus LogDatei".
class DatensammlerPflege : public QObject {
 public:
  DatensammlerPflege() = default;

  void cmdAlleDatensammlerRuecksetzen_Click();
  void cmdDatenSammlerLoeschenVorDatum_Click();
  void cmdRohdatenLoeschenab_Click();
  // "Import aus LogDatei": the device answers of a chosen text file into the selected
  // collector's raw table.
  void cmdImportAusLogDatei_Click();

  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  QLineEdit* Text20 = nullptr;
  QLineEdit* Text9 = nullptr;
  QCheckBox* Check2 = nullptr;
  QLabel* lbStatus = nullptr;
  // Loads the collector list again (DatensammlerListeNeuLaden with the window).
  std::function<void()> ListeNeuLaden;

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
};

// The common reload of the collector list after a maintenance tool: the collectors of the
// prefixes S, Z, P and O from adobasis into `grid`, columns 3 and 5 hidden, the headers
// "Gelesen bis" and "SatzNr", ten columns, widths fitted in `form`.
void DatensammlerListeNeuLaden(QWidget& form, platform::ui::FlexGrid& grid);

}  // namespace orvo
