// The slave-list lines of the searches: 51 characters each, positions counted from 0:
// 0-2 primary address (500 + address in error lines), 3-10 identification number as
// hexadecimal digits, 11-13 manufacturer, 14-16 version, 17-18 medium, 19-30 customer location,
// 31-42 customer, 43-50 fabrication number.
#ifndef MBUSCONTROL_ENGINE_SLAVE_LIST_LINE_H_
#define MBUSCONTROL_ENGINE_SLAVE_LIST_LINE_H_

#include <cstdint>
#include <string>

#include "mbuscontrol/engine/mb_telegram.h"

namespace mbus {

// The line of a decoded answer.
std::string SlaveListLine(const MBTelegram& answer);

// The error line of the primary search at `address`.
std::string PrimaryErrorLine(int address);

// The error line of a secondary search of job `searchCode` (9006 or 9007) at `mask`.
std::string SecondaryErrorLine(int searchCode, const std::string& mask);

// The hexadecimal form of a slave-list text (lines of 51 characters one after the other): in
// every complete line the decimal address at 0-2 becomes "0" and the two hexadecimal digits of
// its low byte (37 gives "025", error address 537 gives "019") and the decimal medium at 17-18
// its two hexadecimal digits (21 gives "15"). A last incomplete line stays as it is.
std::string SlaveListHexForm(std::string text);

// Block `block` of a slave-list text: ten lines (510 characters) from line 10 x block on; empty
// beyond the end; a negative block counts as 0.
std::string SlaveListBlock(const std::string& text, int32_t block);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_SLAVE_LIST_LINE_H_
