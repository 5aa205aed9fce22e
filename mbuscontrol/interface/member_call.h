// How a member of the control interface is called: its arguments already of the entry's
// parameter types, and its result preset to "no data" (-1 or an empty text), which a member
// overwrites when it has a value. Members never fail; they leave the preset value.
#ifndef MBUSCONTROL_INTERFACE_MEMBER_CALL_H_
#define MBUSCONTROL_INTERFACE_MEMBER_CALL_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "mbuscontrol/interface/dispatch_table.h"
#include "mbuscontrol/interface/result_text.h"

namespace mbus {

// One argument. A text argument that the caller left Empty is absent (`present` false).
struct MemberArg {
  bool present = false;
  int32_t number = 0;
  std::string text;  // UTF-8
};

// The value of a get: `number` for a long result, `text` for a text result. A text getter that
// reads its text where it may only look under a lock may give it instead already as the
// returned text (`ready`, of NewResultText, `ready_size` bytes), sparing a copy; the dispatcher
// hands it on, and a result that is not handed on gives it back.
struct MemberResult {
  MemberResult() = default;
  ~MemberResult() { FreeResultText(ready); }
  MemberResult(const MemberResult&) = delete;
  MemberResult& operator=(const MemberResult&) = delete;

  int32_t number = -1;
  std::string text;
  char* ready = nullptr;
  std::size_t ready_size = 0;
};

// The most parameters an entry of the dispatch table has.
constexpr std::size_t kMaxMemberArgs = 6;

// The arguments of one call, read by index; held in place, so that a call allocates nothing
// for them. Only the `count` arguments of the call are built; an index beyond them reads as an
// absent argument.
class MemberArgs {
 public:
  // `count` arguments, each absent.
  explicit MemberArgs(std::size_t count) : count_(count < kMaxMemberArgs ? count : kMaxMemberArgs) {
    for (std::size_t i = 0; i < count_; ++i) new (&slots_[i].arg) MemberArg();
  }
  // The arguments given (at most kMaxMemberArgs of them), for members that call others.
  MemberArgs(std::initializer_list<MemberArg> args) : MemberArgs(args.size()) {
    std::size_t i = 0;
    for (const MemberArg& arg : args) {
      if (i < count_) slots_[i++].arg = arg;
    }
  }
  ~MemberArgs() {
    for (std::size_t i = 0; i < count_; ++i) slots_[i].arg.~MemberArg();
  }
  MemberArgs(const MemberArgs&) = delete;
  MemberArgs& operator=(const MemberArgs&) = delete;

  // Argument i of the call; i below size().
  MemberArg& operator[](std::size_t i) { return slots_[i].arg; }
  const MemberArg& operator[](std::size_t i) const { return i < count_ ? slots_[i].arg : Absent(); }
  std::size_t size() const { return count_; }

 private:
  static const MemberArg& Absent() {
    static const MemberArg absent;
    return absent;
  }

  // Room for one argument, built only when the call has it.
  union Slot {
    Slot() {}
    ~Slot() {}
    MemberArg arg;
  };
  Slot slots_[kMaxMemberArgs];
  std::size_t count_;
};
using MemberHandler = void (*)(const MemberArgs& args, MemberResult* result);

// The handler of one entry, by member name as in the dispatch table. `answer_only` marks a
// getter that reads nothing but the current channel's decoded answer, and reaches it only
// through WithAnswer (channel_access.h): it runs without the server's hold (MemberScope), as
// the channel table's entries change only under MBusLockTelegram, which WithAnswer holds.
struct MemberBinding {
  const char* name;
  MemberKind kind;
  MemberHandler handler;
  bool answer_only = false;
};

// The bindings of each group of members, from the file that implements them.
const std::vector<MemberBinding>& ConversionMembers();
const std::vector<MemberBinding>& OptionMembers();
const std::vector<MemberBinding>& FieldGetterMembers();
const std::vector<MemberBinding>& AnswerMembers();
const std::vector<MemberBinding>& ChannelMembers();
const std::vector<MemberBinding>& PortSettingMembers();
const std::vector<MemberBinding>& PortMembers();
const std::vector<MemberBinding>& CommandMembers();
const std::vector<MemberBinding>& SelectMembers();
const std::vector<MemberBinding>& LanguageMembers();
const std::vector<MemberBinding>& LayerMembers();
const std::vector<MemberBinding>& CookedMembers();
const std::vector<MemberBinding>& LogMembers();
const std::vector<MemberBinding>& ScriptMembers();
const std::vector<MemberBinding>& SlaveSearchMembers();
const std::vector<MemberBinding>& LogMergeMembers();
const std::vector<MemberBinding>& ModemMembers();
const std::vector<MemberBinding>& ServiceMembers();

// The handler of (dispid, kind); nullptr for the entries whose members come later (they keep
// the preset result and do nothing).
MemberHandler FindHandler(int32_t dispid, MemberKind kind);

// The binding of (dispid, kind); nullptr where FindHandler gives nullptr.
const MemberBinding* FindBinding(int32_t dispid, MemberKind kind);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_MEMBER_CALL_H_
