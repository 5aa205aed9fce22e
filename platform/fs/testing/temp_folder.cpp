/*
 * Creates a uniquely named folder under the system temporary folder for a test, optionally makes
 * it the current directory, and removes it on destruction. WriteFile and ReadFile address files
 * relative to it.
 */
#include "platform/fs/testing/temp_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform::fs {

namespace stdfs = std::filesystem;

TempFolder::TempFolder(bool enter) {
  std::string pattern = (stdfs::temp_directory_path() / "orvo_test_XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern buffer becomes the folder's
  // name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (enter) {
    previous_directory_ = stdfs::current_path().string();
    stdfs::current_path(path_);
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The previous directory is restored before removal. Errors go into an error_code, so the
  // destructor does not throw.
  if (!previous_directory_.empty()) stdfs::current_path(previous_directory_, ignored);
  stdfs::remove_all(path_, ignored);
}

void TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  const stdfs::path file = stdfs::path(path_) / name;
  stdfs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string TempFolder::ReadFile(const std::string& name) const {
  std::ifstream in(stdfs::path(path_) / name, std::ios::binary);
  // A missing file leaves the stream failed, so the range is empty and "" is returned.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace platform::fs
