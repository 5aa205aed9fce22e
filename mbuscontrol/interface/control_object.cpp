/*
 * Implements the function table the C boundary calls on control objects: the class object creates
 * and counts them, names map to dispatch ids, Describe reports parameter types as string or long,
 * and Invoke runs the dispatch entry, turning any exception into ORVO_E_FAIL.
 */
#include "mbuscontrol/interface/control_object.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "mbuscontrol/interface/dispatch_table.h"
#include "mbuscontrol/interface/member_dispatch.h"
#include "mbuscontrol/interface/result_text.h"

// A control object holds no M-Bus state: all of it is the server's (control_state.h).
struct OrvoObject {
  int unused = 0;
};

namespace mbus {
namespace {

// Changed only by CreateInstance and Release; LiveControlObjects reads it.
std::atomic<int> live_objects{0};

void Release(OrvoObject* object) {
  delete object;
  --live_objects;
}

// A null name, or one the table lacks, yields dispid -1 with ORVO_DISP_E_UNKNOWNNAME.
int32_t GetIdsOfNames(OrvoObject*, const char* name, int32_t* dispid) {
  *dispid = name != nullptr ? FindDispId(name) : -1;
  return *dispid < 0 ? ORVO_DISP_E_UNKNOWNNAME : ORVO_S_OK;
}

int32_t Describe(OrvoObject*, int32_t dispid, int32_t kind, int32_t* count, int32_t* types,
                 int32_t max_types) {
  const DispatchEntry* entry = FindEntry(dispid, static_cast<MemberKind>(kind));
  if (entry == nullptr) return ORVO_DISP_E_MEMBERNOTFOUND;
  *count = static_cast<int32_t>(entry->params.size());
  // At most max_types entries are written while count still reports them all, e.g. three
  // parameters with max_types 2 fill two.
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
  FreeResultText(value->text);
  *value = OrvoValue{ORVO_VT_EMPTY, 0, nullptr};
}

const OrvoObjectFunctions kObjectFunctions = {Release, GetIdsOfNames, Describe, Invoke, FreeValue};

int32_t CreateInstance(OrvoObjectHandle* handle) {
  *handle = OrvoObjectHandle{nullptr, nullptr};
  // The handle is already emptied, so a failed allocation leaves nothing for the caller to
  // release, and the count stays.
  OrvoObject* object = new (std::nothrow) OrvoObject;
  if (object == nullptr) return ORVO_E_FAIL;
  ++live_objects;
  *handle = OrvoObjectHandle{&kObjectFunctions, object};
  return ORVO_S_OK;
}

const OrvoClassObject kClassObject = {CreateInstance};

}  // namespace

const OrvoClassObject* ControlClassObject() { return &kClassObject; }

int LiveControlObjects() { return live_objects; }

}  // namespace mbus
