#ifndef MBUSCONTROL_ENGINE_VIB_PARTS_H_
#define MBUSCONTROL_ENGINE_VIB_PARTS_H_

namespace mbus {

// Where the true VIFEs of a value information block lie: vib[first] to vib[end - 1].
//
// A VIB is [VIF, VIFEs...]; after FBh and FDh the first byte behind the VIF is the code of the
// extension table, after a plain-text VIF come the length byte and the text, and after VIF FFh
// every byte is the manufacturer's. None of those is a VIFE. A VIFE 7Fh or FFh announces that
// the rest belongs to the manufacturer: the true VIFEs end before it, and `manufacturer` is its
// index (-1 when there is none).
struct VifeSpan {
  int first = 0;
  int end = 0;
  int manufacturer = -1;
};

// The span of the true VIFEs in the `length` bytes of `vib`. Inline, as every record's decoding
// and unit text asks for it, most often of a lone VIF.
inline VifeSpan TrueVifes(const unsigned char* vib, int length) {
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

#endif  // MBUSCONTROL_ENGINE_VIB_PARTS_H_
