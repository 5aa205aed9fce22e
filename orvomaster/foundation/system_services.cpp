#include "orvomaster/foundation/system_services.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/ui/message_box.h"

extern char** environ;

namespace orvo {
namespace {

// ShellExecute's "file not found", which the program showed for a missing file.
constexpr int kFileNotFound = 2;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string GetComputername() {
  for (const char* name : {"ComputerName", "COMPUTERNAME"}) {
    const std::string value = Environment(name);
    if (!value.empty()) return value;
  }
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return "";
  return host;
}

bool DateiMitProgrammOeffnen(const std::string& datei, QWidget* /*form*/, int16_t /*mitAuswahl*/,
                             int32_t /*fensterModus*/) {
  const std::string path = platform::fs::ResolvePath(datei);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    platform::ui::MsgBox("Fehler " + std::to_string(kFileNotFound) + " Datei : " + datei);
    return false;
  }
  // The path is one argument of its own, no shell reads it; made absolute, it can't be taken
  // for an option ("-x") or a URL ("http:x").
  char program[] = "xdg-open";
  std::error_code ec;
  std::string argument = std::filesystem::absolute(path, ec).string();
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (error == ENOENT) {
    LetzterFehler = "Datei kann nicht geöffnet werden, xdg-open fehlt : " + datei;
    return false;
  }
  if (error != 0) {
    LetzterFehler = "Fehler " + std::to_string(error) + " Datei : " + datei;
    platform::ui::MsgBox(LetzterFehler);
    return false;
  }
  // The program opened may run for long; its exit is collected aside so that it leaves no
  // zombie behind.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace orvo
