#include "mbuscontrol/interface/dispatch_table.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace mbus {

// The data file's text; the build writes it into dispatch_table_data.cpp.
extern const char kDispatchTableText[];

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

ValueType TypeOf(std::string_view code, const std::string& line) {
  if (code == "L") return ValueType::kLong;
  if (code == "S") return ValueType::kText;
  if (code == "-") return ValueType::kNone;
  throw std::runtime_error("dispatch table: bad type in line: " + line);
}

struct Index {
  std::vector<DispatchEntry> entries;
  std::map<std::string, int32_t> by_name;                             // upper-case name
  std::map<std::pair<int32_t, int>, const DispatchEntry*> by_dispid;  // (dispid, kind)
};

const Index& TheIndex() {
  static const Index index = [] {
    Index built;
    built.entries = ParseDispatchTable(kDispatchTableText);
    for (const DispatchEntry& e : built.entries) {
      built.by_name.emplace(Upper(e.name), e.dispid);
      built.by_dispid.emplace(std::make_pair(e.dispid, static_cast<int>(e.kind)), &e);
    }
    return built;
  }();
  return index;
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
  auto it = index.by_name.find(Upper(name));
  return it == index.by_name.end() ? -1 : it->second;
}

const DispatchEntry* FindEntry(int32_t dispid, MemberKind kind) {
  const Index& index = TheIndex();
  auto it = index.by_dispid.find({dispid, static_cast<int>(kind)});
  return it == index.by_dispid.end() ? nullptr : it->second;
}

}  // namespace mbus
