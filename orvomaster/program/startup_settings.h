#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/program/startup_steps.h"

// The run settings of an installation, section "ADOMaster" & Mandant of ".\Orvo.INI", copied
// into the main window's controls at start. From then on the controls are the working copy:
// setting a control that changes its value runs its handler as an operator's change would,
// which writes the value back to its key. Each key is applied under its own guard, so a value
// that no control takes (an Autostart of 9) fails its key alone.
namespace orvo {

class frmZuvereDirere;

// What the start-up keeps of the settings besides the controls, and the read schedule's way to
// take its stored choice and start times (the schedule computes the next start and the
// interval but leaves Timer2 off).
struct LaufEinstellungen {
  int32_t LetzterMailTag = 0;  // LastSendMailTag: day number of the last master mail
  std::function<void(const std::string& text)> StartTgUhrzeitSetzen;   // Text2(2)
  std::function<void(const std::string& text)> StartMonUhrzeitSetzen;  // Text2(1)
  std::function<void(int32_t wahl)> AutostartAnwenden;                 // Option1(wahl)
};

// Reads the keys in their order into the controls of `fenster` (the run switches, Text3,
// Text4(2), chkImportZStand of the readings panel, the export, mail and FTP panel Frame7) and
// into `werte`; sets UhrzeitMESZ from chkMESZ and shows the mail button and menu where
// MitEMailVersand (or Mandant 9500) asks for them.
void LaufEinstellungenLaden(frmZuvereDirere& fenster, StartSchritte& schritte,
                            LaufEinstellungen& werte);

}  // namespace orvo
