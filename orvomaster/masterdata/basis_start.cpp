/*
 * Runs the start-up step that fills the shared globals later steps read: the current folder,
 * Mandant and ini paths, the DAO basis handle, the computer's currency symbol and company 1's
 * data.
 */
#include "orvomaster/masterdata/basis_start.h"

#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/company_data.h"
#include "platform/ui/message_box.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

std::string RechnerWaehrungLesen() {
  std::string symbol = GetIniWert("intl", "sCurrency", "win.ini");
  // CurrencyText(1) gives a text such as "1,00 €". Mid from position 6 drops the five characters
  // "1,00 " and leaves "€".
  if (symbol.empty()) symbol = platform::vb::Mid(platform::vb::CurrencyText(1), 6);
  return symbol;
}

void OeffneBasisMDBStart(const std::string& fileName) {
  AktVerzeichnis = GetAktuellesVerzeichnis();
  KommandozeileAuswerten(MandantNr);
  IniPfadeLesen(".\\orvo.ini", MandantNr, DBPath, DatenPath);
  // Reset first so that a failed open leaves 0; after a successful open the test sees -1.
  BasisOffen = 0;
  if (!OeffneBasisMDB(daoBasis, DBPath, fileName, BasisOffen)) {
    // After the message the start continues, so the currency and the company data are still
    // loaded.
    platform::ui::MsgBox("Fehler beim öffnen der Datenbank : " + DBPath + fileName,
                         platform::ui::vbOKOnly, "Orvo Kostenstellen");
  }
  RechnerWaehrung = RechnerWaehrungLesen();
  FirmenDatenLaden(1);
}

}  // namespace orvo
