#pragma once

#include <string>
#include <string_view>

// The installation's INI file (".\Orvo.INI" in the start folder) and the folders of a run
// read from it: DBPath, DatenPath, ProgDir and the AdminLog switch.
namespace orvo {

// The value of `key` in `section` of `iniFile`, without the blanks around it and at most 254
// characters; "" when the file, the section or the key is missing.
std::string GetIniWert(std::string_view section, std::string_view key, std::string_view iniFile);

// Reads the folders of the Mandant `mandant`: `dbPath` from key "DBPATH" & mandant of section
// "Orvo" with its first "$MANDANT$" replaced by the Mandant (".\DB" & mandant when the key is
// empty), `datenPath` from key "DatenPath" of the section named by the Mandant (".\" when
// empty; a value read is logged), both ending in "\"; ProgDir from key "OrvoProgDir" &
// mandant of section "Orvo". Sets BasisDBName to "basis.mdb", and LogSchalter[0] from the
// word "AdminLog" (any case) on the command line, logging the folders of the run when on.
void IniPfadeLesen(std::string_view iniFile, const std::string& mandant, std::string& dbPath,
                   std::string& datenPath);

}  // namespace orvo
