// The run switches of the frame "Daten holen" and the two timer buttons of the main window.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include "orvomaster/devices/state.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/run_switches.h"

namespace orvo {

namespace {

int32_t Wert(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// Switches a timer on or off by its button; on again with `intervall` when that is above 0.
void TimerUmschalten(VbTimer& timer, QPushButton* taste, int32_t intervall) {
  if (timer.Enabled()) {
    timer.SetEnabled(false);
    taste->setText("Start");
  } else {
    timer.SetEnabled(true);
    if (intervall > 0) timer.SetInterval(intervall);
    taste->setText("Stop");
  }
}

}  // namespace

void frmZuvereDirere::Chk_MESZ_Click() {
  const int32_t wert = Wert(Chk_MESZ);
  UhrzeitMESZ = wert == 0 ? -1 : 0;
  LaufSchalterSpeichern(LaufSchalterListe()[0], wert);
}

void frmZuvereDirere::Chk_Uhrzeitsetzen_Click() {
  MitUhrzeitSetzen = Wert(Chk_Uhrzeitsetzen);
  LaufSchalterSpeichern(LaufSchalterListe()[1], MitUhrzeitSetzen);
}

void frmZuvereDirere::chkOnline_Click() {
  LaufSchalterSpeichern(LaufSchalterListe()[2], Wert(chkOnline));
}

void frmZuvereDirere::chkQuelm_MBusLesen_Click() {
  TmNextMBus = 0;
  LaufSchalterSpeichern(LaufSchalterListe()[3], Wert(chkQuelm_MBusLesen));
}

void frmZuvereDirere::cmdTimer1Stop_Click() { TimerUmschalten(Timer1, cmdTimer1Stop, 0); }

void frmZuvereDirere::cmdTimer2Stop_Click() { TimerUmschalten(Timer2, cmdTimer2Stop, 1000); }

}  // namespace orvo
