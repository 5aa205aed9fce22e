// A server library loaded and registered in the test's registry file, as its installer would
// register it, so that CreateObject finds it by ProgID; unloaded at the end.
#ifndef MBUSCONTROL_INTERFACE_TESTING_REGISTERED_LIBRARY_H_
#define MBUSCONTROL_INTERFACE_TESTING_REGISTERED_LIBRARY_H_

#include <dlfcn.h>

#include <cstdint>

#include "platform/automation/automation_abi.h"

namespace mbus::testing {

class RegisteredLibrary {
 public:
  explicit RegisteredLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    auto register_server = reinterpret_cast<int32_t (*)()>(dlsym(handle_, "DllRegisterServer"));
    registered_ = register_server != nullptr && register_server() == ORVO_S_OK;
  }
  ~RegisteredLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  RegisteredLibrary(const RegisteredLibrary&) = delete;
  RegisteredLibrary& operator=(const RegisteredLibrary&) = delete;

  // True when the library loaded and registered itself.
  bool registered() const { return registered_; }

 private:
  void* handle_;
  bool registered_ = false;
};

}  // namespace mbus::testing

#endif  // MBUSCONTROL_INTERFACE_TESTING_REGISTERED_LIBRARY_H_
