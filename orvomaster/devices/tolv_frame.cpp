/*
 * Builds and parses the frames of the Tolv ASCII protocol. Tolv_FrameBauen writes a request with
 * its data checksum. Tolv_AntwortZerlegen runs Parse, which takes the text between "y" and "x",
 * reads the fixed-width header fields and checks the answer by a rule chosen by its function. When
 * Parse refuses or throws, the record is reset. Both directions use one checksum: a byte sum
 * modulo a power of ten, written as digits.
 */
#include "orvomaster/devices/tolv_frame.h"

#include <exception>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::CLng;
using platform::vb::IsNumeric;
using platform::vb::Mid;
using platform::vb::Val;

// The field at `start` of `width` characters as a number; raises no fault, gives false when
// it is not numeric.
bool NumericField(std::string_view inner, int32_t start, int32_t width, int32_t& value) {
  const std::string field = Mid(inner, start, width);
  // IsNumeric is checked first, so letters in a header field refuse the frame instead of reading
  // as 0 through Val.
  if (!IsNumeric(field)) return false;
  value = CLng(Val(field));
  return true;
}

void Reset(TolvBefehlTyp& antwort) {
  antwort.Anlage = -1;
  antwort.Knoten = 0;
  antwort.Funktion = -1;
  antwort.Datei = -1;
  antwort.Pruefsumme = -1;
  antwort.Nummer = -1;
  antwort.Daten.clear();
}

// Parses and checks; false on any refusal (the caller resets the record).
bool Parse(TolvBefehlTyp& antwort, std::string_view text) {
  // InStr is 1-based and gives 0 when the text is absent. Without a "y", from is 1 and the inner
  // text starts at the beginning; an "x" before the "y" is refused.
  const int32_t x = platform::vb::InStr(text, "x");
  const int32_t y = platform::vb::InStr(text, "y");
  if (x == 0) return false;
  const int32_t from = y + 1;
  if (x < from) return false;
  const std::string inner = Mid(text, from, x - from);
  // The header is 24 characters: installation 1-4, node 5-8, function 9-10, file 11-12, checksum
  // 13-15 and number 16-24; the data starts at 25.
  if (platform::vb::Len(inner) < 24) return false;
  int32_t value = 0;
  if (!NumericField(inner, 1, 4, antwort.Anlage)) return false;
  if (!NumericField(inner, 5, 4, antwort.Knoten)) return false;
  if (!NumericField(inner, 9, 2, value)) return false;
  antwort.Funktion = static_cast<int16_t>(value);
  if (!NumericField(inner, 11, 2, value)) return false;
  antwort.Datei = static_cast<int16_t>(value);
  if (!NumericField(inner, 16, 9, antwort.Nummer)) return false;
  antwort.Daten = Mid(inner, 25);
  const std::string& daten = antwort.Daten;
  const int32_t length = platform::vb::Len(daten);
  switch (antwort.Funktion) {
    // Val compares the two checksums as numbers, so leading zeros do not matter.
    case 9: {
      if (length < 6) return false;
      // For 20 characters of data, the checksum is at positions 15-19, and it covers positions
      // 1-14.
      const std::string sum = Mid(daten, length - 5, 5);
      return Val(sum) == Val(Tolv_CRCBerechnen(platform::vb::Left(daten, length - 6), 5));
    }
    case 2:
      // Numeric data is a Tm and becomes text, with Pruefsumme 0. Other data keeps 8 characters
      // near the end: for 30 characters, positions 20-27.
      if (IsNumeric(daten)) {
        int32_t tm = CLng(Val(daten));
        antwort.Daten = TmToText(tm);
        antwort.Pruefsumme = 0;
      } else {
        antwort.Daten = Mid(daten, length - 10, 8);
      }
      return true;
    case 11:
      return true;
    default:
      // The header checksum must equal the data checksum, and the installation must differ from
      // the Mandant's: under Mandant "5", an answer from installation 5 is refused.
      if (!NumericField(inner, 13, 3, value)) return false;
      antwort.Pruefsumme = static_cast<int16_t>(value);
      if (value != CLng(Val(Tolv_CRCBerechnen(daten, 3)))) return false;
      return antwort.Anlage != Val(MandantNr);
  }
}

}  // namespace

std::string Tolv_CRCBerechnen(std::string_view text, int32_t n) {
  // An empty text gives "0", a single digit, not n zeros.
  if (text.empty()) return "0";
  int64_t sum = 0;
  // Bytes are summed as unsigned values: "AB" sums to 65+66 = 131, which gives "131" for n 3 and
  // "31" for n 2.
  for (const char c : text) sum += static_cast<unsigned char>(c);
  int64_t modulus = 1;
  for (int32_t i = 0; i < n; ++i) modulus *= 10;
  std::string digits = std::to_string(sum % modulus);
  // The result is padded to n digits with leading zeros: a sum of 7 with n 3 gives "007".
  if (static_cast<int32_t>(digits.size()) < n) digits.insert(0, n - digits.size(), '0');
  return digits;
}

std::string Tolv_CRCBerechnenText(int32_t mode, std::string_view text, int32_t& n) {
  // n is in-out: a 0 is replaced by 3, and the caller sees the 3.
  if (n == 0) n = 3;
  if (mode != 0 && mode != 1) return "0";
  return Tolv_CRCBerechnen(text, n);
}

std::string Tolv_FrameBauen(TolvBefehlTyp& befehl, int32_t knoten) {
  using platform::vb::Format;
  // Pruefsumme is set from Daten before the header is written, so the frame's checksum field
  // matches its data.
  befehl.Pruefsumme = static_cast<int16_t>(Val(Tolv_CRCBerechnen(befehl.Daten, 3)));
  // Format pads each field to its width; a wider value is written in full and moves the later
  // fields.
  return befehl.Start + Format(static_cast<double>(befehl.Anlage), "0000") +
         Format(static_cast<double>(knoten), "0000") +
         Format(static_cast<double>(befehl.Funktion), "00") +
         Format(static_cast<double>(befehl.Datei), "00") +
         Format(static_cast<double>(befehl.Pruefsumme), "000") +
         Format(static_cast<double>(befehl.Nummer), "000000000") + befehl.Daten + befehl.Ende;
}

bool Tolv_AntwortZerlegen(TolvBefehlTyp& antwort, std::string_view antwort_text) {
  // Parse fills antwort field by field, so a refusal partway through would leave a mix; Reset
  // clears it after both refusals and faults.
  bool accepted = false;
  try {
    accepted = Parse(antwort, antwort_text);
  } catch (const std::exception& error) {
    // A fault's text goes into LetzterFehler; a plain refusal leaves LetzterFehler as it was.
    LetzterFehler = error.what();
  }
  if (!accepted) Reset(antwort);
  return accepted;
}

}  // namespace orvo
