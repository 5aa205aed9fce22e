/*
 * Keeps VB's numbered files in one map from file number to OpenFile, reachable only through
 * Table(). Open resolves the stored path, refuses used numbers and forbidden sharing, opens a
 * descriptor with flags from OpenFlags and records the file's device and inode. Statements then
 * find the entry by number; Line Input, Input, Print, Get and Put also check its mode. Input files
 * are read through a read-ahead buffer that LineInput, Input and Eof consume. Random files use
 * pread and pwrite at offsets from RecordOffset, keeping only next_record and the short-read flag
 * between calls.
 */
#include "platform/text/vb_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>

#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/text/codepage.h"
#include "platform/text/line_ends.h"
#include "platform/text/text_file.h"
#include "platform/vb/error.h"

namespace platform::text {
namespace {

// Open accepts numbers up to 511, while FreeFile hands out only 1 to 255.
constexpr int kHighestFileNumber = 511;
constexpr int kHighestFreeFileNumber = 255;
// With record numbers up to the int32 maximum, the largest offset, about 2^31 times this, still
// fits in int64.
constexpr int kHighestRecordLength = 32767;
// 64 KiB: the most one ReadMore asks read() for.
constexpr size_t kReadChunk = 1 << 16;

// One open file of the table.
struct OpenFile {
  int fd = -1;
  OpenMode mode = OpenMode::kInput;
  std::string path;  // on this machine, for error numbers
  // Device and inode identify the file itself, so Open can find another entry for it reached
  // through a different path.
  dev_t device = 0;
  ino_t inode = 0;
  // Set from the access mode the descriptor actually got, which may be less than asked for.
  bool can_read = false;
  bool can_write = false;
  int record_length = kDefaultRecordLength;
  // Set to one past the record of each Get or Put.
  int64_t next_record = 1;      // Random: the record Get/Put without a number use
  bool last_get_short = false;  // Random: EOF
  // Bytes before read_pos are already taken; ReadMore drops them.
  std::string read_ahead;       // Input: bytes read but not yet taken
  size_t read_pos = 0;
};

// A function-local static, so the map is built on first use and shared by every call in the
// process.
std::map<int, OpenFile>& Table() {
  static std::map<int, OpenFile> files;
  return files;
}

// A number with no entry raises bad file name or number.
OpenFile& Lookup(int file_number) {
  auto it = Table().find(file_number);
  if (it == Table().end()) vb::Raise(vb::kErrBadFileNameOrNumber);
  return it->second;
}

OpenFile& LookupInMode(int file_number, OpenMode mode) {
  OpenFile& file = Lookup(file_number);
  if (file.mode != mode) vb::Raise(vb::kErrBadFileMode);
  return file;
}

// Only these modes may Print, and a file open in one of them may not be opened a second time.
bool IsSequentialWrite(OpenMode mode) {
  return mode == OpenMode::kOutput || mode == OpenMode::kAppend;
}

// Reads the next piece of the file onto the bytes not yet taken (dropping those taken);
// false at the end of the file.
bool ReadMore(OpenFile& file) {
  // Dropping the taken bytes first keeps the buffer at most the unread rest plus one chunk, and
  // keeps a partial line at its start.
  file.read_ahead.erase(0, file.read_pos);
  file.read_pos = 0;
  const size_t kept = file.read_ahead.size();
  // The buffer grows by a whole chunk so read() can fill it in place; the size is then cut to what
  // read() returned.
  file.read_ahead.resize(kept + kReadChunk);
  ssize_t n;
  do {
    n = ::read(file.fd, file.read_ahead.data() + kept, kReadChunk);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    // Cutting back before raising leaves only real bytes in the buffer.
    file.read_ahead.resize(kept);
    fs::RaiseFileError(errno, file.path);
  }
  file.read_ahead.resize(kept + static_cast<size_t>(n));
  return n > 0;
}

// Makes at least one unread byte available; false at the end of the file.
bool FillReadAhead(OpenFile& file) {
  // Reads from the file only when every buffered byte is taken.
  return file.read_pos < file.read_ahead.size() || ReadMore(file);
}

// The bytes read ahead but not yet taken.
std::string_view Unread(const OpenFile& file) {
  return std::string_view(file.read_ahead).substr(file.read_pos);
}

// The byte offset of a record, checking the number and the buffer against the file.
off_t RecordOffset(const OpenFile& file, int64_t record_number, size_t buffer_size) {
  // Record 3 of length 12 starts at (3 - 1) * 12 = 24. A buffer shorter than the record is
  // allowed; only a longer one raises.
  if (record_number < 1 || record_number > std::numeric_limits<int32_t>::max()) {
    vb::Raise(vb::kErrBadRecordNumber);
  }
  if (buffer_size > static_cast<size_t>(file.record_length)) vb::Raise(vb::kErrBadRecordLength);
  return static_cast<off_t>((record_number - 1) * file.record_length);
}

// The open(2) flags of a mode and access.
int OpenFlags(OpenMode mode, OpenAccess access) {
  // Input, Output and Append ignore the Access clause. For Random, Read and Write each ask for one
  // direction, while the default and ReadWrite ask for both; every choice but Read creates a
  // missing file.
  switch (mode) {
    case OpenMode::kInput:
      return O_RDONLY;
    case OpenMode::kOutput:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::kAppend:
      return O_WRONLY | O_CREAT | O_APPEND;
    case OpenMode::kRandom:
      break;
  }
  switch (access) {
    case OpenAccess::kRead:
      return O_RDONLY;
    case OpenAccess::kWrite:
      return O_WRONLY | O_CREAT;
    case OpenAccess::kDefault:
    case OpenAccess::kReadWrite:
      break;
  }
  return O_RDWR | O_CREAT;
}

}  // namespace

int FreeFile() {
  // Scans upward from 1 and stops at the first free number, so closing 1 makes it the answer again
  // even while 2 is open.
  for (int n = 1; n <= kHighestFreeFileNumber; ++n) {
    if (Table().count(n) == 0) return n;
  }
  vb::Raise(vb::kErrTooManyFiles);
}

void Open(std::string_view path, OpenMode mode, int file_number, int record_length,
          OpenAccess access) {
  if (file_number < 1 || file_number > kHighestFileNumber) {
    vb::Raise(vb::kErrBadFileNameOrNumber);
  }
  // A used number is refused before the path is resolved or anything is opened.
  if (Table().count(file_number) != 0) vb::Raise(vb::kErrFileAlreadyOpen);
  if (mode == OpenMode::kRandom && (record_length < 1 || record_length > kHighestRecordLength)) {
    vb::Raise(vb::kErrBadRecordLength);
  }
  const std::string native = fs::ResolvePath(path);
  if (native.empty()) vb::Raise(vb::kErrBadFileNameOrNumber);

  // Checked before opening, since opening for Output empties the file.
  struct stat st;
  // A file that does not exist cannot be open yet, so a failing stat skips the check. Device and
  // inode catch the same file reached through another path. Two openings for Input or Random may
  // share a file; either being Output or Append is refused.
  if (::stat(native.c_str(), &st) == 0) {
    for (const auto& [number, other] : Table()) {
      if (other.device == st.st_dev && other.inode == st.st_ino &&
          (IsSequentialWrite(mode) || IsSequentialWrite(other.mode))) {
        vb::Raise(vb::kErrFileAlreadyOpen);
      }
    }
  }

  int flags = OpenFlags(mode, access);
  // 0644 applies only when O_CREAT creates the file.
  int fd = ::open(native.c_str(), flags | O_CLOEXEC, 0644);
  // Only Random without an Access clause falls back to read-only, and only when writing was
  // refused; flags is updated so can_write comes out false. Access Write or ReadWrite raise
  // instead.
  if (fd < 0 && mode == OpenMode::kRandom && access == OpenAccess::kDefault &&
      (errno == EACCES || errno == EPERM || errno == EROFS)) {
    flags = O_RDONLY;
    fd = ::open(native.c_str(), flags | O_CLOEXEC);
  }
  if (fd < 0) fs::RaiseFileError(errno, native);
  // Opening a folder read-only succeeds, so folders are caught here. This fstat also replaces the
  // earlier stat with the identity of the file actually opened, which matters when it was just
  // created.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    vb::Raise(vb::kErrPathFileAccess);
  }

