#include "platform/ini/ini_path.h"

#include <cstdlib>

#include "platform/fs/path_map.h"

namespace platform::ini {
namespace {

std::string& WindowsFolderSetting() {
  static std::string folder;
  return folder;
}

// True when the name carries a folder or a drive, so Windows took it as a path.
bool HasFolder(std::string_view file) {
  return file.find_first_of("\\/") != std::string_view::npos ||
         (file.size() >= 2 && file[1] == ':');
}

}  // namespace

void SetWindowsFolder(std::string folder) { WindowsFolderSetting() = std::move(folder); }

std::optional<std::string> ProfileFilePath(std::string_view file) {
  if (file.empty()) return std::nullopt;
  if (HasFolder(file)) return fs::ResolvePath(file);

  std::string folder = WindowsFolderSetting();
  if (folder.empty()) {
    const char* env = std::getenv("ORVO_WINDOWS_DIR");
    if (env != nullptr) folder = env;
  }
  if (folder.empty()) return std::nullopt;
  if (folder.back() != '/') folder += '/';
  return fs::ResolvePath(folder + std::string(file));
}

}  // namespace platform::ini
