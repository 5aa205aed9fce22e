#include "mbuscontrol/interface/member_dispatch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/result_text.h"

namespace mbus {
namespace {

// The argument as the member takes it; false when its subtype does not fit the parameter.
bool ToMemberArg(const OrvoValue& value, ValueType type, MemberArg* arg) {
  if (value.type == ORVO_VT_EMPTY) return true;
  if (type == ValueType::kLong && value.type == ORVO_VT_LONG) {
    arg->present = true;
    arg->number = value.long_value;
    return true;
  }
  if (type == ValueType::kText && value.type == ORVO_VT_STRING) {
    arg->present = true;
    arg->text = value.text != nullptr ? value.text : "";
    return true;
  }
  return false;
}

// An entry of the dispatch table and the handler bound to it.
struct Bound {
  const DispatchEntry* entry = nullptr;
  MemberHandler handler = nullptr;
  bool answer_only = false;  // MemberBinding::answer_only
};

// The entries and their handlers by DISPID and kind slot, gathered once, so that a call finds
// both in one step.
const Bound* FindBound(int32_t dispid, MemberKind kind) {
  using Table = std::vector<std::array<Bound, kMemberKindSlots>>;
  static const Table table = [] {
    Table built;
    for (const DispatchEntry& entry : DispatchEntries()) {
      if (entry.dispid < 0) continue;
      const std::size_t at = static_cast<std::size_t>(entry.dispid);
      if (at >= built.size()) built.resize(at + 1);
      const int slot = MemberKindSlot(entry.kind);
      const MemberBinding* binding = FindBinding(entry.dispid, entry.kind);
      Bound& bound = built[at][static_cast<std::size_t>(slot)];
      bound.entry = FindEntry(entry.dispid, entry.kind);
      if (binding != nullptr) {
        bound.handler = binding->handler;
        bound.answer_only = binding->answer_only;
      }
    }
    return built;
  }();
  const int slot = MemberKindSlot(kind);
  if (dispid < 0 || static_cast<std::size_t>(dispid) >= table.size() || slot < 0) return nullptr;
  const Bound& bound = table[static_cast<std::size_t>(dispid)][static_cast<std::size_t>(slot)];
  return bound.entry != nullptr ? &bound : nullptr;
}

}  // namespace

int32_t InvokeEntry(int32_t dispid, MemberKind kind, const OrvoValue* args, int32_t count,
                    OrvoValue* result) {
  *result = OrvoValue{ORVO_VT_EMPTY, 0, nullptr};
  const Bound* bound = FindBound(dispid, kind);
  if (bound == nullptr) return ORVO_DISP_E_MEMBERNOTFOUND;
  const DispatchEntry* entry = bound->entry;
  if (count != static_cast<int32_t>(entry->params.size())) return ORVO_DISP_E_BADPARAMCOUNT;
  if (entry->params.size() > kMaxMemberArgs) return ORVO_DISP_E_BADPARAMCOUNT;
  MemberArgs member_args(entry->params.size());
  for (int32_t i = 0; i < count; ++i) {
    if (!ToMemberArg(args[i], entry->params[i], &member_args[i])) return ORVO_DISP_E_TYPEMISMATCH;
  }
  MemberResult member_result;
  if (bound->answer_only) {
    // Guarded by MBusLockTelegram alone (see MemberBinding).
    if (ServerActive()) bound->handler(member_args, &member_result);
  } else {
    MemberScope scope;
    if (scope.active() && bound->handler != nullptr) bound->handler(member_args, &member_result);
  }
  if (entry->result == ValueType::kLong) {
    result->type = ORVO_VT_LONG;
    result->long_value = member_result.number;
  } else if (entry->result == ValueType::kText) {
    const bool ready = member_result.ready != nullptr;
    const std::size_t size = ready ? member_result.ready_size : member_result.text.size();
    result->text =
        ready ? std::exchange(member_result.ready, nullptr) : NewResultText(member_result.text);
    if (result->text != nullptr) {
      result->type = ORVO_VT_STRING;
      // The length spares the caller counting the bytes; 0 (count them) for a giant text.
      if (size <= static_cast<std::size_t>(INT32_MAX)) {
        result->long_value = static_cast<int32_t>(size);
      }
    }
  }
  return ORVO_S_OK;
}

}  // namespace mbus
