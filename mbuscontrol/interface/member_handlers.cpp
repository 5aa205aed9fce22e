#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "mbuscontrol/interface/member_call.h"

namespace mbus {
namespace {

using HandlerMap = std::map<std::pair<int32_t, int>, MemberHandler>;

void Add(HandlerMap& map, const std::vector<MemberBinding>& bindings) {
  for (const MemberBinding& b : bindings) {
    const int32_t dispid = FindDispId(b.name);
    if (dispid < 0 || FindEntry(dispid, b.kind) == nullptr) {
      throw std::logic_error(std::string("member without dispatch entry: ") + b.name);
    }
    map[{dispid, static_cast<int>(b.kind)}] = b.handler;
  }
}

const HandlerMap& Handlers() {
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

MemberHandler FindHandler(int32_t dispid, MemberKind kind) {
  auto it = Handlers().find({dispid, static_cast<int>(kind)});
  return it == Handlers().end() ? nullptr : it->second;
}

}  // namespace mbus
