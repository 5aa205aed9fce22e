// What the secondary search keeps between its steps besides its mask.
#ifndef MBUSCONTROL_ENGINE_ADDRESS_SEARCH_H_
#define MBUSCONTROL_ENGINE_ADDRESS_SEARCH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "mbuscontrol/engine/mb_telegram.h"

namespace mbus {

// The walk of a search of job 9006. The identification number (mask positions 1 to 8) is walked
// digit by digit, 0 to 9, each digit only below a collision at the digits before it. Below a
// collision at a whole number the bytes are walked as whole values 00h to FEh, each only below
// a collision at the bytes before it: first the version with the manufacturer left at FFFFh and
// the medium at FFh (every kind of slave answers its own version there: one that compares digits,
// one that compares whole bytes, one that takes the manufacturer only as one word), then the
// medium, then the manufacturer's high byte and its low byte; in a 24-character mask the
// fabrication number's digits follow. A collision at a number that holds F digits of its own
// and that the meters read out below it do not account for is walked the same way, its F
// digits kept as values.
//
// Where meters take an F digit of a selection as the wildcard of that digit, a value with an F
// digit hears the meters of every value it stands for; its collision is walked below only while
// that may find a meter whose own value it is (see SecondaryWalk::Judge in the source).
struct MBAddressWalk {
  bool wholeValues = false;            // the bytes of the mask are walked as whole values
  std::vector<std::string> known;      // addresses of the meters read out (MeterAddress)
  std::vector<std::string> digitSlaves;  // those read out at a value they match by an F digit
  std::vector<std::string> unsplit;    // masks with an error line; each stands for two meters
};

// A meter's secondary address in the layout of a 16-character mask: identification number,
// manufacturer (high byte first), version and medium as hexadecimal digits.
std::string MeterAddress(const MBTelegram& answer);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_ADDRESS_SEARCH_H_
