#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/devices/tolv_typ.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace platform::ui {
class FlexGrid;
class FlexGridModel;
}  // namespace platform::ui

// The controls of the main window that the counter-file panels share: the collector grid, the
// input list of the meter-list panel with its "all inputs" box, date field and status label,
// the work grid and the progress bar. The window owns them and hands them to each panel.
namespace orvo {

struct ZaehlerlisteSteuerung {
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;  // collectors; row i is TolvListe element i
  platform::ui::FlexGrid* MSFlexGrid8 = nullptr;  // inputs of the selected collector
  QCheckBox* Check2 = nullptr;                    // "Befehl für alle Eingänge"
  QLineEdit* Text13 = nullptr;                    // "Ab Datum"
  QLabel* lbstatus = nullptr;
  platform::ui::FlexGridModel* MSFlexGrid4 = nullptr;  // work grid of the conversion
  QProgressBar* ProgressBar1 = nullptr;
  QWidget* Frame12 = nullptr;  // the meter-list panel itself
  // The index of the selected collector in TolvListe (the window's AktTolvZeile).
  int32_t* AktTolvZeile = nullptr;
  // Refills the input list with the meter sheet of a collector (ADO_ZaehlerInfoAnzeigen of
  // the meter-list panel); while unset the list keeps its rows.
  std::function<void(const TolvTyp&, platform::ui::FlexGrid&)> ZaehlerInfoAnzeigen;
};

// The rows of the input list a button acts on: with Check2 ticked `erste` to the last row,
// otherwise the selected row alone.
struct Zeilenbereich {
  int32_t von = 0;
  int32_t bis = -1;
};
Zeilenbereich BereichDerZeilen(const ZaehlerlisteSteuerung& s, int32_t erste);

// The meter number in column 1 of row `zeile` of the input list (its numeric value).
int32_t ZaehlerNrDerZeile(const ZaehlerlisteSteuerung& s, int32_t zeile);

// Column 1, a blank and column 2 of the selected row of the collector grid.
std::string DatensammlerText(const ZaehlerlisteSteuerung& s);

// Whether the date field holds a date; `tm` its Tm (no summer-time hour taken off), else 0.
bool DatumsFeldTm(const QLineEdit& feld, int32_t& tm);

// Loads meter `lznr` through adobasis into `zaehler`; its data file is `DatenDatei`.
void ZaehlerLaden(int32_t lznr, ZaehlerTyp& zaehler);

// Reloads the selected collector (TolvListe element AktTolvZeile) from the database; on success
// AktTolv becomes that element, otherwise, with `mitMeldung`, the message "Fehler beim lesen
// der Tolv Info as der ADO Datenbank". Then the input list is refilled from the element.
void DatensammlerNeuLaden(ZaehlerlisteSteuerung& s, bool mitMeldung);

// The status label's text, shown at once.
void Status(const ZaehlerlisteSteuerung& s, const std::string& text);

// A confirmation: Yes/No with the stop icon, No the default. True for Yes.
bool Bestaetigt(const std::string& frage);

// The width of a column of buttons in twips: the longest caption ("Erzeuge RB6 aus RB
// Dateien") fits.
inline constexpr int kSpaltenBreite = 2700;

// A button of a column of buttons: `top` twips down, the column's width.
QPushButton* SpaltenTaste(QWidget* parent, const char* name, const char* text, int top);

// Runs `schritt` for each row of `b` whose meter number is above 0, with the row and the
// meter loaded, letting window events run before each row.
void JeZaehler(const ZaehlerlisteSteuerung& s, Zeilenbereich b,
               const std::function<void(int32_t zeile, ZaehlerTyp& zaehler)>& schritt);

// Copies the rows, columns and texts of a work grid into a grid on the window.
void ModellInGrid(const platform::ui::FlexGridModel& modell, platform::ui::FlexGrid& grid);

}  // namespace orvo
