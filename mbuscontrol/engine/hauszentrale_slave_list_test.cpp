// The central unit's slave list turned into slave-list lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mbuscontrol/engine/mb_layer2.h"

namespace mbus {
namespace {

// The 32 F characters that close each line in place of the unknown numbers.
const std::string kFs(32, 'F');

std::string Prepare(const std::string& reply) {
  MBLayer2 layer;
  // The old text shows that Prepare replaces the list rather than appending to it, even when no
  // entry is found.
  layer.slaveList = "left from before";
  std::memcpy(layer.layer1.receiveBuffer, reply.data(), reply.size());
  layer.layer1.receivedCount = static_cast<int32_t>(reply.size());
  layer.PrepareHauszentraleSlaveList();
  EXPECT_EQ(layer.slaveListReady, 1);
  return layer.slaveList;
}

TEST(HauszentraleSlaveListTest, EntriesBecomeLinesWithBlanksAsZeros) {
  // In the first entry the blanks in address and version become zeros. In the second the '-'
  // separators are dropped and the letters are kept. Each line has 19 field characters plus 32 F,
  // so two lines give 102.
  const std::string reply = std::string("\x1B\x1B\x1B\x20", 4) + "  512345678 ABC   1 07\r\n" +
                            std::string("\x1B\x1B\x1B\x20", 4) + "250 1234567-LUG-  2-04 trailing";
  const std::string list = Prepare(reply);
  EXPECT_EQ(list.size(), 102u);
  EXPECT_EQ(list, "00512345678ABC00107" + kFs + "25001234567LUG00204" + kFs);
}

TEST(HauszentraleSlaveListTest, TheListEndsAtAnEntryNotWhollyReceived) {
  const std::string lead("\x1B\x1B\x1B\x20", 4);
  const struct {
    const char* what;
    std::string reply;
    std::string list;
  } cases[] = {
      {"no entries", lead, ""},
      {"a short reply", lead + "  5", ""},
      {"second entry cut", lead + "  512345678 ABC   1 07" + lead + "  6123",
       "00512345678ABC00107" + kFs},
      {"entry not starting with a digit", lead + "X 512345678 ABC   1 07", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Prepare(c.reply), c.list);
  }
}

}  // namespace
}  // namespace mbus
