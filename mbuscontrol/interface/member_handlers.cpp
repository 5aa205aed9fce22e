// The handler of every member by DISPID and kind, gathered once from the groups of members.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "mbuscontrol/interface/member_call.h"

namespace mbus {
namespace {

// The bindings by DISPID and kind slot (MemberKindSlot); nullptr where none is bound.
using HandlerMap = std::vector<std::array<const MemberBinding*, kMemberKindSlots>>;

// Resolves each binding's name to its DISPID and stores a pointer to the binding at that DISPID
// and kind slot, growing the map so that index exists; rows added by resize hold nullptr in every
// slot. A name without a dispatch entry for its kind throws, and a later binding with the same
// DISPID and kind replaces an earlier one.
void Add(HandlerMap& map, const std::vector<MemberBinding>& bindings) {
  for (const MemberBinding& b : bindings) {
    const int32_t dispid = FindDispId(b.name);
    if (dispid < 0 || FindEntry(dispid, b.kind) == nullptr) {
      throw std::logic_error(std::string("member without dispatch entry: ") + b.name);
    }
    if (static_cast<std::size_t>(dispid) >= map.size()) {
      map.resize(static_cast<std::size_t>(dispid) + 1);
    }
    map[static_cast<std::size_t>(dispid)][MemberKindSlot(b.kind)] = &b;
  }
}

const HandlerMap& Handlers() {
  // Built on the first call; if Add throws, the static stays unbuilt and the next call tries
  // again.
  static const HandlerMap map = [] {
    HandlerMap built;
    Add(built, ConversionMembers());
    Add(built, OptionMembers());
    Add(built, FieldGetterMembers());
    Add(built, AnswerMembers());
    Add(built, ChannelMembers());
    Add(built, PortSettingMembers());
    Add(built, PortMembers());
    Add(built, CommandMembers());
    Add(built, SelectMembers());
    Add(built, LanguageMembers());
    Add(built, LayerMembers());
    Add(built, CookedMembers());
    Add(built, LogMembers());
    Add(built, ScriptMembers());
    Add(built, SlaveSearchMembers());
    Add(built, LogMergeMembers());
    Add(built, ModemMembers());
    Add(built, ServiceMembers());
    return built;
  }();
  return map;
}

}  // namespace

const MemberBinding* FindBinding(int32_t dispid, MemberKind kind) {
  const HandlerMap& handlers = Handlers();
  const int kind_slot = MemberKindSlot(kind);
  // A DISPID or kind slot outside the map gives nullptr, just as an in-range slot that no group
  // bound does.
  if (dispid < 0 || static_cast<std::size_t>(dispid) >= handlers.size() || kind_slot < 0) {
    return nullptr;
  }
  return handlers[static_cast<std::size_t>(dispid)][kind_slot];
}

MemberHandler FindHandler(int32_t dispid, MemberKind kind) {
  // nullptr both for an unknown entry and for an entry that has no binding.
  const MemberBinding* binding = FindBinding(dispid, kind);
  return binding != nullptr ? binding->handler : nullptr;
}

}  // namespace mbus
