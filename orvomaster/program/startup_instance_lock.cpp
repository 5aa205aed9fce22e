#include "orvomaster/program/startup_instance_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"

namespace orvo {

namespace {

// The descriptor of the held lock, -1 when none.
int& SperrDeskriptor() {
  static int deskriptor = -1;
  return deskriptor;
}

// A lock of the whole file through the open file description; false when another holds it.
bool Sperren(int deskriptor, short art) {
  struct flock sperre;
  std::memset(&sperre, 0, sizeof(sperre));
  sperre.l_type = art;
  sperre.l_whence = SEEK_SET;
  return fcntl(deskriptor, F_OFD_SETLK, &sperre) == 0;
}

}  // namespace

std::string InstanzSperrDatei(const std::string& dbPath, const std::string& mandant) {
  if (dbPath.empty()) return "";
  return platform::fs::ResolvePath(dbPath + "OrvoMaster" + mandant + ".lock");
}

InstanzPruefung InstanzSperreNehmen(const std::string& dbPath, const std::string& mandant,
                                    bool pruefen) {
  InstanzSperreFreigeben();
  const std::string datei = InstanzSperrDatei(dbPath, mandant);
  if (datei.empty()) {
    LetzterFehler = "Kein DBPath für die Sperre gegen einen zweiten Start";
    return InstanzPruefung::kOhneSperre;
  }
  const int deskriptor = open(datei.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (deskriptor < 0) {
    LetzterFehler = "Sperrdatei " + datei + " kann nicht geöffnet werden: " + std::strerror(errno);
    return InstanzPruefung::kOhneSperre;
  }
  if (pruefen && !Sperren(deskriptor, F_WRLCK)) {
    close(deskriptor);
    return InstanzPruefung::kBelegt;
  }
  if (!Sperren(deskriptor, F_RDLCK)) {
    // Without the test another instance's exclusive test may hold the file for a moment; this
    // start runs on regardless, as MULTISTART asks, without a lock of its own.
    close(deskriptor);
    LetzterFehler = "Sperrdatei " + datei + " ist belegt";
    return InstanzPruefung::kOhneSperre;
  }
  SperrDeskriptor() = deskriptor;
  return InstanzPruefung::kFrei;
}

void InstanzSperreFreigeben() {
  if (SperrDeskriptor() >= 0) close(SperrDeskriptor());
  SperrDeskriptor() = -1;
}

}  // namespace orvo
