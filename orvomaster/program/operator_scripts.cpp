/*
 * Maps the operator's batch-file settings to /bin/sh scripts, then checks, writes or starts them.
 * Every public function first runs the batch path through OperatorScriptPath, so a given ".bat"
 * setting always reaches the same ".sh" file. CreateOperatorScript converts each line with
 * ShellLine, writes a ".neu" file beside the target and renames it over the target. Failures
 * return false and put the reason in LetzterFehler.
 */
#include "orvomaster/program/operator_scripts.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/process/spawn.h"

namespace orvo {
namespace {

// A batch comment line as a shell line.
std::string ShellLine(std::string line) {
  // The "REM" match ignores case but needs a blank at index 3, so "rem x" becomes "# x", while
  // "REMARK" or a bare "REM" stays as it is.
  if (line.size() >= 4 && std::toupper(static_cast<unsigned char>(line[0])) == 'R' &&
      std::toupper(static_cast<unsigned char>(line[1])) == 'E' &&
      std::toupper(static_cast<unsigned char>(line[2])) == 'M' && line[3] == ' ') {
    line = "# " + line.substr(4);
  }
  // Only the '%' changes and the digit stays, so "%1" becomes "$1"; "%0", "%%" and a trailing '%'
  // are left alone because the loop stops before the last character.
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == '%' && line[i + 1] >= '1' && line[i + 1] <= '9') line[i] = '$';
  }
  return line;
}

}  // namespace

std::string OperatorScriptPath(const std::string& batch_path) {
  std::string path = platform::fs::ResolvePath(batch_path);
  // The length check keeps substr in range for paths shorter than four characters.
  if (path.size() >= 4) {
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".bat") path = path.substr(0, path.size() - 4) + ".sh";
  }
  return path;
}

bool OperatorScriptPresent(const std::string& batch_path) {
  return IfExistFile(OperatorScriptPath(batch_path));
}

bool CreateOperatorScript(const std::string& batch_path, const std::vector<std::string>& lines) {
  const std::string path = OperatorScriptPath(batch_path);
  // Writing beside the target and renaming afterwards means a failed write never leaves a
  // half-written script under the real name.
  const std::string temporary = path + ".neu";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "#!/bin/sh\n";
    for (const std::string& line : lines) out << ShellLine(line) << "\n";
    // Flushing first makes buffered write errors show up in the stream state tested next.
    out.flush();
    if (!out) {
      LetzterFehler = "Skript kann nicht geschrieben werden: " + path;
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    LetzterFehler = "Skript kann nicht geschrieben werden: " + path;
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool StartOperatorScript(const std::string& batch_path, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{OperatorScriptPath(batch_path)};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::string error;
  // The script runs as an argument to /bin/sh, so it needs no execute permission.
  if (platform::process::StartDetached("/bin/sh", argv, &error) < 0) {
    LetzterFehler = error;
    return false;
  }
  return true;
}

}  // namespace orvo
