/*
 * Keeps the fixed table of the four run switches and writes one switch's value into the INI file,
 * under "ADOMaster" plus MandantSuffix.
 */
#include "orvomaster/program/forms/run_switches.h"

#include <string>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"

namespace orvo {

const std::array<LaufSchalter, 4>& LaufSchalterListe() {
  // A function-local static, built on the first call. Every later call returns the same array.
  static const std::array<LaufSchalter, 4> liste = {{
      {"Chk_MESZ", "MESZ", "chkMESZ", true},
      {"Chk_Uhrzeitsetzen", "Uhrzeit setzen", "Settime", false},
      {"chkOnline", "Online", "OnlineGMlesen", false},
      {"chkQuelm_MBusLesen", "Mbus alle 15 min lesen.", "MBusQuelmLesen", false},
  }};
  return liste;
}

void LaufSchalterSpeichern(const LaufSchalter& schalter, int32_t wert) {
  // Only Chk_MESZ has mitBlank set. For it, 1 is written as " 1", while the others write "1". A
  // negative value such as -1 never gets the blank.
  const std::string text = (schalter.mitBlank && wert >= 0 ? " " : "") + std::to_string(wert);
  platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, schalter.key, text,
                                           kOrvoIni);
}

}  // namespace orvo
