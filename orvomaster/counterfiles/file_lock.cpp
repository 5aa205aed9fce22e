/*
 * Keeps the locked paths in one process-wide set, and a path in it counts as taken.
 */
#include "orvomaster/counterfiles/file_lock.h"

#include <set>

#include "orvomaster/foundation/state.h"

namespace orvo {

namespace {
std::set<std::string>& BusyFiles() {
  static std::set<std::string> busy;
  return busy;
}
}  // namespace

DateiSperre::DateiSperre(const std::string& path) : path_(path) {
  held_ = BusyFiles().insert(path).second;
  if (!held_) LetzterFehler = "Datei wird gerade bearbeitet: " + path;
}

DateiSperre::~DateiSperre() {
  // Only the holder removes the path, so a refused lock leaves it taken.
  if (held_) BusyFiles().erase(path_);
}

}  // namespace orvo
