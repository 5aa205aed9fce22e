// The slave list of a central unit, as it answers ESC ESC ESC 20h, turned into slave-list lines.
//
// Each entry is led by a run of ESC bytes and one further byte; its text holds the address
// (3 characters), the identification (8), a separator, the manufacturer (3), a separator, the
// version (3), a separator and the medium (2). Blanks among the digits read as "0"; customer
// location, customer number and fabrication number are unknown and become 32 "F".
#include <string>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_layer2.h"

namespace mbus {

namespace {

constexpr unsigned char kEsc = 0x1B;
// Characters of an entry text that a line is built from.
constexpr int kEntryLength = 22;

// Appends `count` characters from `from`, a blank as "0" when `blankAsZero`.
void AppendField(std::string& line, const unsigned char* from, int count, bool blankAsZero) {
  for (int i = 0; i < count; ++i) {
    const char c = static_cast<char>(from[i]);
    line.push_back(blankAsZero && c == ' ' ? '0' : c);
  }
}

}  // namespace

void MBLayer2::PrepareHauszentraleSlaveList() {
  const unsigned char* b = layer1.receiveBuffer;
  const int n = layer1.receivedCount;
  std::string text;
  int cursor = 0;
  while (cursor < n && b[cursor] == kEsc) ++cursor;
  for (;;) {
    const int start = cursor + 1;
    if (start + kEntryLength > n) break;
    if (!(b[start] == ' ' || (b[start] >= '0' && b[start] <= '9'))) break;
    const unsigned char* e = b + start;
    AppendField(text, e, 3, true);
    AppendField(text, e + 3, 8, true);
    AppendField(text, e + 12, 3, false);
    AppendField(text, e + 16, 3, true);
    AppendField(text, e + 20, 2, true);
    text.append(32, 'F');
    cursor = start;
    while (cursor < n && b[cursor] != kEsc) ++cursor;
    while (cursor < n && b[cursor] == kEsc) ++cursor;
  }
  MBusLockGuard lock(MBusLockResultList);
  slaveList = std::move(text);
  slaveListReady = 1;
}

}  // namespace mbus
