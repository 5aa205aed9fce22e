/*
 * Adds three correction tools to the raw-data panel and runs them against the collector its
 * selection has loaded. The constructor places a multiply button, a factor box, a zero-values
 * check box and an overflow button in Frame14, and wires these and the panel's own execute button
 * to the handlers. Each handler first requires a loaded period, then hands the collector name and
 * the panel's grids to a routine on rohdaten, and shows LetzterFehler when that routine fails. The
 * execute and multiply tools reload the period afterwards, so the grids show the changed values.
 */
#include "orvomaster/rawtools/forms/raw_corrections_panel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "orvomaster/rawtools/forms/raw_viewer_controls.h"
#include "orvomaster/rawtools/gap_tools.h"
#include "orvomaster/rawtools/plausibility_checks.h"
#include "orvomaster/rawtools/raw_corrections.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace ui = platform::ui;

// Parenting to the panel ties this object's lifetime to it, so the connections and the panel_
// reference go away together.
KorrekturWerkzeuge::KorrekturWerkzeuge(Frame10& panel) : QObject(&panel), panel_(panel) {
  QWidget* f14 = panel.Frame14;
  cmdRohdatenMultiplizieren = WerkzeugTaste(
      f14, "cmdRohdatenMultiplizieren", "Rohdaten multiplizieren mit", 8715, 2100, 1900,
      "Alle Eingänge von bis rückwirkend ab dem angezeigten Datum Von Bis  mit Wert "
      "multiplizieren. Rohdaten vorher sichern! RB6 Dateien neu erstellen bzw zurückrechnen und "
      "Faktoren im Basismudul anpassen prüfen.");
  // Kept as text until the click, where FaktorLesen parses it; a value it cannot read stops the
  // multiply with a message.
  Text8_4 = new QLineEdit(QString::fromUtf8("0,001"), f14);
  Text8_4->setObjectName("Text8(4)");
  Text8_4->setToolTip(QString::fromUtf8("Dezimaltrennzeichen ist der Punkt!"));
  Text8_4->setGeometry(Px(10655), Px(2130), Px(700), Px(315));
  Text8_4->show();
  Check6 = new QCheckBox(QString::fromUtf8("Nur Null Werte korregieren"), f14);
  Check6->setObjectName("Check6");
  Check6->setGeometry(Px(8640), Px(7380), Px(3000), Px(220));
  Check6->show();
  cmdAlleMBusSpalteZuHoheWerte =
      WerkzeugTaste(f14, "cmdAlleMBusSpalteZuHoheWerte", "Überlauf beim MBuswert entfernen", 9700,
                    1680, 2840, "Überlauf beim MBuswert entfernen");
  connect(panel.cmdAenderungenAusfuehren, &QPushButton::clicked, this,
          [this] { cmdAenderungenAusfuehren_Click(); });
  connect(cmdRohdatenMultiplizieren, &QPushButton::clicked, this,
          [this] { cmdRohdatenMultiplizieren_Click(); });
  connect(cmdAlleMBusSpalteZuHoheWerte, &QPushButton::clicked, this,
          [this] { cmdAlleMBusSpalteZuHoheWerte_Click(); });
}

void KorrekturWerkzeuge::cmdAenderungenAusfuehren_Click() {
  RohdatenAuswahl& a = *panel_.Auswahl;
  if (!a.Geladen()) {
    ui::MsgBox(kKeinZeitraumGeladen);
    return;
  }
  // Any answer other than Yes leaves the data unchanged.
  if (ui::MsgBox(AenderungenFrage(*panel_.MSFlexGrid17), ui::vbYesNo) != ui::vbYes) return;
  const bool nurNull = Check6->isChecked();
  int32_t anzahl = 0;
  {
    Sanduhr sanduhr;
    anzahl = AenderungenAusfuehren(
        rohdaten, a.Sammler().iername, *panel_.MSFlexGrid17, nurNull,
        [this](const std::string& t) { panel_.Text25->setPlainText(QString::fromStdString(t)); },
        [] { ui::DoEvents(); });
  }
  // A negative count signals failure; zero is still a success and reports "0 Werte korregiert".
  if (anzahl < 0) {
    ui::MsgBox(LetzterFehler);
    return;
  }
  ui::MsgBox(std::to_string(anzahl) + " Werte korregiert");
  panel_.cmdZeitRaumAnzeigen_Click();
}

void KorrekturWerkzeuge::cmdRohdatenMultiplizieren_Click() {
  RohdatenAuswahl& a = *panel_.Auswahl;
  if (!a.Geladen()) {
    ui::MsgBox(kKeinZeitraumGeladen);
    return;
  }
  ui::FlexGrid& grid = *panel_.MSFlexGrid13;
  int32_t von = 0;
  int32_t bis = 0;
  // Both ends of the period come from Text14 and Text23, mapped through MSFlexGrid13; if either
  // fails, nothing is asked or changed.
  if (!PeriodenFeldTm(grid, a.Text14->text().toStdString(), von) ||
      !PeriodenFeldTm(grid, a.Text23->text().toStdString(), bis)) {
    ui::MsgBox(kPeriodeFehlt);
    return;
  }
  const std::string faktorText = Text8_4->text().toStdString();
  double faktor = 0;
  if (!FaktorLesen(faktorText, faktor)) {
    ui::MsgBox("Faktor ist keine Zahl : " + faktorText);
    return;
  }
  const std::string& name = a.Sammler().iername;
  const int32_t datei = a.DateiNr();
  const int32_t vonEing = SpaltenFeldZahl(a.Text8[2]->text().toStdString());
  if (ui::MsgBox(MultiplizierenFrage(name, vonEing, faktorText, von, bis, datei), ui::vbYesNo) !=
      ui::vbYes) {
    return;
  }
  // The current row is kept before the reload, which rebuilds MSFlexGrid13, so the view can be
  // scrolled back to it.
  int32_t zeile = grid.Row();
  // The inputs run from Text8[2] to Text8[3]; only the start input appears in the question.
  const int32_t bisEing = SpaltenFeldZahl(a.Text8[3]->text().toStdString());
  if (!RohdatenMultiplizieren(rohdaten, name, vonEing, bisEing, faktor, von, bis, datei)) {
    ui::MsgBox(LetzterFehler);
    return;
  }
  panel_.cmdZeitRaumAnzeigen_Click();
  FlexGridTopRowSetzen(*panel_.MSFlexGrid13, zeile);
}

void KorrekturWerkzeuge::cmdAlleMBusSpalteZuHoheWerte_Click() {
  RohdatenAuswahl& a = *panel_.Auswahl;
  if (!a.Geladen()) {
    ui::MsgBox(kKeinZeitraumGeladen);
    return;
  }
  bool fertig = false;
  {
    Sanduhr sanduhr;
    // The overflow is removed within MSFlexGrid13 for the selected memory file. Progress again
    // goes to Text25.
    fertig = UeberlaufEntfernen(
        rohdaten, a.Sammler().iername, *panel_.MSFlexGrid13, a.DateiNr(),
        [this](const std::string& t) { panel_.Text25->setPlainText(QString::fromStdString(t)); },
        [] { ui::DoEvents(); });
  }
  // There is no success message and no reload here, unlike the other two tools.
  if (!fertig) ui::MsgBox(LetzterFehler);
}

}  // namespace orvo
