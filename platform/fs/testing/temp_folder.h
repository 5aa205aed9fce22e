#pragma once

#include <string>

namespace platform::fs {

// For tests: a fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. With `enter` it is also the current directory meanwhile (the
// program's start folder), and the previous one is restored at the end.
class TempFolder {
 public:
  explicit TempFolder(bool enter = false);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a trailing "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes `bytes` to a file below the folder (no conversion), creating its folders.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  // The bytes of a file below the folder; "" when it is missing.
  std::string ReadFile(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_directory_;
};

}  // namespace platform::fs
