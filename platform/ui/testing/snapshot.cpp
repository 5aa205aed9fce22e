/*
 * Picks the snapshot folder from ORVO_SNAPSHOT_DIR, or AppPath()/snapshots when that setting is
 * unset or empty, creates it, and saves the widget's grab there as a PNG. It returns the path, or
 * an empty text when either step fails.
 */
#include "platform/ui/testing/snapshot.h"

#include "platform/fs/file_system.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::ui::testing {

std::string SaveSnapshot(QWidget& widget, const std::string& name) {
  const char* setting = std::getenv("ORVO_SNAPSHOT_DIR");
  const std::filesystem::path folder =
      setting != nullptr && *setting != '\0' ? std::filesystem::path(setting)
                                             : std::filesystem::path(platform::fs::AppPath()) /
                                                   "snapshots";
  std::error_code error;
  // With an error_code, a failure is reported here instead of being thrown; a folder that already
  // exists is not an error.
  std::filesystem::create_directories(folder, error);
  if (error) return "";
  const std::string path = (folder / (name + ".png")).string();
  return widget.grab().save(QString::fromStdString(path), "PNG") ? path : "";
}

}  // namespace platform::ui::testing
