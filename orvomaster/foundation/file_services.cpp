#include "orvomaster/foundation/file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/file_system.h"
#include "platform/fs/path_map.h"
#include "platform/text/replacement_file.h"
#include "platform/text/vb_file.h"
#include "platform/ui/beep.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace fs = platform::fs;
namespace text = platform::text;
namespace vb = platform::vb;
namespace stdfs = std::filesystem;

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != name.npos; }

// A stored path split at its last folder separator: the folder as a path of this machine
// (with its trailing "/", or "" for the current folder) and the last part as written.
struct FolderAndName {
  std::string folder;
  std::string name;
};

FolderAndName SplitStoredPath(std::string_view stored) {
  const std::string native = fs::ToNativePath(stored);
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return {"", native};
  return {fs::ResolvePath(native.substr(0, slash + 1)), native.substr(slash + 1)};
}

bool IsFolder(const std::string& native) {
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The files (not folders) in the folder of `pattern` whose names match its last part; an
// empty last part matches every file. Paths of this machine. This search keeps no state, so
// it leaves a Dir loop of the caller alone.
std::vector<std::string> MatchingFiles(std::string_view pattern) {
  const FolderAndName parts = SplitStoredPath(pattern);
  std::vector<std::string> files;
  DIR* dir = ::opendir(parts.folder.empty() ? "." : parts.folder.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!parts.name.empty() && !fs::NameMatchesPattern(name, parts.name)) continue;
    const std::string path = parts.folder + name;
    if (!IsFolder(path)) files.push_back(path);
  }
  ::closedir(dir);
  return files;
}

// Copies the file `from` across file systems to `to` through a ReplacementFile: an existing
// file at `to` is replaced only once the copy is complete. 0 or the system error number.
int CopyFileInPlace(const std::string& from, const std::string& to, mode_t mode) {
  text::ReplacementFile file;
  if (file.Open(to) && file.SetMode(mode) && file.CopyFrom(from) && file.Commit()) return 0;
  return errno;
}

// Copies the folder `from` with all it holds across file systems into a fresh folder beside
// `to`, then renames that folder into place. 0 or the system error number.
int CopyFolderInPlace(const std::string& from, const std::string& to, mode_t mode) {
  std::string temp = to + ".XXXXXX";
  if (::mkdtemp(temp.data()) == nullptr) return errno;
  std::error_code ec;
  stdfs::copy(from, temp, stdfs::copy_options::recursive, ec);
  if (!ec && ::chmod(temp.c_str(), mode) != 0) ec.assign(errno, std::generic_category());
  if (!ec && ::rename(temp.c_str(), to.c_str()) != 0) ec.assign(errno, std::generic_category());
  if (ec) {
    std::error_code ignored;
    stdfs::remove_all(temp, ignored);
  }
  return ec.value();
}

// Moves one file or folder; a file of the same name at `to` is replaced, never deleted
// first. On one file system a rename; across file systems a copy under a temporary name
// beside the target, renamed into place, and only then the source removed. 0 or the system
// error number.
int MoveEntry(const std::string& from, const std::string& to) {
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return errno;
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  if (errno != EXDEV) return errno;
  const int error = S_ISDIR(st.st_mode) ? CopyFolderInPlace(from, to, st.st_mode & 07777)
                                        : CopyFileInPlace(from, to, st.st_mode & 07777);
  if (error != 0) return error;
  std::error_code ec;
  stdfs::remove_all(from, ec);
  return ec.value();
}

}  // namespace

int16_t FreieDateiNr() { return static_cast<int16_t>(text::FreeFile()); }

bool IfExistFile(std::string_view path) {
  if (path.empty()) return false;
  int f = 0;
  try {
    f = FreieDateiNr();
    text::Open(path, text::OpenMode::kRandom, f, text::kDefaultRecordLength,
               text::OpenAccess::kRead);
    bool exists = false;
    if (text::Lof(f) != 0) {
      exists = true;
    } else {
      // An empty file counts as missing and is cleared away.
      text::Close(f);
      fs::Kill(path);
    }
    text::Close(f);
    return exists;
  } catch (const std::exception& e) {
    if (f != 0) text::Close(f);
    LetzterFehler = e.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in IfExistFile : " + LetzterFehler + "DName=" + std::string(path));
    return false;
  }
}

bool IfExistPath(std::string_view path) {
  if (path.empty()) return false;
  try {
    return !MatchingFiles(path).empty();
  } catch (const std::exception&) {
    return false;
  }
}

std::string GetAktuellesVerzeichnis() { return fs::CurDir(); }

std::string DoppelNullAnhaengen(std::string& text) {
  const std::string_view two_nuls("\0\0", 2);
  if (!text.ends_with(two_nuls)) text.append(text.ends_with('\0') ? 1 : 2, '\0');
  return text;
}

int32_t ShellDateiOperation(std::string& source, std::string_view target) {
  DoppelNullAnhaengen(source);
  std::vector<std::string> files;
  bool several = false;
  for (size_t start = 0; start < source.size();) {
    const size_t nul = source.find('\0', start);
    const std::string_view entry = std::string_view(source).substr(start, nul - start);
    if (entry.empty()) break;
    if (HasWildcard(SplitStoredPath(entry).name)) {
      const std::vector<std::string> matches = MatchingFiles(entry);
      files.insert(files.end(), matches.begin(), matches.end());
      several = true;
    } else {
      files.push_back(fs::ResolvePath(entry));
    }
    start = nul + 1;
  }
  if (files.empty()) return ENOENT;
  several = several || files.size() > 1;

  const std::string_view target_text = target.substr(0, target.find('\0'));
  const stdfs::path destination = fs::ResolvePath(target_text);
  const bool into_folder = several || target_text.ends_with('\\') || target_text.ends_with('/') ||
                           IsFolder(destination.string());
  std::error_code ec;
  stdfs::create_directories(into_folder ? destination : destination.parent_path(), ec);
  if (ec) return ec.value();
  for (const std::string& file : files) {
    const stdfs::path from(file);
    const stdfs::path to = into_folder ? destination / from.filename() : destination;
    const int error = MoveEntry(from.string(), to.string());
    if (error != 0) return error;
  }
  return 0;
}

platform::vb::Variant fDateiInfo(std::string_view dateiName, int32_t& tm) {
  vb::Variant result;
  const int fd = ::open(fs::ResolvePath(dateiName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return result;
  try {
    const vb::VbDate created = fs::FileCreationTime(dateiName);
    const std::string stamp =
        std::to_string(vb::Day(created)) + "." + std::to_string(vb::Month(created)) + "." +
        std::to_string(vb::Year(created)) + " " + std::to_string(vb::Hour(created)) + ":" +
        std::to_string(vb::Minute(created)) + ":" + std::to_string(vb::Second(created));
    int32_t start = 0;
    int32_t ende = 0;
    tm = DateToTm(vb::Variant(stamp), false) -
         GetSommerzeitOffset(vb::Variant(stamp), start, ende, 0);
    result = TmToDate(tm);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreibenAdmin("Fehler in fDateiInfo : " + LetzterFehler);
  }
  ::close(fd);
  return result;
}

}  // namespace orvo
