// What the secondary search keeps besides its mask while it walks the manufacturer, version and
// medium of the meters below a collision.
#ifndef MBUSCONTROL_ENGINE_ADDRESS_SEARCH_H_
#define MBUSCONTROL_ENGINE_ADDRESS_SEARCH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "mbuscontrol/engine/mb_telegram.h"

namespace mbus {

// The walk of a search of job 9006 over mask positions 9 to 16: the manufacturer (two bytes),
// version and medium, two hexadecimal digits each. Byte k (0 to 3, positions 9 + 2k and
// 10 + 2k) is walked only below a collision, in up to three phases:
//   1: its high digit h as h F (0F .. EF); below a collision its low digit (h0 .. hE) and then
//      h F again, taken as a value (a meter whose byte is hF answers only that),
//   2: its low digit behind an F: F0 .. FE,
//   3: while the line may hold slaves that compare a byte whole (an F digit selects only a
//      byte that holds that F), every byte without an F whose high digit phase 1 left out.
// A slave that takes F as the wildcard of its digit answers a phase-1 or phase-2 value of its
// own digit, so phase 3 is left out once a slave has shown that.
//
// A collision the walk went below stays open until the walk leaves its mask. If by then fewer
// than two meters read out or masks with an error line answer that mask, its meters were not
// all told apart (slaves that compare bytes beside slaves that compare digits, slaves that take
// the manufacturer only as one word, bytes FFh): the walk of whole values (MBWholeValueWalk)
// goes below it, and a collision that even that cannot account for gets its error line.
struct MBWalkedCollision {
  std::string mask;
  uint32_t kept = 0;  // the digits that the mask held as F values
};

// The walk of whole byte values 00h .. FEh below an open collision (`base`), byte by byte in the
// order of `bytes`: below a collision at one byte the next one, at the last byte an error line.
// While the digit walk has shown digit wildcards it first walks every byte that is a wildcard in
// the base (the digit walk left out whole values there); then, if the base's meters are still
// not accounted for and its manufacturer is a wildcard, version and medium with the
// manufacturer left at FFFFh (slaves that take the manufacturer only as one word answer no
// selection of one of its bytes).
struct MBWholeValueWalk {
  std::string base;        // the collision's mask; empty while no such walk runs
  std::vector<int> bytes;  // the bytes walked now, in order
  std::vector<int> then;   // the bytes walked next with the manufacturer left at FFFFh
  int level = 0;           // index in `bytes` of the deepest byte that holds a value
  std::string resume;      // the digit walk's next mask, selected once this walk has ended
};

struct MBDigitWalk {
  uint8_t phase[4] = {};                // phase of byte k; 0: not walked
  uint16_t lowWalked[4] = {};           // bit h: byte k's low digit was walked below high digit h
  uint32_t kept = 0;                    // bit p: digit p holds F as a value, not as the wildcard
  bool digitWildcards = false;          // a slave answered an F digit where its own digit is no F
  std::vector<std::string> known;       // addresses of the meters read out (MeterAddress)
  std::vector<std::string> unsplit;     // masks with an error line; each stands for a meter
  std::vector<MBWalkedCollision> open;  // collisions the walk is below, outermost first
  MBWholeValueWalk whole;
};

// A meter's secondary address in the layout of a 16-character mask: identification number,
// manufacturer (high byte first), version and medium as hexadecimal digits.
std::string MeterAddress(const MBTelegram& answer);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_ADDRESS_SEARCH_H_
