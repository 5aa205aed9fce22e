/*
 * Holds which controls each view shows or hides, and applies one view by looking each name up
 * below the window. A row left as designed is skipped, so switching views never changes that
 * control. A shown or hidden setting is applied to the found object if it is a QWidget or a
 * QAction.
 */
#include "orvomaster/program/forms/window_views.h"

#include <QtGui/QAction>
#include <QtWidgets/QWidget>

namespace orvo {

namespace {

// Short aliases keep each table row on one line: as designed, shown, hidden.
constexpr Sicht E = Sicht::kWieEntworfen;
constexpr Sicht S = Sicht::kSichtbar;
constexpr Sicht V = Sicht::kVerborgen;

void Zeigen(QObject& ziel, bool sichtbar) {
  // An object found by name that is neither a widget nor an action is left unchanged.
  if (auto* widget = qobject_cast<QWidget*>(&ziel)) widget->setVisible(sichtbar);
  if (auto* action = qobject_cast<QAction*>(&ziel)) action->setVisible(sichtbar);
}

}  // namespace

const std::array<AnsichtZeile, 23>& AnsichtTabelle() {
  // As a function-local static, the table is built once, on the first call.
  static const std::array<AnsichtZeile, 23> tabelle = {{
      {"cmdTimer1Stop", S, V},
      {"cmdTimer2Stop", S, V},
      {"cmdMailEinstellungen", S, E},
      {"mnuMaileinstellungen", S, V},
      {"cmdDatenVomTolv", S, V},
      {"cmdZaehlerListeTolv", S, V},
      {"mnuImport", S, V},
      {"mnuTblZStaende", S, V},
      {"mnuRohdatenPruefen", S, V},
      {"mnuVBZListeBerechnen", S, V},
      {"cmdUhrzeitSommerAufWinterAendern", S, V},
      {"Command4", S, V},
      {"cmdAufKleberDrucken", S, V},
      {"cmdTmMinMaxLoeschen", S, V},
      {"cmdDatenSammlerLoeschenVorDatum", S, V},
      {"Frame25", S, V},
      {"Frame5", S, V},
      {"Chk_MESZ", S, V},
      {"Command2", V, E},
      {"cmdLogEinAus", E, S},
      {"cmdSlaveInfoEinAus", E, V},
      {"cmdRB6DateienerzeugenAlle", E, V},
      {"cmdTolvConnect", E, V},
  }};
  return tabelle;
}

void AnsichtAnwenden(QObject& fenster, bool entwickler) {
  for (const AnsichtZeile& zeile : AnsichtTabelle()) {
    const Sicht sicht = entwickler ? zeile.entwickler : zeile.normal;
    if (sicht == Sicht::kWieEntworfen) continue;
    // findChild searches recursively by default, so controls inside frames are found; if two
    // objects share a name, only the one returned is changed.
    QObject* ziel = fenster.findChild<QObject*>(zeile.name);
    if (ziel != nullptr) Zeigen(*ziel, sicht == Sicht::kSichtbar);
  }
}

}  // namespace orvo
