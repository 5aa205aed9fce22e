#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>

// For tests of files in XML: whether `xmllint --noout` accepts a file.
namespace orvo {

// True when xmllint ran and found the file well-formed.
inline bool XmlLintAccepts(const std::string& path) {
  const char* argv[] = {"xmllint", "--noout", path.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace orvo
