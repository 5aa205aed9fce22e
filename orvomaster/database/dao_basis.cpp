#include "orvomaster/database/dao_basis.h"

#include <sys/stat.h>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_engine.h"
#include "platform/fs/path_map.h"
#include "platform/ui/beep.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace dao = platform::db::dao;
namespace vb = platform::vb;

// DAO's number for a file that is no database.
constexpr int32_t kUnrecognizedFormat = 3343;

// Opens the file shared. A file of 0 bytes is no database: the engine would take it for an
// empty one and the update would build a half basis into it, so it fails like a damaged file.
dao::Database OpenShared(const std::string& path) {
  struct stat info;
  const std::string file = platform::fs::ResolvePath(path);
  if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
    vb::Raise(kUnrecognizedFormat,
              "Unerkanntes Datenbankformat '" + path + "': die Datei ist leer (0 Byte)");
  }
  return dao::DBEngine().OpenDatabase(path, /*exclusive=*/false, /*read_only=*/false);
}

bool Fehlersuche() { return vb::InStr(vb::UCase(Kommandozeile), "FEHLERSUCHE") > 0; }

}  // namespace

bool OeffneBasisMDB(dao::Database& database, const std::string& folder, const std::string& fileName,
                    int16_t& isOpen) {
  if (isOpen == -1) return true;
  std::string path = folder + fileName;
  try {
    database = OpenShared(path);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    auto* error = dynamic_cast<const vb::VbError*>(&e);
    if (error == nullptr ||
        (error->Number() != 3420 && error->Number() != vb::kErrObjectVariableNotSet)) {
      LogSchreiben("Fehler bei OeffneBasisMDB V3: " + std::string("  ") + LetzterFehler + "\r" +
                   "Programm wird beendet");
      isOpen = 0;
      return false;
    }
    database = OpenShared(path);  // the second try's error is the caller's
  }
  isOpen = -1;
  return true;
}

bool V2OpenDatenbank(dao::Database& database, const std::string& folder,
                     const std::string& fileName) {
  if (BasisOffen == -1) {
    if (Fehlersuche()) LogSchreiben("V2OpenDatenbank : DB bereits geöffnet");
    return true;
  }
  try {
    database = OpenShared(folder + fileName);
    BasisOffen = -1;
    if (Fehlersuche()) LogSchreiben("V2OpenDatenbank : DB geöffnet " + folder + fileName);
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler bei OeffneBasisMDB V2: " + std::string(" Programm wird beendet  ") +
                 LetzterFehler);
    BasisOffen = 0;
    return false;
  }
}

int32_t CloseDatenbankBasis(dao::Database& database) {
  try {
    if (BasisOffen != 0) {
      database.Close();
      database = dao::Database();
      BasisOffen = 0;
    }
    return 0;
  } catch (const std::exception& e) {
    auto* error = dynamic_cast<const vb::VbError*>(&e);
    LetzterFehler = e.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in CloseDatenbankBasis : " + LetzterFehler);
    return error != nullptr ? error->Number() : vb::kErrInvalidCall;
  }
}

}  // namespace orvo
