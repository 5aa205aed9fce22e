#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A counter data file opened for record access: fixed-length records counted from 1, record n
// at byte (n - 1) x length. Reading past the end gives zeros; writing past the end extends
// the file with zeros up to the record. Opening never creates a missing file; only the
// creators make new files (ReplacingFile). All I/O goes through the FileSeam. Failures raise
// platform::vb::VbError with the run time's number and text; callers trap them at their edge.
namespace orvo {

class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the existing file at `path` (a path of this machine); `writable` for writing too.
  void Open(const std::string& path, bool writable);
  bool IsOpen() const { return fd_ >= 0; }
  // Closes the file (without flushing); nothing happens when it is not open.
  void Close();

  int64_t Length() const;
  // `length` bytes from byte `offset`; the part past the end of the file reads as zeros.
  std::string ReadAt(int64_t offset, size_t length) const;
  // Writes `bytes` at byte `offset`, extending the file when it lies past the end.
  void WriteAt(int64_t offset, std::string_view bytes);
  // Record `n` (from 1) of `record_length` bytes.
  std::string ReadRecord(int64_t n, size_t record_length) const;
  void WriteRecord(int64_t n, std::string_view record);
  // Sets the file's length, filling with zeros when it grows.
  void SetLength(int64_t length);
  // Puts every byte written so far on disk.
  void Flush();

  const std::string& path() const { return path_; }

 private:
  friend class ReplacingFile;
  [[noreturn]] void Raise(int err) const;

  int fd_ = -1;
  std::string path_;
};

}  // namespace orvo
