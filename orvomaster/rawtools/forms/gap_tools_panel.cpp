/*
 * Connects the gap-tool buttons on the raw-data panel's Frame14 to the panel's raw grid
 * (MSFlexGrid13) and its period selection (Auswahl). The next-gap search works on the grid alone.
 * The other three handlers first require a loaded period, then pass the grid and the selection's
 * values to the gap functions, and show any non-empty text that comes back as a message. Reading a
 * gap and re-entering readings go through the LueckeLesen and ZaehlerstaendeEintragen callbacks,
 * which are skipped while unset. Both callbacks act on the TolvListe element that matches the
 * loaded collector.
 */
#include "orvomaster/rawtools/forms/gap_tools_panel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "orvomaster/rawtools/forms/raw_viewer_controls.h"
#include "orvomaster/rawtools/gap_tools.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace {

namespace ui = platform::ui;

// An empty result means the action succeeded, so only a non-empty text reaches the operator.
void Meldung(const std::string& text) {
  if (!text.empty()) ui::MsgBox(text);
}

}  // namespace

// The panel is the QObject parent, so Qt deletes this object together with the panel.
LueckenWerkzeuge::LueckenWerkzeuge(Frame10& panel) : QObject(&panel), panel_(panel) {
  QWidget* f14 = panel.Frame14;
  cmdNaechsteLuecke = WerkzeugTaste(f14, "cmdNaechsteLuecke", "Nächste", 4440, 1680, 900,
                                    "Findet die nächste Datenlücke");
  cmdAnalogAuffuellen =
      WerkzeugTaste(f14, "cmdAnalogAuffuellen", "AnalogAuffuellen", 5380, 1680, 1500,
                    "Klicken Sie erst auf Tm in der ersten leeren Zeile. Die "
                    "fehlenden Werte werden bis zum neuen Datum aufgefüllt.");
  cmdLueckeFuellen = WerkzeugTaste(f14, "cmdLueckeFuellen", "Lücke Füllen", 6920, 1680, 1200,
                                   "Lesen der fehlenden Datensätze direkt aus dem Datensammler");
  cmdNachtragen = WerkzeugTaste(f14, "cmdNachtragen", "Daten Nachtragen", 8160, 1680, 1500);
  cmdLueckeBerechnen =
      WerkzeugTaste(f14, "cmdLueckeBerechnen", "Lücke berechnen", 8160, 1680, 1500);
  cmdLueckeBerechnen->hide();
  connect(cmdNaechsteLuecke, &QPushButton::clicked, this, [this] { cmdNaechsteLuecke_Click(); });
  connect(cmdAnalogAuffuellen, &QPushButton::clicked, this,
          [this] { cmdAnalogAuffuellen_Click(); });
  connect(cmdLueckeFuellen, &QPushButton::clicked, this, [this] { cmdLueckeFuellen_Click(); });
  connect(cmdNachtragen, &QPushButton::clicked, this, [this] { cmdNachtragen_Click(); });
}

// Elements match by iername only, and an empty loaded name matches nothing. Otherwise a copy of
// the loaded collector goes into ersatz_, so changes made through the returned reference land in
// that copy, not in TolvListe, and the next call overwrites it.
TolvTyp& LueckenWerkzeuge::Sammler() {
  const TolvTyp& geladen = panel_.Auswahl->Sammler();
  for (TolvTyp& element : TolvListe) {
    if (!geladen.iername.empty() && element.iername == geladen.iername) return element;
  }
  ersatz_ = geladen;
  return ersatz_;
}

void LueckenWerkzeuge::cmdNaechsteLuecke_Click() {
  ui::FlexGrid& grid = *panel_.MSFlexGrid13;
  const auto klick = [this, &grid] {
    // The click handling reads the cell under the pointer: the pointer is put on the row
    // found, as if the operator had clicked it.
    const QPoint mitte((grid.CellLeft() + grid.CellWidth() / 2) / 15,
                       (grid.CellTop() + grid.CellHeight() / 2) / 15);
    // The cell's centre, in twips divided by 15 to get pixels, is mapped into the viewport, where
    // the grid receives its mouse events. The move is sent before the click handler runs.
    const QPointF punkt = grid.viewport()->mapFrom(&grid, mitte);
    QMouseEvent bewegung(QEvent::MouseMove, punkt, grid.viewport()->mapToGlobal(punkt),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &bewegung);
    panel_.MSFlexGrid13_Click();
  };
  // NaechsteLuecke calls klick on the row it finds and returns false when no gap is left. The
  // test's second press shows kKeineLuecken this way.
  if (!NaechsteLuecke(grid, klick)) {
    ui::MsgBox(kKeineLuecken);
  }
}

void LueckenWerkzeuge::cmdAnalogAuffuellen_Click() {
  RohdatenAuswahl& auswahl = *panel_.Auswahl;
  if (!auswahl.Geladen()) {
    ui::MsgBox(kKeinZeitraumGeladen);
    return;
  }
  const int32_t datei = auswahl.DateiNr();
  // The input count is 0 when the file number lies outside the collector's HS_Datei. Example:
  // DateiNr -1, or DateiNr equal to the number of memory files.
  const int32_t anz = datei >= 0 && datei < static_cast<int32_t>(auswahl.Sammler().HS_Datei.size())
                          ? auswahl.Sammler().HS_Datei[datei].HS_AnzEing
                          : 0;
  Meldung(
      AnalogAuffuellen(*panel_.MSFlexGrid13, datei, anz, auswahl.VonZeile(), auswahl.BisZeile()));
}

void LueckenWerkzeuge::cmdLueckeFuellen_Click() {
  RohdatenAuswahl& auswahl = *panel_.Auswahl;
  if (!auswahl.Geladen()) {
    ui::MsgBox(kKeinZeitraumGeladen);
    return;
  }
  int32_t von = 0;
  int32_t bis = 0;
  // Both position boxes must convert through the grid. If either fails, kSpPlatzFehlt is shown and
  // nothing is read.
  if (!SpeicherPosition(*panel_.MSFlexGrid13, auswahl.Text7[0]->text().toStdString(), von) ||
      !SpeicherPosition(*panel_.MSFlexGrid13, auswahl.Text7[1]->text().toStdString(), bis)) {
    ui::MsgBox(kSpPlatzFehlt);
    return;
  }
  // Without a connected reader the click ends here silently.
  if (!LueckeLesen) return;
  // The read acts on the TolvListe element, or on its copy when the list no longer holds it.
  Meldung(LueckeLesen(auswahl.DateiNr(), Sammler(), von, bis));
}

void LueckenWerkzeuge::cmdNachtragen_Click() {
  if (!panel_.Auswahl->Geladen()) {
    ui::MsgBox(kKeinZeitraumGeladen);
    return;
  }
  TolvTyp& element = Sammler();
  // A non-empty text from the preparation stops the click before any readings are entered.
  const std::string meldung = NachtragenVorbereiten(*panel_.MSFlexGrid13, element);
  if (!meldung.empty()) {
    ui::MsgBox(meldung);
    return;
  }
  if (ZaehlerstaendeEintragen) ZaehlerstaendeEintragen(element);
}

}  // namespace orvo