  OpenFile file;
  file.fd = fd;
  file.mode = mode;
  file.path = native;
  file.device = st.st_dev;
  file.inode = st.st_ino;
  // Taken from the flags that succeeded, so the read-only fallback yields can_read true and
  // can_write false.
  file.can_read = (flags & O_ACCMODE) != O_WRONLY;
  file.can_write = (flags & O_ACCMODE) != O_RDONLY;
  // Other modes store the default length; only Random records use it.
  file.record_length = mode == OpenMode::kRandom ? record_length : kDefaultRecordLength;
  Table().emplace(file_number, std::move(file));
}

void Close(int file_number) {
  auto it = Table().find(file_number);
  // A number that is not open is ignored without error.
  if (it == Table().end()) return;
  ::close(it->second.fd);
  Table().erase(it);
}

void Close() {
  // Every descriptor is closed before the map is cleared, so no entry is left.
  for (auto& [number, file] : Table()) ::close(file.fd);
  Table().clear();
}

void Reset() { Close(); }

std::string LineInput(int file_number) {
  OpenFile& file = LookupInMode(file_number, OpenMode::kInput);
  // Raises only when not one byte is left, so a last line without a line end is still returned.
  if (!FillReadAhead(file)) vb::Raise(vb::kErrInputPastEnd);
  // Reads more chunks until HoldsWholeLine accepts the unread bytes or the file ends. A line
  // longer than 64 KiB, or a CR LF split between two chunks, is therefore taken as one line.
  while (!HoldsWholeLine(Unread(file)) && ReadMore(file)) {
  }
  std::string_view rest = Unread(file);
  const std::string line = Cp1252ToUtf8(TakeLine(rest));
  // TakeLine moved rest past the line and its end, so everything it passed over counts as taken.
  file.read_pos = file.read_ahead.size() - rest.size();
  return line;
}

