#include "orvomaster/foundation/number_text.h"

#include <cstdint>
#include <exception>

#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Replaces up to 1000 occurrences, as every replacement of the number reader does.
std::string ReplaceUpTo1000(const std::string& text, std::string_view find, std::string_view with) {
  return vb::Replace(text, find, with, 1, 1000);
}

// The regional reading of a text; false (and 0) when the text is no number.
bool ReadWhenNumeric(const std::string& text, double& result) {
  result = 0;
  if (!vb::IsNumeric(vb::Variant(text))) return false;
  result = vb::CDbl(vb::Variant(text));
  return true;
}

// Second chance after a failed step: the text is tried once more with every "," made a
// "."; an empty text counts as 0. False when that reading fails too (`result` then 0).
bool ReadAfterFailedStep(std::string text, double& result) {
  text = ReplaceUpTo1000(text, ",", ".");
  if (text.empty()) {
    result = 0;
    return true;
  }
  return ReadWhenNumeric(text, result);
}

bool IsEuroUnit(std::string_view einheit) {
  return einheit == "€" || einheit == "EUR" || einheit.empty();
}

}  // namespace

bool ZahlTextLesen(const vb::Variant& wert, double& zahl, std::string_view einheit) {
  zahl = 0;
  std::string s;
  try {
    s = vb::CStr(wert);
  } catch (const std::exception&) {
    // Null has no text: s stays empty and the steps below read it as 0.
  }

  // Swiss writing: apostrophes group the digits, the dot is the decimal separator.
  if (vb::InStr(s, "'") > 0) {
    s = ReplaceUpTo1000(s, "'", "");
    s = ReplaceUpTo1000(s, ".", ",");
    return ReadWhenNumeric(s, zahl);
  }

  // German writing with digit groups: a comma, and any dot stands before it.
  const int32_t first_dot = vb::InStr(s, ".");
  const int32_t first_comma = vb::InStr(s, ",");
  if (first_dot < first_comma) {
    s = ReplaceUpTo1000(s, ".", "");
    try {
      zahl = vb::CDbl(vb::Variant(s));
      return true;
    } catch (const std::exception&) {
      return ReadAfterFailedStep(s, zahl);
    }
  }

  if (s.empty()) s.push_back('0');
  if (IsEuroUnit(einheit) && s.front() == '.') s = ReplaceUpTo1000(s, ".", ",");
  if (einheit == "SFr." && vb::InStr(s, ",") > 0) s = ReplaceUpTo1000(s, ",", ".");
  return ReadWhenNumeric(s, zahl);
}

double ZahlAusText(const vb::Variant& wert, std::string_view einheit) {
  double zahl = 0;
  ZahlTextLesen(wert, zahl, einheit);
  return zahl;
}

std::string ZahlInSQLText(const vb::Variant& wert) {
  if (wert.IsNull()) return "0";
  return ReplaceUpTo1000(vb::CStr(vb::Variant(ZahlAusText(wert))), ",", ".");
}

}  // namespace orvo
