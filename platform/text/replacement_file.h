#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::text {

// True when the process may change the existing file at `path` (a path of this machine); a
// missing file gives true (whether it can be created is its folder's business). A file may
// be changed when access(W_OK) allows it and its mode grants writing to someone. The second
// part makes a read-only file (mode 0444, Windows' read-only attribute) refused also for root,
// whom access() lets write everything, just as the kernel lets root execute only a file with
// some execute bit. False sets errno.
bool MayWriteFile(const std::string& path);

// The folder of a file at `path` (a path of this machine): "." for a bare name, "/" for a
// file in the root.
std::string NativeFolderOf(const std::string& path);

// A file that is written under a unique temporary name beside its target and takes the
// target's place only when every byte is on disk, so a failed or interrupted write leaves the
// old file as it was, and a power cut leaves the old file or the new one.
//
// Use: Open, then Write or CopyFrom any number of times, then Commit once. Every member
// returns false (errno set) when the system refuses. A ReplacementFile that goes without a
// successful Commit removes its temporary file. The temporary file is created exclusively
// (never through a link planted at its name) and gets the owner (where the process may set
// it) and the mode of the file it replaces; a new file gets mode 0644.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Starts the new file for `path`, a path of this machine; a link there is written through
  // to the file it names. With `keep_old` the target's present bytes are copied first, so
  // writing appends to them; a missing target starts empty. Fails with EACCES when the
  // target exists and MayWriteFile refuses it.
  bool Open(const std::string& path, bool keep_old = false);

  // Appends UTF-8 text, written in Windows-1252.
  bool Write(std::string_view text);
  // Appends the bytes of the file at `path` as they are.
  bool CopyFrom(const std::string& path);
  // Gives the new file `mode` instead of the mode of the file it replaces.
  bool SetMode(mode_t mode);

  // Flushes the new file to disk, renames it over the target and flushes the folder, so the
  // rename itself survives a power cut.
  bool Commit();

  // The file that Commit replaces (links followed).
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  std::string temp_;  // "" when there is no temporary file (not opened, or renamed)
  int fd_ = -1;
};

}  // namespace platform::text
