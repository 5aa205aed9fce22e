#include "orvomaster/database/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/text/codepage.h"
#include "platform/text/text_file.h"

namespace orvo {
namespace {

namespace fs = platform::fs;
namespace text = platform::text;

// A link is written through to the file it names, not replaced by a plain file.
std::string FollowLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// Copies the bytes of the file at `path` (when there is one) to `fd`.
void CopyExisting(const std::string& path, int fd) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    if (errno == ENOENT) return;
    fs::RaiseFileError(errno, path);
  }
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && !text::WriteAllBytes(fd, std::string_view(buffer.data(), n)))) {
      const int err = errno;
      ::close(in);
      fs::RaiseFileError(err, path);
    }
    if (n == 0) break;
  }
  ::close(in);
}

}  // namespace

ReplacementFile::ReplacementFile(std::string_view target, bool keepOld)
    : target_(FollowLink(fs::ResolvePath(target))) {
  std::string pattern = target_ + ".XXXXXX";
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) fs::RaiseFileError(errno, target_);
  temp_ = pattern;
  // The new file gets the old one's mode, or the usual mode of a data file.
  struct stat st;
  const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  ::fchmod(fd_, mode);
  if (keepOld) CopyExisting(target_, fd_);
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ReplacementFile::Write(std::string_view text) {
  if (!text::WriteAllBytes(fd_, text::Utf8ToCp1252(text))) fs::RaiseFileError(errno, target_);
}

void ReplacementFile::Commit() {
  if (::fsync(fd_) != 0) fs::RaiseFileError(errno, target_);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fs::RaiseFileError(errno, target_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fs::RaiseFileError(errno, target_);
  temp_.clear();
}

}  // namespace orvo
