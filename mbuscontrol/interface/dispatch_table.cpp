#include "mbuscontrol/interface/dispatch_table.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace mbus {

// The data file's text; the build writes it into dispatch_table_data.cpp.
extern const char kDispatchTableText[];

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// FNV-1a over the upper-case letters of a name, so that every spelling of a name hashes alike.
uint32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(UpperAscii(c))) * 16777619u;
  return hash;
}

ValueType TypeOf(std::string_view code, const std::string& line) {
  if (code == "L") return ValueType::kLong;
  if (code == "S") return ValueType::kText;
  if (code == "-") return ValueType::kNone;
  throw std::runtime_error("dispatch table: bad type in line: " + line);
}

// Slots of a hash table of the names: a power of two well above the 278 names, so that a
// lookup rarely probes more than one slot.
constexpr uint32_t kNameSlots = 1024;

// One name of the table: its upper-case spelling and its DISPID.
struct NamedDispId {
  std::string upper;
  int32_t dispid;
};

// The lookups of the table, built once: names by hash (open addressing, no allocation per
// lookup) and entries by (dispid, kind) in a table indexed by the DISPID.
struct Index {
  std::vector<DispatchEntry> entries;
  std::vector<NamedDispId> names;
  std::vector<int16_t> name_slots;  // index into names, -1 for a free slot
  std::vector<std::array<const DispatchEntry*, kMemberKindSlots>> by_dispid;
};

const Index& TheIndex() {
  static const Index index = [] {
    Index built;
    built.entries = ParseDispatchTable(kDispatchTableText);
    built.name_slots.assign(kNameSlots, -1);
    for (const DispatchEntry& e : built.entries) {
      if (e.dispid < 0) throw std::runtime_error("dispatch table: negative DISPID");
      if (static_cast<std::size_t>(e.dispid) >= built.by_dispid.size()) {
        built.by_dispid.resize(static_cast<std::size_t>(e.dispid) + 1);
      }
      auto& slots = built.by_dispid[static_cast<std::size_t>(e.dispid)];
      const int kind_slot = MemberKindSlot(e.kind);
      if (slots[kind_slot] == nullptr) slots[kind_slot] = &e;
      std::string upper = Upper(e.name);
      uint32_t slot = NameHash(upper) & (kNameSlots - 1);
      bool known = false;
      while (built.name_slots[slot] >= 0) {
        if (built.names[built.name_slots[slot]].upper == upper) known = true;
        if (known) break;
        slot = (slot + 1) & (kNameSlots - 1);
      }
      if (known) continue;  // the first entry of a name gives its DISPID
      built.name_slots[slot] = static_cast<int16_t>(built.names.size());
      built.names.push_back({std::move(upper), e.dispid});
    }
    return built;
  }();
  return index;
}

// True when `name` spelt in any case is `upper`.
bool SameName(std::string_view name, const std::string& upper) {
  if (name.size() != upper.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (UpperAscii(name[i]) != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<DispatchEntry> ParseDispatchTable(std::string_view text) {
  std::vector<DispatchEntry> entries;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    DispatchEntry e;
    std::string kind, result, param;
    if (!(fields >> e.dispid >> kind >> e.name >> result)) {
      throw std::runtime_error("dispatch table: short line: " + line);
    }
    if (kind == "get") {
      e.kind = MemberKind::kGet;
    } else if (kind == "put") {
      e.kind = MemberKind::kPut;
    } else if (kind == "method") {
      e.kind = MemberKind::kMethod;
    } else {
      throw std::runtime_error("dispatch table: bad kind in line: " + line);
    }
    e.result = TypeOf(result, line);
    while (fields >> param) {
      const std::size_t colon = param.find(':');
      if (colon == std::string::npos) throw std::runtime_error("dispatch table: " + line);
      e.params.push_back(TypeOf(param.substr(0, colon), line));
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

const std::vector<DispatchEntry>& DispatchEntries() { return TheIndex().entries; }

int32_t FindDispId(std::string_view name) {
  const Index& index = TheIndex();
  uint32_t slot = NameHash(name) & (kNameSlots - 1);
  for (int16_t at = index.name_slots[slot]; at >= 0; at = index.name_slots[slot]) {
    const NamedDispId& named = index.names[static_cast<std::size_t>(at)];
    if (SameName(name, named.upper)) return named.dispid;
    slot = (slot + 1) & (kNameSlots - 1);
  }
  return -1;
}

const DispatchEntry* FindEntry(int32_t dispid, MemberKind kind) {
  const Index& index = TheIndex();
  const int kind_slot = MemberKindSlot(kind);
  if (dispid < 0 || static_cast<std::size_t>(dispid) >= index.by_dispid.size() || kind_slot < 0) {
    return nullptr;
  }
  return index.by_dispid[static_cast<std::size_t>(dispid)][kind_slot];
}

}  // namespace mbus
