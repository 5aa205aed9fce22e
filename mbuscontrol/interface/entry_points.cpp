// The four exports of the control server library and its load and unload hooks. Nothing else
// leaves the library.
#include <dlfcn.h>
#include <strings.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "mbuscontrol/interface/control_object.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/registration.h"
#include "mbuscontrol/interface/server_identity.h"
#include "platform/automation/automation_abi.h"

namespace mbus {
namespace {

// The absolute path of this library.
std::string ModulePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  char resolved[PATH_MAX];
  return ::realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
}

__attribute__((constructor)) void OnLoad() { InitInstance(); }
__attribute__((destructor)) void OnUnload() { UnloadServer(); }

}  // namespace
}  // namespace mbus

// The library is built with hidden visibility; these four are its only exports.
#define ORVO_EXPORT __attribute__((visibility("default")))

extern "C" {

// Resets the master (options, language, channels: channel 0 new and current) and hands out the
// class object. Without channel 0 no class object is handed out.
ORVO_EXPORT int32_t DllGetClassObject(const char* clsid, const OrvoClassObject** out) {
  *out = nullptr;
  if (!mbus::ResetForClassObject()) return ORVO_E_FAIL;
  if (clsid == nullptr || ::strcasecmp(clsid, mbus::ThisServer().clsid) != 0) {
    return ORVO_CLASS_E_CLASSNOTAVAILABLE;
  }
  *out = mbus::ControlClassObject();
  return ORVO_S_OK;
}

ORVO_EXPORT int32_t DllCanUnloadNow(void) {
  return mbus::LiveControlObjects() > 0 ? ORVO_S_FALSE : ORVO_S_OK;
}

ORVO_EXPORT int32_t DllRegisterServer(void) {
  const std::string path = mbus::ModulePath();
  return !path.empty() && mbus::RegisterServer(path) ? ORVO_S_OK : ORVO_E_FAIL;
}

ORVO_EXPORT int32_t DllUnregisterServer(void) {
  mbus::UnregisterServer();
  return ORVO_S_OK;
}

}  // extern "C"
