#pragma once

#include <cstdint>
#include <string>

class QWidget;

// Services of the system around the program: the computer's name, and opening a file with
// the program the desktop associates with it.
namespace orvo {

// The computer's name: the environment variable "ComputerName" (or "COMPUTERNAME") when set,
// else the host name.
std::string GetComputername();

// Opens `datei` with its associated program through xdg-open, started without a shell and not
// waited for; True when it was started. A missing file shows "Fehler 2 Datei : " & datei and
// gives False; without xdg-open LetzterFehler says so and the result is False; another
// failure to start shows "Fehler " & the system error & " Datei : " & datei. The desktop
// offers its own choice of program, so `form`, `mitAuswahl` and `fensterModus` change nothing.
bool DateiMitProgrammOeffnen(const std::string& datei, QWidget* form, int16_t mitAuswahl,
                             int32_t fensterModus);

}  // namespace orvo
