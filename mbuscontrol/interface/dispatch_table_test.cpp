/*
 * Checks the parsed dispatch table against the data file's shape: entry and name counts, DISPID
 * order, lookup by name in any letter case, refusal of malformed lines, and that each entry and
 * each shared name pair reaches a handler through FindHandler.
 */
#include "mbuscontrol/interface/dispatch_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <stdexcept>

#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/testing/control_session.h"

namespace mbus {
namespace {

TEST(DispatchTableTest, HoldsAllEntriesInDispIdOrderGetBeforePut) {
  const std::vector<DispatchEntry>& entries = DispatchEntries();
  // 373 entries but, below, only 278 distinct names, so 95 entries repeat the name of another
  // entry.
  ASSERT_EQ(entries.size(), 373u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    names.insert(entries[i].name);
    if (i == 0) continue;
    const DispatchEntry& a = entries[i - 1];
    const DispatchEntry& b = entries[i];
    // Each step either raises the DISPID or goes from the get to the put of the same DISPID.
    EXPECT_TRUE(a.dispid < b.dispid ||
                (a.dispid == b.dispid && a.kind == MemberKind::kGet && b.kind == MemberKind::kPut))
        << a.name << " " << b.name;
    if (b.kind == MemberKind::kPut) {
      EXPECT_EQ(b.result, ValueType::kNone);
    }
  }
  // No entry takes more arguments than a member call can carry.
  for (const DispatchEntry& e : entries) EXPECT_LE(e.params.size(), kMaxMemberArgs) << e.name;
  EXPECT_EQ(names.size(), 278u);
}

TEST(DispatchTableTest, NamesAreFoundWithoutRegardToCase) {
  EXPECT_EQ(FindDispId("APPInterpretTelegramHex"), 147);
  EXPECT_EQ(FindDispId("appinterprettelegramhex"), 147);
  EXPECT_EQ(FindDispId("APPNoSuchMember"), -1);
  // DISPID 140 is a get with two number parameters and has no put.
  const DispatchEntry* vib = FindEntry(140, MemberKind::kGet);
  ASSERT_NE(vib, nullptr);
  EXPECT_EQ(vib->params, std::vector<ValueType>({ValueType::kLong, ValueType::kLong}));
  EXPECT_EQ(FindEntry(140, MemberKind::kPut), nullptr);
}

// Every name in every spelling leads to the first entry of that name; near misses, other
// numbers and other kinds find nothing.
TEST(DispatchTableTest, EveryNameAndEntryIsFoundAndNothingElse) {
  for (const DispatchEntry& e : DispatchEntries()) {
    std::string lower = e.name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int32_t dispid = FindDispId(e.name);
    EXPECT_EQ(FindDispId(lower), dispid) << e.name;
    // Appending a character or replacing the last one must miss, so a lookup never matches on a
    // prefix alone.
    EXPECT_EQ(FindDispId(e.name + "X"), -1) << e.name;
    EXPECT_EQ(FindDispId(e.name.substr(0, e.name.size() - 1) + "#"), -1) << e.name;
    ASSERT_NE(FindEntry(dispid, e.kind), nullptr) << e.name;
    EXPECT_EQ(FindEntry(dispid, e.kind)->name, e.name);
    // Pointer equality: FindEntry hands out the element of DispatchEntries itself, not a copy.
    EXPECT_EQ(FindEntry(e.dispid, e.kind), &e) << e.name;
  }
  EXPECT_EQ(FindDispId(""), -1);
  EXPECT_EQ(FindEntry(-1, MemberKind::kGet), nullptr);
  EXPECT_EQ(FindEntry(100000, MemberKind::kGet), nullptr);
  // 3 is none of the three kinds, so MemberKindSlot gives -1 and both lookups refuse it.
  EXPECT_EQ(FindEntry(147, static_cast<MemberKind>(3)), nullptr);
  EXPECT_EQ(FindHandler(147, static_cast<MemberKind>(3)), nullptr);
  EXPECT_EQ(FindHandler(100000, MemberKind::kMethod), nullptr);
}

TEST(DispatchTableTest, MalformedLinesAreRefused) {
  // An unknown kind, an unknown type and a line without name and result each throw. Comment and
  // blank lines are skipped, and only the part before each ':' sets a parameter's type.
  EXPECT_THROW(ParseDispatchTable("1 fetch X L\n"), std::runtime_error);
  EXPECT_THROW(ParseDispatchTable("1 get X Q\n"), std::runtime_error);
  EXPECT_THROW(ParseDispatchTable("1 get\n"), std::runtime_error);
  EXPECT_EQ(ParseDispatchTable("# note\n\n5 method Y - L:A S:B\n").at(0).params.size(), 2u);
}

TEST(DispatchTableTest, NamePairsShareOneImplementation) {
  // Each pair names one member twice; both names must resolve to one handler.
  const char* pairs[][2] = {{"APPAField", "ML2AField"},
                            {"APPCField", "ML2CField"},
                            {"APPCIField", "ML2CIField"},
                            {"COMIsOpen", "APPIsComOpen"},
                            {"APPReceiveError", "ML1ReceiveError"},
                            {"OPTLanguage", "LNGLanguage"},
                            {"OPTNumberOfLanguages", "LNGNumberOfLanguages"}};
  for (const auto& pair : pairs) {
    EXPECT_EQ(FindHandler(FindDispId(pair[0]), MemberKind::kGet),
              FindHandler(FindDispId(pair[1]), MemberKind::kGet))
        << pair[0];
  }
  EXPECT_EQ(FindHandler(FindDispId("COMSetIRDAOn"), MemberKind::kMethod),
            FindHandler(FindDispId("COMSetIRDAOff"), MemberKind::kMethod));
}

TEST(DispatchTableTest, EveryMemberHasItsHandler) {
  for (const DispatchEntry& entry : DispatchEntries()) {
    EXPECT_NE(FindHandler(entry.dispid, entry.kind), nullptr) << entry.name;
  }
}

}  // namespace
}  // namespace mbus