std::string Input(int64_t count, int file_number) {
  OpenFile& file = LookupInMode(file_number, OpenMode::kInput);
  // A negative count raises invalid call; a count of 0 returns "" without reading.
  if (count < 0) vb::Raise(vb::kErrInvalidCall);
  std::string bytes;
  while (static_cast<int64_t>(bytes.size()) < count) {
    if (!FillReadAhead(file)) vb::Raise(vb::kErrInputPastEnd);
    // Takes what the buffer holds, at most what is still missing. A count past the end raises 62
    // after the remaining bytes have been taken.
    const size_t take = std::min(file.read_ahead.size() - file.read_pos,
                                 static_cast<size_t>(count - static_cast<int64_t>(bytes.size())));
    bytes.append(file.read_ahead, file.read_pos, take);
    file.read_pos += take;
  }
  // The count is of Windows-1252 bytes, so the UTF-8 result can be longer: "xä" is 2 bytes on disk
  // and 3 returned.
  return Cp1252ToUtf8(bytes);
}

void Print(int file_number, std::string_view text, bool line_end) {
  OpenFile& file = Lookup(file_number);
  // Checked here rather than through LookupInMode so that both Output and Append pass.
  if (!IsSequentialWrite(file.mode)) vb::Raise(vb::kErrBadFileMode);
  std::string bytes = Utf8ToCp1252(text);
  if (line_end) bytes += "\r\n";
  // With Append's O_APPEND every write lands at the current end of the file.
  if (!WriteAllBytes(file.fd, bytes)) fs::RaiseFileError(errno, file.path);
}

