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
  // Two columns below the fetch buttons; the frame grows by the four rows they take.
  const int oben = Frame13->height() * 15;
  Frame13->resize(Frame13->width(), Frame13->height() + Px(1200));
  struct Taste {
    int index;
    const char* text;
    int spalte;
    int zeile;
  };
  const Taste tasten[] = {
      {0, "manuell", 0, 0},     {1, "alle 15 Min", 0, 1}, {5, "stündlich", 0, 2},
      {3, "ständig", 0, 3},     {2, "täglich um", 1, 0},  {6, "Am Monats-Ersten um", 1, 1},
      {4, "einmalig am", 1, 2},
  };
  auto* gruppe = new QButtonGroup(Frame13);
  for (const Taste& t : tasten) {
    auto* knopf = new QRadioButton(QString::fromUtf8(t.text), Frame13);
    knopf->setObjectName(QString("Option1(%1)").arg(t.index));
    knopf->setGeometry(Px(120 + t.spalte * 2280), Px(oben + t.zeile * 285), Px(1500), Px(255));
    gruppe->addButton(knopf, t.index);
    Option1[t.index] = knopf;
    connect(knopf, &QRadioButton::clicked, this, [this, i = t.index] { Option1_Click(i); });
  }
  Option1[0]->setChecked(true);
  auto feld = [this, oben](const char* name, int zeile, const char* text, const char* tipp) {
    auto* f = new QLineEdit(QString::fromUtf8(text), Frame13);
    f->setObjectName(name);
    f->setGeometry(Px(3900), Px(oben + zeile * 285), Px(840), Px(255));
    f->setToolTip(QString::fromUtf8(tipp));
    return f;
  };
  const char* zeitTipp = "Die Änderung wird erst nach neuer Auswahl der Option wirksam";
  Text2[2] = feld("Text2(2)", 0, "01:00", zeitTipp);
  Text2[1] = feld("Text2(1)", 1, "01:00", zeitTipp);
  Text5[2] = feld("Text5(2)", 2, "", "Format z.B.: 22.12.07 13:00");
  Text5[2]->setGeometry(Px(3420), Px(oben + 2 * 285), Px(1320), Px(255));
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
