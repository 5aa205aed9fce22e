/*
 * Turns paths stored in Windows form into paths of this machine and compares file names the way
 * Windows did. ToNativePath rewrites separators and replaces a drive letter with a folder, taken
 * from the process-wide DriveFolders map or from an ORVO_DRIVE_ variable. ResolvePath then walks
 * that result on disk and, for each component missing under its exact name, looks for an entry
 * that differs only in case. NamesEqualIgnoringCase and NameMatchesPattern both rely on FoldCase,
 * so the lookup and the wildcard match fold letters the same way.
 */
#include "platform/fs/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/text/codepage.h"

namespace platform::fs {
namespace {

// Shared by every caller in the process: SetDriveFolder and ClearDriveFolders change it, and
// ToNativePath reads it, keyed by the upper-case drive letter.
std::map<char, std::string>& DriveFolders() {
  static std::map<char, std::string> folders;
  return folders;
}

bool Exists(const std::string& path) {
  struct stat st;
  // Uses lstat rather than stat, so a symbolic link whose target is missing still counts as
  // present under its exact name and is not searched for.
  return ::lstat(path.c_str(), &st) == 0;
}

char32_t FoldCase(char32_t cp) {
  // Only ASCII letters and the Latin-1 capitals fold. 0xD7 is the multiplication sign, which sits
  // among those capitals but is not a letter. Example: 'Ä' (0xC4) becomes 'ä' (0xE4).
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  return cp;
}

// The code points of a name, each folded as NamesEqualIgnoringCase compares them.
std::u32string FoldedCodePoints(std::string_view text) {
  std::u32string out;
  size_t pos = 0;
  while (pos < text.size()) out.push_back(FoldCase(text::NextCodePoint(text, pos)));
  return out;
}

// Glob match of folded code points: '*' any run, '?' one character. Backtracks to the
// last '*' only, which is enough because a later '*' can absorb whatever an earlier one
// would have.
bool GlobMatch(const std::u32string& name, const std::u32string& pattern) {
  size_t n = 0, p = 0;
  size_t star = std::u32string::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      // Remembers the star and the name position where it started; at first the star absorbs
      // nothing.
      star = p++;
      star_n = n;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      // Lets the last star absorb one more character and retries the rest of the pattern. Example:
      // with name "ab.txt" and pattern "*.txt", the star is tried with "", then "a", then "ab",
      // and after "ab" the rest ".txt" matches.
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

// The entry of `dir` whose name equals `name` without regard to case, or "" when none.
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& name) {
  // An empty directory means the component is the first one of a relative path, so the current
  // directory is read.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (NamesEqualIgnoringCase(e->d_name, name)) {
      // The first match in readdir order wins. When two entries differ only in case, which one is
      // taken depends on that order.
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

void SetDriveFolder(char letter, std::string folder) {
  // Casting through unsigned char keeps toupper defined for bytes above 127. Upper-casing makes
  // 'c' and 'C' one key, matching the lookup in ToNativePath.
  DriveFolders()[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] =
      std::move(folder);
}

void ClearDriveFolders() { DriveFolders().clear(); }

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // NextCodePoint advances i and j, so the names are compared code point by code point. When one
    // name is a prefix of the other, it runs out first and the final check fails.
    if (FoldCase(text::NextCodePoint(a, i)) != FoldCase(text::NextCodePoint(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

bool NameMatchesPattern(std::string_view name, std::string_view pattern) {
  const std::u32string folded_name = FoldedCodePoints(name);
  std::u32string folded_pattern = FoldedCodePoints(pattern);
  if (GlobMatch(folded_name, folded_pattern)) return true;
  // This is the second try, for the Windows rule on ".*". "README" against "*.*" fails the first
  // match for want of a dot, then matches the pattern cut down to "*".
  if (folded_pattern.size() >= 2 && folded_pattern.ends_with(U".*")) {
    folded_pattern.resize(folded_pattern.size() - 2);
    return GlobMatch(folded_name, folded_pattern);
  }
  return false;
}

std::string ToNativePath(std::string_view stored) {
  std::string path(stored);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // Only a letter followed by ':' counts as a drive. "./x" and "\\server\share" keep their form
  // apart from the slashes.
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    std::string rest = path.substr(2);
    // "C:Daten" has no slash after the colon, so one is inserted and the folder and the rest join
    // as "/srv/orvo/c/Daten".
    if (rest.empty() || rest[0] != '/') rest.insert(0, "/");
    std::string folder;
    auto it = DriveFolders().find(letter);
    if (it != DriveFolders().end()) {
      folder = it->second;
    } else if (const char* env = std::getenv((std::string("ORVO_DRIVE_") + letter).c_str())) {
      folder = env;
    }
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    path = folder + rest;
  }
  return path;
}

std::string ResolvePath(std::string_view stored) {
  const std::string path = ToNativePath(stored);
  // A path that is present as written needs no directory reads.
  if (path.empty() || Exists(path)) return path;

  // Walk the components; the first that is missing under its exact name is looked up
  // without regard to case, and once one matches nothing the rest is kept as written.
  std::string result = path[0] == '/' ? "/" : "";
  size_t pos = result.size();
  bool searching = true;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(pos, slash - pos);
    if (!part.empty()) {
      std::string candidate = result + part;
      // "." and ".." are path syntax, not entries to search for. After the first component that
      // matches nothing, searching stops, because nothing can exist below a folder that is not
      // there.
      if (searching && part != "." && part != ".." && !Exists(candidate)) {
        const std::string found = FindEntryIgnoringCase(result, part);
        if (found.empty()) {
          searching = false;
        } else {
          candidate = result + found;
        }
      }
      result = candidate;
      // A slash is added only when the path goes on, so a trailing "\" of the stored path survives
      // as a trailing "/".
      if (slash < path.size()) result += '/';
    } else if (slash < path.size() && !result.empty() && result.back() != '/') {
      result += '/';
    }
    // pos can reach size + 1, which ends the loop after the last component.
    pos = slash + 1;
  }
  return result;
}

}  // namespace platform::fs
