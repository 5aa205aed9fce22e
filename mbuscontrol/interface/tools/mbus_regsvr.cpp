// mbus-regsvr [-u] <library>: registers (or with -u unregisters) an automation server library
// in the registry file, by calling its DllRegisterServer or DllUnregisterServer.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/automation/automation_abi.h"

int main(int argc, char** argv) {
  bool unregister = false;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0) {
      unregister = true;
    } else if (library == nullptr) {
      library = argv[i];
    } else {
      library = nullptr;
      break;
    }
  }
  if (library == nullptr) {
    std::fprintf(stderr, "Aufruf: mbus-regsvr [-u] <Bibliothek>\n");
    return 2;
  }
  // A bare name would be searched on the library path; a name with a folder is taken as given.
  std::string path = library;
  if (path.find('/') == std::string::npos) path = "./" + path;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "mbus-regsvr: %s nicht ladbar: %s\n", library, ::dlerror());
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto call = reinterpret_cast<OrvoDllRegisterServer>(::dlsym(handle, entry));
  if (call == nullptr) {
    std::fprintf(stderr, "mbus-regsvr: %s exportiert %s nicht\n", library, entry);
    return 1;
  }
  const int32_t result = call();
  if (result != ORVO_S_OK) {
    std::fprintf(stderr, "mbus-regsvr: %s von %s fehlgeschlagen (0x%08X)\n", entry, library,
                 static_cast<unsigned>(result));
    return 1;
  }
  std::printf("%s: %s erfolgreich\n", library, entry);
  return 0;
}
