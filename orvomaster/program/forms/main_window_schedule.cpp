// The read schedule of the main window: the option buttons of Frame13 with their time fields,
// and their Click, which plans the next cyclic read.
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/read_schedule.h"

namespace orvo {

void frmZuvereDirere::LeseplanTastenAnlegen() {
  // Four rows below the fetch buttons: the plain choices on the left, the timed ones on the
  // right with their time fields beside them.
  constexpr int oben = 1860;
  constexpr int zeile = 270;
  struct Taste {
    int index;
    const char* text;
    int links;
    int breite;
    int zeile;
  };
  const Taste tasten[] = {
      {0, "manuell", 120, 1440, 0},      {1, "alle 15 Min", 120, 1440, 1},
      {5, "stündlich", 120, 1440, 2},    {3, "ständig", 120, 1440, 3},
      {2, "täglich um", 1620, 1560, 0},  {6, "Am Monats-Ersten um", 1620, 2400, 1},
      {4, "einmalig am", 1620, 1560, 2},
  };
  auto* gruppe = new QButtonGroup(Frame13);
  for (const Taste& t : tasten) {
    auto* knopf = new QRadioButton(QString::fromUtf8(t.text), Frame13);
    knopf->setObjectName(QString("Option1(%1)").arg(t.index));
    knopf->setGeometry(Px(t.links), Px(oben + t.zeile * zeile), Px(t.breite), Px(255));
    gruppe->addButton(knopf, t.index);
    Option1[t.index] = knopf;
    connect(knopf, &QRadioButton::clicked, this, [this, i = t.index] { Option1_Click(i); });
  }
  Option1[0]->setChecked(true);
  auto feld = [this](const char* name, int links, int breite, int reihe, const char* text,
                     const char* tipp) {
    auto* f = new QLineEdit(QString::fromUtf8(text), Frame13);
    f->setObjectName(name);
    f->setGeometry(Px(links), Px(oben + reihe * zeile), Px(breite), Px(255));
    f->setToolTip(QString::fromUtf8(tipp));
    return f;
  };
  const char* zeitTipp = "Die Änderung wird erst nach neuer Auswahl der Option wirksam";
  Text2[2] = feld("Text2(2)", 4050, 690, 0, "01:00", zeitTipp);
  Text2[1] = feld("Text2(1)", 4050, 690, 1, "01:00", zeitTipp);
  Text5[2] = feld("Text5(2)", 3210, 1530, 2, "", "Format z.B.: 22.12.07 13:00");
}

void frmZuvereDirere::Option1_Click(int /*index*/, bool timer2Einschalten) {
  // The buttons are looked at in this order; only the checked one counts.
  for (int i : {0, 1, 5, 2, 3, 4, 6}) {
    if (Option1[i] != nullptr && Option1[i]->isChecked()) {
      AutostartWahl = i;
      break;
    }
  }
  LeseplanFelder felder;
  felder.AutostartWahl = AutostartWahl;
  felder.StartTgUhrzeit = Text2[2]->text().toStdString();
  felder.StartMonUhrzeit = Text2[1]->text().toStdString();
  felder.EinmaligAm = Text5[2]->text().toStdString();
  const Leseplan plan = LeseplanBerechnen(felder);
  switch (plan.timer) {
    case Timer2Schaltung::kAus:
      Timer2.SetInterval(0);
      if (timer2Einschalten) Timer2.SetEnabled(false);
      break;
    case Timer2Schaltung::kAn:
      Timer2.SetInterval(1000);
      if (timer2Einschalten) Timer2.SetEnabled(true);
      break;
    case Timer2Schaltung::kUnveraendert:
      break;
  }
  TmNextStart = plan.TmNextStart;
  lbstatus->setText(QString::fromStdString(plan.lbstatus));
  if (TmNextStart > 0) StartInfoText = plan.lbstatus;
  LeseplanSpeichern(felder);
}

}  // namespace orvo
