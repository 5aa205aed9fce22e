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

// The span of the true VIFEs in the `length` bytes of `vib`.
VifeSpan TrueVifes(const unsigned char* vib, int length);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_VIB_PARTS_H_
