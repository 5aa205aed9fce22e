/*
 * Gives fixed-length record access to an existing file through the current file seam and turns
 * each failed call into a raised file error that names the file. Open stores the path and the
 * descriptor that every later call uses. Reads and writes loop over positioned calls until the
 * whole span is done, and record n maps to byte (n - 1) times the record length.
 */
#include "orvomaster/counterfiles/record_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "orvomaster/counterfiles/file_seam.h"
#include "platform/fs/file_errors.h"

namespace orvo {

RecordFile::~RecordFile() { Close(); }

void RecordFile::Open(const std::string& path, bool writable) {
  Close();
  // Stored before opening, so that a failed open raises an error naming this path.
  path_ = path;
  const int fd = CurrentFileSeam().Open(path, writable ? O_RDWR : O_RDONLY, 0);
  if (fd < 0) Raise(errno);
  fd_ = fd;
}

void RecordFile::Close() {
  if (fd_ < 0) return;
  CurrentFileSeam().Close(fd_);
  fd_ = -1;
}

void RecordFile::Raise(int err) const { platform::fs::RaiseFileError(err, path_); }

int64_t RecordFile::Length() const {
  const int64_t size = CurrentFileSeam().Size(fd_);
  if (size < 0) Raise(errno);
  return size;
}

std::string RecordFile::ReadAt(int64_t offset, size_t length) const {
  std::string bytes(length, '\0');
  size_t done = 0;
  while (done < length) {
    // A positioned read may return fewer bytes than asked for, so the loop asks again for the rest
    // and retries after a signal interruption.
    const ssize_t got = CurrentFileSeam().PRead(fd_, bytes.data() + done, length - done,
                                                static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Raise(errno);
    }
    if (got == 0) break;  // past the end: the rest stays zero
    done += static_cast<size_t>(got);
  }
  return bytes;
}

void RecordFile::WriteAt(int64_t offset, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = CurrentFileSeam().PWrite(fd_, bytes.data() + done, bytes.size() - done,
                                                 static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      Raise(errno);
    }
    done += static_cast<size_t>(put);
  }
}

std::string RecordFile::ReadRecord(int64_t n, size_t record_length) const {
  // For record 3 of 4 bytes the offset is (3 - 1) x 4 = 8, so bytes 8 to 11 are read.
  return ReadAt((n - 1) * static_cast<int64_t>(record_length), record_length);
}

void RecordFile::WriteRecord(int64_t n, std::string_view record) {
  WriteAt((n - 1) * static_cast<int64_t>(record.size()), record);
}

void RecordFile::SetLength(int64_t length) {
  if (CurrentFileSeam().Truncate(fd_, static_cast<off_t>(length)) != 0) Raise(errno);
}

void RecordFile::Flush() {
  if (CurrentFileSeam().Sync(fd_) != 0) Raise(errno);
}

}  // namespace orvo
