/*
 * Writes a whole file anew into a temporary file created exclusively beside the target. Only
 * Commit flushes it and renames it over the target; otherwise the destructor removes it.
 */
#include "orvomaster/counterfiles/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "orvomaster/counterfiles/file_seam.h"
#include "platform/fs/file_errors.h"
#include "platform/text/replacement_file.h"

namespace orvo {

namespace {

// Together with the process id, gives each temporary name in this process a new suffix.
std::atomic<unsigned> temp_counter{0};

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : target_(target) {
  for (int attempt = 0;; ++attempt) {
    std::string name = target + ".tmp" + std::to_string(::getpid()) + "_" +
                       std::to_string(temp_counter.fetch_add(1));
    const int fd = CurrentFileSeam().Open(name, O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      temp_ = name;
      // Set directly because RecordFile::Open never creates a file.
      file_.fd_ = fd;
      file_.path_ = name;
      return;
    }
    // EEXIST means the name is taken, so the next counter value is tried; any other error, or too
    // many attempts, raises with the target's path.
    if (errno != EEXIST || attempt > 100) platform::fs::RaiseFileError(errno, target);
  }
}

ReplacingFile::~ReplacingFile() {
  file_.Close();
  if (!temp_.empty()) CurrentFileSeam().Unlink(temp_);
}

void ReplacingFile::CopyFrom(const std::string& source) {
  RecordFile from;
  from.Open(source, false);
  const int64_t length = from.Length();
  const int64_t start = file_.Length();
  constexpr int64_t kChunk = 1 << 20;
  for (int64_t offset = 0; offset < length; offset += kChunk) {
    // A 2.5 MiB source is copied in pieces of 1 MiB, 1 MiB and 0.5 MiB.
    const size_t piece = static_cast<size_t>(std::min(kChunk, length - offset));
    file_.WriteAt(start + offset, from.ReadAt(offset, piece));
  }
}

void ReplacingFile::Commit() {
  file_.Flush();
  file_.Close();
  if (CurrentFileSeam().Rename(temp_, target_) != 0) platform::fs::RaiseFileError(errno, target_);
  // Cleared so the destructor leaves the renamed file alone; a failed rename raises first and
  // keeps the name for removal.
  temp_.clear();
  const int folder =
      CurrentFileSeam().Open(platform::text::NativeFolderOf(target_), O_RDONLY | O_DIRECTORY, 0);
  if (folder >= 0) {
    CurrentFileSeam().Sync(folder);
    CurrentFileSeam().Close(folder);
  }
}

}  // namespace orvo