void Get(int file_number, int64_t record_number, RecordBuffer& record) {
  OpenFile& file = LookupInMode(file_number, OpenMode::kRandom);
  // The record number and buffer size are checked before access, so a bad number raises 63 even on
  // a file opened Access Write.
  const off_t offset = RecordOffset(file, record_number, record.Size());
  if (!file.can_read) vb::Raise(vb::kErrPathFileAccess);
  std::string& bytes = record.MutableBytes();
  size_t got = 0;
  while (got < bytes.size()) {
    // pread leaves the descriptor's position alone, so each Get depends only on its record number.
    const ssize_t n =
        ::pread(file.fd, bytes.data() + got, bytes.size() - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fs::RaiseFileError(errno, file.path);
    // End of the file: the loop stops with the rest of the buffer unfilled.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Example: a 6-byte file with 4-byte records. Get of record 2 reads 2 bytes, zeros the other 2
  // and sets last_get_short. A record wholly past the end reads 0 bytes and comes back all zeros.
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), '\0');
  file.last_get_short = got < bytes.size();
  // Also advances after a short read, so repeated Gets without a number keep moving on.
  file.next_record = record_number + 1;
}

void Get(int file_number, RecordBuffer& record) {
  // Lookup only supplies next_record; the inner call does the mode check, so a file in another
  // mode still raises bad file mode.
  Get(file_number, Lookup(file_number).next_record, record);
}

void Put(int file_number, int64_t record_number, const RecordBuffer& record) {
  OpenFile& file = LookupInMode(file_number, OpenMode::kRandom);
  const off_t offset = RecordOffset(file, record_number, record.Size());
  if (!file.can_write) vb::Raise(vb::kErrPathFileAccess);
  std::string_view bytes = record.Bytes();
  off_t at = offset;
  while (!bytes.empty()) {
    // pwrite writes at the offset without moving the position; the loop continues after a partial
    // write.
    const ssize_t n = ::pwrite(file.fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fs::RaiseFileError(errno, file.path);
    bytes.remove_prefix(static_cast<size_t>(n));
    at += n;
  }
  // A buffer shorter than the record still leaves the file ending on a whole record.
  const off_t record_end = offset + file.record_length;
  struct stat st;
  if (::fstat(file.fd, &st) != 0) fs::RaiseFileError(errno, file.path);
  // Only grows the file. Example: with record length 400, Put of a 4-byte buffer at record 2
  // writes bytes 400 to 403, then extends the file to 800 with zeros. A longer file is never
  // shortened.
  if (st.st_size < record_end && ::ftruncate(file.fd, record_end) != 0) {
    fs::RaiseFileError(errno, file.path);
  }
  file.next_record = record_number + 1;
}

void Put(int file_number, const RecordBuffer& record) {
  Put(file_number, Lookup(file_number).next_record, record);
}

bool Eof(int file_number) {
  OpenFile& file = Lookup(file_number);
  switch (file.mode) {
    case OpenMode::kInput:
      // May read the next chunk from the file to answer.
      return !FillReadAhead(file);
    case OpenMode::kRandom:
      // Only Get sets this, so it is false before the first Get and Put leaves it unchanged.
      return file.last_get_short;
    case OpenMode::kOutput:
    case OpenMode::kAppend:
      break;
  }
  return true;
}

int64_t Lof(int file_number) {
  const OpenFile& file = Lookup(file_number);
  struct stat st;
  // Asks the descriptor, so bytes read ahead on Input do not change the answer, and growth from
  // Put shows at once.
  if (::fstat(file.fd, &st) != 0) fs::RaiseFileError(errno, file.path);
  return static_cast<int64_t>(st.st_size);
}

}  // namespace platform::text
