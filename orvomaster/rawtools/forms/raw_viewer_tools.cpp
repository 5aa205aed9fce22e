#include "orvomaster/rawtools/forms/raw_viewer_tools.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <initializer_list>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/rawtools/forms/gap_tools_panel.h"
#include "orvomaster/rawtools/forms/plausibility_checks_panel.h"
#include "orvomaster/rawtools/forms/raw_corrections_panel.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_viewer_impulses.h"
#include "orvomaster/rawtools/forms/raw_viewer_panel.h"

namespace orvo {

namespace {

// Places `controls` left to right from `links` (twips) at `oben`, each as wide as its caption
// needs, 4 pixels apart.
void Reihe(int links, int oben, std::initializer_list<QWidget*> controls) {
  int x = Px(links);
  for (QWidget* c : controls) {
    const int breite = std::max(c->sizeHint().width(), Px(600));
    c->setGeometry(x, Px(oben), breite, Px(375));
    x += breite + 4;
  }
}

}  // namespace

RohdatenWerkzeuge::RohdatenWerkzeuge(Frame10& panel, QWidget& hauptflaeche) : QObject(&panel) {
  frame16 = new Frame16(&hauptflaeche);
  anzeige = new RohdatenBetrachter(panel, *frame16);
  luecken = new LueckenWerkzeuge(panel);
  pruefung = new PruefWerkzeuge(panel);
  korrektur = new KorrekturWerkzeuge(panel);
  // Beside "Zurück" and the RB6 button, above the raw grid.
  Reihe(1380, 840,
        {anzeige->cmdLoeschenVonBisZeile, anzeige->cmdFlex13Zw, luecken->cmdNaechsteLuecke,
         luecken->cmdAnalogAuffuellen, luecken->cmdLueckeFuellen, luecken->cmdNachtragen,
         korrektur->cmdAlleMBusSpalteZuHoheWerte});
  Reihe(2535, 1260,
        {pruefung->cmdMBusDatenPruefen, pruefung->cmdSpaltenAufZuKleinPruefen,
         pruefung->cmdNullWerteInterpollieren, korrektur->cmdRohdatenMultiplizieren});
  const QRect mal = korrektur->cmdRohdatenMultiplizieren->geometry();
  korrektur->Text8_4->setGeometry(mal.right() + 4, mal.top(), Px(700), mal.height());
}

}  // namespace orvo
