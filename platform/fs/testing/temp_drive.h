#pragma once

#include <filesystem>

#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_folder.h"

namespace platform::fs {

// For tests: drive `letter` of the stored paths ("D:\Daten\…") mapped to a fresh temporary
// folder that holds an empty "Daten" folder. The mapping is cleared and the folder removed
// when the object goes.
class TempDrive {
 public:
  explicit TempDrive(char letter = 'D') {
    std::filesystem::create_directories(path() / "Daten");
    SetDriveFolder(letter, folder_.path());
  }
  ~TempDrive() { ClearDriveFolders(); }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // The folder the drive stands for.
  std::filesystem::path path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return path() / name; }

 private:
  TempFolder folder_;
};

}  // namespace platform::fs
