#pragma once

#include <QtWidgets/QGroupBox>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

class Rb6KorrekturTasten;
class RohdatenAuswahl;
struct TolvTyp;

// Frame10 of the main window, the raw-data panel: the memory files of the selected collector
// in MSFlexGrid12, the period boxes Text2(5) "von : " and Text2(6) "bis : ", and "Zeitraum
// anzeigen", which loads that period of the chosen memory file into the raw grid MSFlexGrid13
// of the inner frame Frame14 and marks the gaps of the recording. Frame14 holds the selection
// fields (RohdatenAuswahl), the statement box Text25, the change list MSFlexGrid17 and the
// tools that work on the loaded grid. Clicks never change the database; the raw table changes
// only through the buttons that say so, each writing into the table and memory file of the
// period load. What it needs of the main window it gets through the members below, which the
// program sets.
class Frame10 : public QGroupBox {
 public:
  explicit Frame10(QWidget* parent);
  ~Frame10() override;

  // --- Period load and selection (raw_panel.cpp) -----------------------------------------
  // "Zeitraum anzeigen": nothing without a date in either box; else the period of the memory
  // file of MSFlexGrid12's current row into MSFlexGrid13, its gaps marked and counted in Text6,
  // Frame14 shown at the top left corner. Shows no message of its own.
  void cmdZeitRaumAnzeigen_Click();
  // The memory-file choice: the whole row selected unless the click was in column 0;
  // AktDateiNr the row - 1.
  void MSFlexGrid12_Click();
  void MSFlexGrid13_MouseUp();
  // Header: the input fields; data cell: the row fields, then the single-cell proposal.
  void MSFlexGrid13_Click();
  // Data cell: "Bis Zeile", the cell edit started, then the range proposal.
  void MSFlexGrid13_DblClick();
  // "Zurück": the raw grid emptied to its header row and Frame14 hidden.
  void cmdAnzeigenZurueck_Click();

  // --- Statements and change list (raw_panel_statements.cpp) ------------------------------
  void MSFlexGrid17_Click();
  void MSFlexGrid17_DblClick();
  // "Sql Ausführen": Text25 on rohdaten as it stands; an error is shown with its text.
  void cmdSQlAusfuehren_Click();

  // --- Row saves (raw_panel_saves.cpp) ---------------------------------------------------
  // "Zeile Speichern": whole rows "Von Zeile" to "Bis Zeile" into the loaded table.
  void cmdZeileSpeichern_Click();
  // "Zeile VonBis in Rohdaten speichern": the values of those rows in one transaction, then the
  // period shown again. Refused while Beschaeftigt is 1, which it holds while it runs; clears
  // AbbruchTage first and stops when the cancel sets it.
  void cmdZeileVonBisInRohDatenSpeichern_Click();

  // --- Gap tools, time jumps, corrections, sums (raw_panel_tools.cpp) -------------------
  // The hidden "Fehlende Zeilen einfügen (900s Auflösung)" and "Lücke berechnen".
  void cmdZeilenTmEinfuegen_Click();
  void Command1_Click();
  void cmdZeitspruengeSuchen_Click();
  void cmdZaehlerStaendeZurueckRechnen_Click();
  // "Neustart korrigieren" does nothing.
  void cmdQuelmNeustartkorrigieren_Click();
  void cmdWerteMinUndMaxAngezeigtEntfernen_Click();
  // A right click (button 2) shows the two statements of the clicked column in Text25.
  void cmdWerteMinUndMaxAngezeigtEntfernen_MouseDown(int button);
  void cmdSummenBerechnen_Click();

  // The TolvListe element of the selected collector; null when none is selected.
  std::function<TolvTyp*()> AuswahlElement;
  // The window's status line.
  QLabel* lbStatus = nullptr;
  // The memory file last chosen in MSFlexGrid12 (its row - 1).
  int32_t AktDateiNr = 0;

  QGroupBox* Frame14 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid12 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid13 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid17 = nullptr;
  std::map<int, QLineEdit*> Text2;  // Text2(5) "von : ", Text2(6) "bis : "
  QLineEdit* txtedit = nullptr;     // in-place edit box of MSFlexGrid13
  QLineEdit* txtEdit12 = nullptr;   // in-place edit box of MSFlexGrid12
  QPlainTextEdit* Text25 = nullptr;
  std::unique_ptr<RohdatenAuswahl> Auswahl;
  Rb6KorrekturTasten* rb6Korrektur = nullptr;
  QPushButton* cmdZeitRaumAnzeigen = nullptr;
  QPushButton* cmdAnzeigenZurueck = nullptr;
  QPushButton* cmdSQlAusfuehren = nullptr;
  QPushButton* cmdAenderungenAusfuehren = nullptr;
  QPushButton* cmdZeileSpeichern = nullptr;
  QPushButton* cmdZeileVonBisInRohDatenSpeichern = nullptr;
  QPushButton* cmdZeilenTmEinfuegen = nullptr;  // hidden
  QPushButton* Command1 = nullptr;              // "Lücke berechnen"
  QPushButton* cmdZeitspruengeSuchen = nullptr;
  QPushButton* cmdZaehlerStaendeZurueckRechnen = nullptr;
  QPushButton* cmdQuelmNeustartkorrigieren = nullptr;
  QPushButton* cmdWerteMinUndMaxAngezeigtEntfernen = nullptr;
  QPushButton* cmdSummenBerechnen = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateTools();
  void Connect();
  void ConnectTools();
  // The period load of memory file `dateiNr` of `sammler` (none: the grid keeps its rows).
  void ZeitraumAnzeigen(const TolvTyp* sammler, int32_t dateiNr);
  // In-place editing of `grid` with `box` (raw_panel_editing.cpp).
  void GridKeyPress(platform::ui::FlexGrid& grid, QLineEdit& box, int keyAscii);
  // True when the key was the box's own (Enter swallowed, keys handed to the grid helper).
  bool EditKey(platform::ui::FlexGrid& grid, QLineEdit& box, int qtKey);
  // A visible edit box gives its text to the current cell and hides.
  static void EditUebernehmen(platform::ui::FlexGrid& grid, QLineEdit& box);
  void MSFlexGrid12_DblClick();
  // The single-cell and range proposals (raw_panel_statements.cpp).
  void EinzelVorschlag();
  void BereichVorschlag();
  void Status(const std::string& text) const;
};

}  // namespace orvo
