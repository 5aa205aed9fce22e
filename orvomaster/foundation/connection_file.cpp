#include "orvomaster/foundation/connection_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "orvomaster/foundation/connection_secrets.h"
#include "orvomaster/foundation/error_message.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/file_system.h"
#include "platform/fs/path_map.h"
#include "platform/text/codepage.h"
#include "platform/text/text_file.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
namespace fs = platform::fs;
namespace text = platform::text;

constexpr std::string_view kLineEnd = "\r\n";

std::string& ProgramFolderForTesting() {
  static std::string folder;
  return folder;
}

std::string ProgramFolder() {
  const std::string& folder = ProgramFolderForTesting();
  return folder.empty() ? fs::AppPath() : folder;
}

// The start folder of the run; the current folder before the start-up has noted it.
std::string StartFolder() { return AktVerzeichnis.empty() ? fs::CurDir() : AktVerzeichnis; }

std::string ZantConfIn(const std::string& folder) { return fs::ResolvePath(folder + "/zant.conf"); }

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Shows a trapped error, naming the procedure as its source when the error names none.
void Report(const std::exception& error, const char* procedure) {
  const auto* vb_error = dynamic_cast<const vb::VbError*>(&error);
  if (vb_error != nullptr && vb_error->Source().empty()) {
    FehlerMeldungZeigen(vb::VbError(vb_error->Number(), vb_error->Description(), procedure));
  } else {
    FehlerMeldungZeigen(error);
  }
}

// XOR of every byte with the key, keeping a byte whose XOR is 39, 32 or 26.
std::string ScrambleBytes(std::string_view bytes, uint8_t key) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto code = static_cast<uint8_t>(c);
    const auto x = static_cast<uint8_t>(code ^ key);
    out += static_cast<char>(x == 39 || x == 32 || x == 26 ? code : x);
  }
  return out;
}

// The Windows-1252 bytes of a UTF-8 text; a character the code page lacks raises error 5.
std::string ToCp1252Strict(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const int code = text::CodePointToCp1252(text::NextCodePoint(utf8, pos));
    if (code < 0) vb::Raise(vb::kErrInvalidCall);
    out += static_cast<char>(code);
  }
  return out;
}

std::string ReadAllBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fs::RaiseFileError(errno, path);
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      fs::RaiseFileError(err, path);
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// The lines of the file, split at CR LF only; a last line without a line end is a line.
std::vector<std::string> SplitAtCrLf(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find(kLineEnd, start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  return lines;
}

// Reads and descrambles the file into DBVerbindungZant; raises on failure.
void ReadZantConf(const std::string& path) {
  std::vector<std::string> lines;
  for (const std::string& scrambled : SplitAtCrLf(ReadAllBytes(path))) {
    lines.push_back(text::Cp1252ToUtf8(ScrambleBytes(scrambled, kZantConfKey)));
  }
  lines.emplace_back();  // the empty element after the last line
  DBVerbindungZant = std::move(lines);
}

void WriteFileWithOwnerOnlyAccess(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) fs::RaiseFileError(errno, path);
  // A file that was there before keeps its mode on open; it holds a password now.
  int err = 0;
  if (::fchmod(fd, 0600) != 0 || !text::WriteAllBytes(fd, bytes)) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) fs::RaiseFileError(err, path);
}

}  // namespace

std::string ZantConfZeileCodieren(std::string_view text, uint8_t key) {
  return text::Cp1252ToUtf8(ScrambleBytes(ToCp1252Strict(text), key));
}

bool ZantConfStandardSchreiben() {
  try {
    std::string bytes;
    for (const std::string& line : ZantConfDefaultLines()) {
      const std::string scrambled = ScrambleBytes(ToCp1252Strict(line), kZantConfKey);
      // A CR LF pair inside a line would split it on reading; such a line cannot be stored.
      if (scrambled.find(kLineEnd) != std::string::npos) {
        vb::Raise(vb::kErrInvalidCall,
                  "Ein Vorgabewert der Verbindungsdatei ergibt verschlüsselt ein Zeilenende "
                  "und kann nicht gespeichert werden");
      }
      bytes += scrambled;
      bytes += kLineEnd;
    }
    WriteFileWithOwnerOnlyAccess(ZantConfIn(StartFolder()), bytes);
    return true;
  } catch (const std::exception& e) {
    Report(e, "ZantConfStandardSchreiben");
    return false;
  }
}

void ZantConfLesen() {
  try {
    std::string path = ZantConfIn(ProgramFolder());
    if (!Exists(path)) {
      path = ZantConfIn(StartFolder());
      // A default file that cannot be written has been reported; nothing to read then.
      if (!Exists(path) && !ZantConfStandardSchreiben()) return;
    }
    ReadZantConf(path);
  } catch (const std::exception& e) {
    Report(e, "ZantConfLesen");
  }
}

void SetZantConfProgramFolderForTesting(std::string folder) {
  ProgramFolderForTesting() = std::move(folder);
}

}  // namespace orvo
