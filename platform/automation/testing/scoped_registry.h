// For tests: a registry file of its own in a temporary folder, named by the registry setting
// while the object lives.
#ifndef PLATFORM_AUTOMATION_TESTING_SCOPED_REGISTRY_H_
#define PLATFORM_AUTOMATION_TESTING_SCOPED_REGISTRY_H_

#include <cstdlib>
#include <string>

#include "platform/automation/registry_file.h"
#include "platform/fs/testing/temp_folder.h"

namespace platform::automation::testing {

class ScopedRegistry {
 public:
  ScopedRegistry() : file_(folder_ / "registry/automation.ini") {
    ::setenv(kRegistrySetting, file_.c_str(), 1);
  }
  ~ScopedRegistry() { ::unsetenv(kRegistrySetting); }
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  const std::string& file() const { return file_; }
  std::string Text() const { return folder_.ReadFile("registry/automation.ini"); }

 private:
  fs::TempFolder folder_;
  std::string file_;
};

}  // namespace platform::automation::testing

#endif  // PLATFORM_AUTOMATION_TESTING_SCOPED_REGISTRY_H_
