#include "mbuscontrol/engine/vib_parts.h"

namespace mbus {

VifeSpan TrueVifes(const unsigned char* vib, int length) {
  VifeSpan span;
  if (vib == nullptr || length <= 1) {
    span.first = span.end = length > 0 ? length : 0;
    return span;
  }
  const unsigned char vif = vib[0];
  int first = 1;
  if (vif == 0xFF) {
    first = length;  // manufacturer-specific bytes only
  } else if ((vif & 0x7F) == 0x7C) {
    first = 2 + vib[1];  // behind the length byte and the text
  } else if (vif == 0xFB || vif == 0xFD) {
    first = 2;  // behind the code of the extension table
  }
  if (first > length) first = length;
  span.first = first;
  span.end = first;
  while (span.end < length && (vib[span.end] & 0x7F) != 0x7F) ++span.end;
  if (span.end < length) span.manufacturer = span.end;
  return span;
}

}  // namespace mbus
