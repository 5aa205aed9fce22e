// The slave-list lines of the searches: 51 characters each, positions counted from 0:
// 0-2 primary address (500 + address in error lines), 3-10 identification number as
// hexadecimal digits, 11-13 manufacturer, 14-16 version, 17-18 medium, 19-30 customer location,
// 31-42 customer, 43-50 fabrication number.
#ifndef MBUSCONTROL_ENGINE_SLAVE_LIST_LINE_H_
#define MBUSCONTROL_ENGINE_SLAVE_LIST_LINE_H_

#include <string>

#include "mbuscontrol/engine/mb_telegram.h"

namespace mbus {

// The line of a decoded answer.
std::string SlaveListLine(const MBTelegram& answer);

// The error line of the primary search at `address`.
std::string PrimaryErrorLine(int address);

// The error line of a secondary search of job `searchCode` (9006 or 9007) at `mask`.
std::string SecondaryErrorLine(int searchCode, const std::string& mask);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_SLAVE_LIST_LINE_H_
