#pragma once

#include <string>

// The start-up's opening of the basis database through DAO, right before its schema update:
// the Mandant and the folders once more, the DAO handle, the computer's currency symbol and
// the company data.
namespace orvo {

// In this order: AktVerzeichnis from the current folder; the Mandant from the command line;
// DBPath and DatenPath from ".\orvo.ini"; DBPath & fileName opened into daoBasis
// (OeffneBasisMDB, with BasisOffen set to 0 first); when that fails the message
// "Fehler beim öffnen der Datenbank : " & DBPath & fileName (title "Orvo Kostenstellen"),
// and the start goes on; RechnerWaehrung read again (RechnerWaehrungLesen); the company
// data of number 1 (FirmenDatenLaden). A missing basis file is never created.
void OeffneBasisMDBStart(const std::string& fileName);

// The currency symbol of this computer: key "sCurrency" of section "intl" in win.ini (a file
// of the folder that stands for the Windows folder, platform/ini), else the symbol of the
// regional settings' currency format (what follows "1,00 ").
std::string RechnerWaehrungLesen();

}  // namespace orvo
