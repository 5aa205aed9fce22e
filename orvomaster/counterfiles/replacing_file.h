#pragma once

#include <string>

#include "orvomaster/counterfiles/record_file.h"

// A whole counter data file written anew: the bytes go to a temporary file in the target's
// folder, which is flushed and renamed over the target only when complete, so that a crash
// leaves either the old file or the new one, never a part (the old file is never removed
// first). Without Commit the temporary file is removed again. Failures raise VbError, as
// RecordFile does.
namespace orvo {

class ReplacingFile {
 public:
  // Creates the temporary file beside `target` (a path of this machine).
  explicit ReplacingFile(const std::string& target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The new file, open for writing; starts empty.
  RecordFile& file() { return file_; }
  // Appends every byte of the file at `source` to the new file.
  void CopyFrom(const std::string& source);
  // Flushes the new file, renames it over the target and flushes the folder.
  void Commit();

 private:
  std::string target_;
  std::string temp_;  // "" once renamed
  RecordFile file_;
};

}  // namespace orvo
