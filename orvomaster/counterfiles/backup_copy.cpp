/*
 * Names and writes whole-file backups of counter data files through ReplacingFile.
 */
#include "orvomaster/counterfiles/backup_copy.h"

#include "orvomaster/counterfiles/replacing_file.h"
#include "platform/fs/path_map.h"

namespace orvo {

std::string Rb6SicherungsName(const std::string& nativ, const std::string& endung) {
  constexpr std::string_view kEndung = ".orvo";
  if (nativ.size() >= kEndung.size() &&
      platform::fs::NamesEqualIgnoringCase(nativ.substr(nativ.size() - kEndung.size()), kEndung)) {
    // Example: "Z1.ORVO" with endung ".sik" gives "Z1.sik", while "Z1.dat" gives "Z1.dat.sik".
    return nativ.substr(0, nativ.size() - kEndung.size()) + endung;
  }
  return nativ + endung;
}

void DateiSichern(const std::string& nativ, const std::string& sicherung) {
  ReplacingFile kopie(sicherung);
  kopie.CopyFrom(nativ);
  // Only Commit puts the finished copy under the backup's name.
  kopie.Commit();
}

}  // namespace orvo
