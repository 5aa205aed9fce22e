#pragma once

#include <string>

// The backups of counter data files: whole copies beside the file, written under a temporary
// name and renamed into place once complete, so a backup that exists is always whole. An
// older backup of the same name is replaced.
namespace orvo {

// `nativ` with its ".orvo" ending (any letter case) replaced by `endung`; other names get
// `endung` appended.
std::string Rb6SicherungsName(const std::string& nativ, const std::string& endung);

// Copies the file at `nativ` to `sicherung` (paths of this machine). Raises VbError.
void DateiSichern(const std::string& nativ, const std::string& sicherung);

}  // namespace orvo
