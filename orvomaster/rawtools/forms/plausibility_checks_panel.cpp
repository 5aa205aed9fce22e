/*
 * Builds the three check buttons on the panel's Frame14 and runs each check on the raw grid
 * MSFlexGrid13, collecting its findings in the change list MSFlexGrid17. Every handler hides
 * MSFlexGrid17 before its check and passes the message the check returns to Abschluss. Abschluss
 * shows that message, fits the list's column widths and shows both grids again. The spike and
 * backwards checks take their column range from PruefSpalten and also hide the raw grid while they
 * run. The interpolation instead works on the columns marked in the raw grid. The backwards check
 * and the interpolation first empty the change list with KorrekturlisteNeu and show kWipMeldung.
 */
#include "orvomaster/rawtools/forms/plausibility_checks_panel.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "orvomaster/rawtools/forms/raw_viewer_controls.h"
#include "orvomaster/rawtools/plausibility_checks.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace ui = platform::ui;

// The panel is the QObject parent, so this object and its connections are destroyed with the
// panel. The lambdas use this as their context, so they stop firing once it is gone.
PruefWerkzeuge::PruefWerkzeuge(Frame10& panel) : QObject(&panel), panel_(panel) {
  QWidget* f14 = panel.Frame14;
  cmdMBusDatenPruefen = WerkzeugTaste(
      f14, "cmdMBusDatenPruefen", "Spalte(n) auf zu hohe Werte prüfen", 2535, 2100, 2300,
      "Es kann eine oder mehrere Spalten geprüft werden. Spalten Entsprechend Markieren. Es "
      "werden keine Änderungen in der Datenbank durchgeführt. In der nebenstehenden Liste werden "
      "die zu ändernden Datensäte angezeigt.");
  cmdSpaltenAufZuKleinPruefen =
      WerkzeugTaste(f14, "cmdSpaltenAufZuKleinPruefen", "Spalte nAuf Zu Klein Pruefen", 4855, 2100,
                    2000, "Sucht nach Werten die kleiner als ihr Vorgänger sind.");
  cmdNullWerteInterpollieren = WerkzeugTaste(
      f14, "cmdNullWerteInterpollieren", "NullWerte Interpollieren", 6875, 2100, 1800,
      "Sucht in den markierten Spalten nach Werten, die kleiner als ihr Vorgängen bzw 0 sind. "
      "Anschließend wird die Differenz interpolliert. Die neuen Zählerstände werden in die "
      "Tabelle geschrieben. Ein Änderung in der Datenbank findet nicht statt.");
  connect(cmdMBusDatenPruefen, &QPushButton::clicked, this,
          [this] { cmdMBusDatenPruefen_Click(); });
  connect(cmdSpaltenAufZuKleinPruefen, &QPushButton::clicked, this,
          [this] { cmdSpaltenAufZuKleinPruefen_Click(); });
  connect(cmdNullWerteInterpollieren, &QPushButton::clicked, this,
          [this] { cmdNullWerteInterpollieren_Click(); });
}

void PruefWerkzeuge::Abschluss(const std::string& meldung) {
  ui::MsgBox(meldung);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(panel_, *panel_.MSFlexGrid17, breite, 0);
  // Shown again here because every handler hides MSFlexGrid17 before its check, and the first two
  // also hide MSFlexGrid13.
  panel_.MSFlexGrid17->show();
  panel_.MSFlexGrid13->show();
}

void PruefWerkzeuge::cmdMBusDatenPruefen_Click() {
  RohdatenAuswahl& a = *panel_.Auswahl;
  int32_t erste = 0;
  int32_t letzte = 0;
  // The range comes from the station's KNOTENADR and the selection fields Text8(2) and Text8(3).
  // With KNOTENADR "2520" and both fields at 6 the test gets columns 14 to 38; with "12" it gets 6
  // to 6.
  PruefSpalten(AktTolv.KNOTENADR, a.Text8[2]->text().toStdString(),
               a.Text8[3]->text().toStdString(), erste, letzte);
  panel_.MSFlexGrid17->hide();
  std::string meldung;
  {
    // The braces end the Sanduhr's scope before Abschluss, so it is released before the closing
    // message appears.
    Sanduhr sanduhr;
    panel_.MSFlexGrid13->hide();
    meldung = SpitzenPruefen(*panel_.MSFlexGrid13, *panel_.MSFlexGrid17, erste, letzte);
  }
  Abschluss(meldung);
}

void PruefWerkzeuge::cmdSpaltenAufZuKleinPruefen_Click() {
  RohdatenAuswahl& a = *panel_.Auswahl;
  KorrekturlisteNeu(*panel_.MSFlexGrid17);
  panel_.MSFlexGrid17->hide();
  // Unlike the spike check, this one empties the change list first. It also shows two messages
  // before checking: kWipMeldung and the column range PruefSpalten found.
  ui::MsgBox(kWipMeldung);
  int32_t erste = 0;
  int32_t letzte = 0;
  PruefSpalten(AktTolv.KNOTENADR, a.Text8[2]->text().toStdString(),
               a.Text8[3]->text().toStdString(), erste, letzte);
  ui::MsgBox(" Prüfe SpalteVon = " + std::to_string(erste) +
             " SpalteBis = " + std::to_string(letzte));
  std::string meldung;
  int32_t ersteZeile = 0;
  {
    Sanduhr sanduhr;
    panel_.MSFlexGrid13->hide();
    meldung =
        RueckgaengePruefen(*panel_.MSFlexGrid13, *panel_.MSFlexGrid17, erste, letzte, ersteZeile);
  }
  Abschluss(meldung);
  // RueckgaengePruefen fills ersteZeile. When it is above 0, that row of the raw grid is made the
  // top row, after Abschluss has shown the grid again.
  if (ersteZeile > 0) FlexGridTopRowSetzen(*panel_.MSFlexGrid13, ersteZeile);
}

void PruefWerkzeuge::cmdNullWerteInterpollieren_Click() {
  KorrekturlisteNeu(*panel_.MSFlexGrid17);
  panel_.MSFlexGrid17->hide();
  ui::MsgBox(kWipMeldung);
  ui::FlexGrid& grid = *panel_.MSFlexGrid13;
  std::string meldung;
  {
    Sanduhr sanduhr;
    // The columns are the raw grid's marking, from Col to ColSel, not the Text8 fields. The raw
    // grid stays visible here, and the check receives a callback that runs ui::DoEvents.
    meldung = NullWerteInterpolieren(grid, *panel_.MSFlexGrid17, grid.Col(), grid.ColSel(),
                                     [] { ui::DoEvents(); });
  }
  Abschluss(meldung);
}

}  // namespace orvo
