#pragma once

#include <string>
#include <string_view>

// A file that is written under a temporary name beside its target and takes the target's
// place only when every byte is on disk, so a failed write leaves the old file as it was.
namespace orvo {

// Use: construct, Write any number of times, Commit once. A ReplacementFile destroyed without
// a successful Commit removes its temporary file. Errors raise platform::vb::VbError with the
// run time's file error numbers (their texts name no path).
class ReplacementFile {
 public:
  // `target` is a stored path. With `keepOld` the target's present contents are copied to the
  // new file first, so writing appends to them; a missing target starts empty.
  ReplacementFile(std::string_view target, bool keepOld);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Appends UTF-8 text, written in Windows-1252.
  void Write(std::string_view text);
  // Flushes the new file to disk and renames it over the target.
  void Commit();

 private:
  std::string target_;  // native path
  std::string temp_;    // native path of the new file, "" once renamed
  int fd_ = -1;
};

}  // namespace orvo
