#include "orvomaster/rawtools/forms/raw_viewer_tools.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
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
#include "platform/ui/flex_grid.h"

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
  // Two rows of their own below the panel's tool rows; the raw grid and the right-hand column
  // move down by those two rows.
  Reihe(120, 1680,
        {anzeige->cmdLoeschenVonBisZeile, anzeige->cmdFlex13Zw, luecken->cmdNaechsteLuecke,
         luecken->cmdAnalogAuffuellen, luecken->cmdLueckeFuellen, luecken->cmdNachtragen,
         korrektur->cmdAlleMBusSpalteZuHoheWerte});
  Reihe(120, 2100,
        {pruefung->cmdMBusDatenPruefen, pruefung->cmdSpaltenAufZuKleinPruefen,
         pruefung->cmdNullWerteInterpollieren, korrektur->cmdRohdatenMultiplizieren});
  const QRect mal = korrektur->cmdRohdatenMultiplizieren->geometry();
  korrektur->Text8_4->setGeometry(mal.right() + 4, mal.top(), Px(700), mal.height());
  const int tiefer = Px(840);
  for (QWidget* c : std::initializer_list<QWidget*>{panel.MSFlexGrid13, panel.MSFlexGrid17}) {
    c->setGeometry(c->x(), c->y() + tiefer, c->width(), c->height() - tiefer);
  }
  for (QWidget* c : std::initializer_list<QWidget*>{panel.Text25, panel.cmdSQlAusfuehren}) {
    c->move(c->x(), c->y() + tiefer);
  }
}

}  // namespace orvo
