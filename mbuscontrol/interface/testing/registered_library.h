// A server library loaded and registered in a registry file of the test's own, so that
// CreateObject finds its ProgIDs as a container's would. The library is closed at the end.
#ifndef MBUSCONTROL_INTERFACE_TESTING_REGISTERED_LIBRARY_H_
#define MBUSCONTROL_INTERFACE_TESTING_REGISTERED_LIBRARY_H_

#include <dlfcn.h>

#include <cstdint>

#include "platform/automation/automation_abi.h"
#include "platform/automation/testing/scoped_registry.h"

namespace mbus::testing {

class RegisteredLibrary {
 public:
  explicit RegisteredLibrary(const char* path) : library_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) return;
    auto register_server = reinterpret_cast<int32_t (*)()>(dlsym(library_, "DllRegisterServer"));
    registered_ = register_server != nullptr && register_server() == ORVO_S_OK;
  }
  ~RegisteredLibrary() {
    if (library_ != nullptr) dlclose(library_);
  }
  RegisteredLibrary(const RegisteredLibrary&) = delete;
  RegisteredLibrary& operator=(const RegisteredLibrary&) = delete;

  // True when the library loaded and its registration succeeded.
  bool ok() const { return registered_; }

 private:
  platform::automation::testing::ScopedRegistry registry_;
  void* library_;
  bool registered_ = false;
};

}  // namespace mbus::testing

#endif  // MBUSCONTROL_INTERFACE_TESTING_REGISTERED_LIBRARY_H_
