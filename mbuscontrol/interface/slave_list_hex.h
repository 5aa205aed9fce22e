// The hexadecimal form of a slave-list text: in every whole line of 51 characters the primary
// address (characters 0-2, decimal) becomes "0" and two hexadecimal digits and the medium
// (characters 17-18, decimal) two hexadecimal digits; a shorter rest stays as it is.
#ifndef MBUSCONTROL_INTERFACE_SLAVE_LIST_HEX_H_
#define MBUSCONTROL_INTERFACE_SLAVE_LIST_HEX_H_

#include <string>

namespace mbus {

std::string SlaveListToHex(std::string text);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_SLAVE_LIST_HEX_H_
