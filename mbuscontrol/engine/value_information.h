#ifndef MBUSCONTROL_ENGINE_VALUE_INFORMATION_H_
#define MBUSCONTROL_ENGINE_VALUE_INFORMATION_H_

#include <string>
#include <string_view>

namespace mbus {

// Unit texts of a record's value information block (VIF and VIFEs), in the current language.
// `status` is the decoded answer's status: 0 and 2 mean fixed data, where vib[0] is a 6-bit
// fixed-data unit code. `vib` must hold `length` bytes; lengths outside 1..270 give "".
// A plain-text VIB is [VIF, L, L characters in reading order, VIFEs...]: bytes after the text
// (within `length`) are read as the VIFEs that follow a plain-text VIF with its extension bit.
// The bytes after VIF FFh, and after a VIFE 7Fh/FFh, belong to the manufacturer and are shown
// in hexadecimal.

// True for the answer status values of a fixed-data answer.
bool IsFixedDataStatus(int status);

// The readable unit text, e.g. "Energy 100 [Wh]->per second".
std::string VIBInterpret(int status, const unsigned char* vib, int length);

// *text = VIBInterpret(...), reusing the buffer *text already has (a caller may keep one from
// call to call).
void VIBInterpretInto(int status, const unsigned char* vib, int length, std::string* text);

// The unit of a unit text: what stands inside its first "[...]" (up to its end when no "]"
// follows), or the whole text when it has no "[" before its last character, cut at a "]".
std::string_view UnitOfVIBText(std::string_view text);

// *unit = UnitOfVIBText(VIBInterpret(...)). The whole text is built only where what follows
// the first table text could change its unit (a plain-text or manufacturer VIF, a non-metric
// VIFE, or a table text without a whole "[...]").
void VIBUnitInto(int status, const unsigned char* vib, int length, std::string* unit);

// The unit of VIBUnitInto where it is part of a table text (which stays as long as the library
// is loaded): true and *unit viewing it; false where the whole text has to be built.
bool VIBUnitSlice(int status, const unsigned char* vib, int length, std::string_view* unit);

// Unit classes of VIBInterpret2 (1..16 map to a base unit, 99 = no class).
constexpr int kNoUnitClass = 99;

// The unit text normalised to its class's base unit, with the factor that turns a raw value
// into that unit.
struct NormalisedUnit {
  std::string text;
  int unitClass = kNoUnitClass;
  double factor = 1.0;
};
NormalisedUnit VIBInterpret2(int status, const unsigned char* vib, int length);

// The decimal multiplier (1, 10 or 100) written into a code's English unit text.
// kind 0 or 2: `vif` is a fixed-data unit code; any other kind: a variable-data VIF with its
// first VIFE (used for the extension tables FBh and FDh).
int VIBMultiplierCheck(unsigned char vif, unsigned char vife, int kind);

// Rewrites metric unit names in the text to their non-metric names ("[l]" -> "[USgal]").
void VIBMetric2NonMetric(std::string& text);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_VALUE_INFORMATION_H_
