#ifndef MBUSCONTROL_ENGINE_METER_TEXT_H_
#define MBUSCONTROL_ENGINE_METER_TEXT_H_

#include <string>

namespace mbus {

// Appends one character of a text that a meter sent (a plain-text unit or a variable-length
// text value) to a UTF-8 string. Meters send 8-bit characters; bytes of 80h and above are read
// as ISO 8859-1, so that a degree sign B0h becomes "°" and the text stays valid UTF-8.
void AppendMeterCharacter(std::string& text, unsigned char byte);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_METER_TEXT_H_
