// The dispatch table of the control interface: every entry of IMBusKuvX with its DISPID, kind,
// name, result type and parameters, read from the checked-in data file dispatch_table.txt
// (compiled into the library). 373 entries under 278 names.
#ifndef MBUSCONTROL_INTERFACE_DISPATCH_TABLE_H_
#define MBUSCONTROL_INTERFACE_DISPATCH_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mbus {

enum class MemberKind { kMethod = 1, kGet = 2, kPut = 4 };

// The three kinds as the indexes 0, 1 and 2 of a per-DISPID table; -1 for any other value.
constexpr int kMemberKindSlots = 3;
constexpr int MemberKindSlot(MemberKind kind) {
  switch (kind) {
    case MemberKind::kMethod:
      return 0;
    case MemberKind::kGet:
      return 1;
    case MemberKind::kPut:
      return 2;
  }
  return -1;
}

// The type of a parameter or result: a 32-bit signed number or a text.
enum class ValueType { kNone, kLong, kText };

struct DispatchEntry {
  int32_t dispid = 0;
  MemberKind kind = MemberKind::kMethod;
  std::string name;
  ValueType result = ValueType::kNone;  // gets only
  std::vector<ValueType> params;        // a put's new value last
};

// All entries in file order (ascending DISPID, get before put).
const std::vector<DispatchEntry>& DispatchEntries();

// The DISPID of a member name compared without regard to letter case; -1 when unknown.
int32_t FindDispId(std::string_view name);

// The entry (dispid, kind), or nullptr.
const DispatchEntry* FindEntry(int32_t dispid, MemberKind kind);

// Parses the text of the data file; throws std::runtime_error on a malformed line.
std::vector<DispatchEntry> ParseDispatchTable(std::string_view text);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_DISPATCH_TABLE_H_
