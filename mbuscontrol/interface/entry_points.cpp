// The four exports of the control server library, its control objects as the C boundary
// hands them out, and the library's load and unload hooks. Nothing else leaves the library.
#include <dlfcn.h>
#include <strings.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/dispatch_table.h"
#include "mbuscontrol/interface/member_dispatch.h"
#include "mbuscontrol/interface/registration.h"
#include "mbuscontrol/interface/server_identity.h"
#include "platform/automation/automation_abi.h"

// A control object holds no M-Bus state: all of it is the server's (control_state.h).
struct OrvoObject {
  int unused = 0;
};

namespace mbus {
namespace {

std::atomic<int> live_objects{0};

void Release(OrvoObject* object) {
  delete object;
  --live_objects;
}

int32_t GetIdsOfNames(OrvoObject*, const char* name, int32_t* dispid) {
  *dispid = name != nullptr ? FindDispId(name) : -1;
  return *dispid < 0 ? ORVO_DISP_E_UNKNOWNNAME : ORVO_S_OK;
}

int32_t Describe(OrvoObject*, int32_t dispid, int32_t kind, int32_t* count, int32_t* types,
                 int32_t max_types) {
  const DispatchEntry* entry = FindEntry(dispid, static_cast<MemberKind>(kind));
  if (entry == nullptr) return ORVO_DISP_E_MEMBERNOTFOUND;
  *count = static_cast<int32_t>(entry->params.size());
  for (int32_t i = 0; i < *count && i < max_types; ++i) {
    types[i] = entry->params[i] == ValueType::kText ? ORVO_VT_STRING : ORVO_VT_LONG;
  }
  return ORVO_S_OK;
}

int32_t Invoke(OrvoObject*, int32_t dispid, int32_t kind, const OrvoValue* args, int32_t count,
               OrvoValue* result) {
  try {
    return InvokeEntry(dispid, static_cast<MemberKind>(kind), args, count, result);
  } catch (...) {
    // Members never raise; a failed allocation on the way gives no value.
    return ORVO_E_FAIL;
  }
}

void FreeValue(OrvoValue* value) {
  std::free(value->text);
  *value = OrvoValue{ORVO_VT_EMPTY, 0, nullptr};
}

const OrvoObjectFunctions kObjectFunctions = {Release, GetIdsOfNames, Describe, Invoke,
                                              FreeValue};

int32_t CreateInstance(OrvoObjectHandle* handle) {
  *handle = OrvoObjectHandle{nullptr, nullptr};
  OrvoObject* object = new (std::nothrow) OrvoObject;
  if (object == nullptr) return ORVO_E_FAIL;
  ++live_objects;
  *handle = OrvoObjectHandle{&kObjectFunctions, object};
  return ORVO_S_OK;
}

const OrvoClassObject kClassObject = {CreateInstance};

// The absolute path of this library.
std::string ModulePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&CreateInstance), &info) == 0 || info.dli_fname == nullptr) {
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
  *out = &mbus::kClassObject;
  return ORVO_S_OK;
}

ORVO_EXPORT int32_t DllCanUnloadNow(void) { return mbus::live_objects > 0 ? ORVO_S_FALSE : ORVO_S_OK; }

ORVO_EXPORT int32_t DllRegisterServer(void) {
  const std::string path = mbus::ModulePath();
  return !path.empty() && mbus::RegisterServer(path) ? ORVO_S_OK : ORVO_E_FAIL;
}

ORVO_EXPORT int32_t DllUnregisterServer(void) {
  mbus::UnregisterServer();
  return ORVO_S_OK;
}

}  // extern "C"
