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

// The regional reading of a text, or 0 when the text is no number.
double ReadWhenNumeric(const std::string& text) {
  return vb::IsNumeric(vb::Variant(text)) ? vb::CDbl(vb::Variant(text)) : 0.0;
}

// Second chance after a failed step: the text is tried once more with every "," made a
// "."; an empty text counts as 0. `result` keeps its value when that reading fails too.
void ReadAfterFailedStep(std::string& text, double& result) {
  text = ReplaceUpTo1000(text, ",", ".");
  if (text.empty()) {
    result = 0;
  } else if (vb::IsNumeric(vb::Variant(text))) {
    result = vb::CDbl(vb::Variant(text));
  }
}

bool IsEuroUnit(std::string_view einheit) {
  return einheit == "€" || einheit == "EUR" || einheit.empty();
}

}  // namespace

double ZahlAusText(const vb::Variant& wert, std::string_view einheit) {
  double result = 0;
  std::string s;
  try {
    s = vb::CStr(wert);
  } catch (const std::exception&) {
    // Null has no text: s stays empty and the steps below read it as 0.
    ReadAfterFailedStep(s, result);
  }

  // Swiss writing: apostrophes group the digits, the dot is the decimal separator.
  if (vb::InStr(s, "'") > 0) {
    s = ReplaceUpTo1000(s, "'", "");
    s = ReplaceUpTo1000(s, ".", ",");
    return ReadWhenNumeric(s);
  }

  // German writing with digit groups: a comma, and any dot stands before it.
  const int32_t first_dot = vb::InStr(s, ".");
  const int32_t first_comma = vb::InStr(s, ",");
  if (first_dot < first_comma) {
    s = ReplaceUpTo1000(s, ".", "");
    try {
      result = vb::CDbl(vb::Variant(s));
    } catch (const std::exception&) {
      ReadAfterFailedStep(s, result);
    }
    return result;
  }

  if (s.empty()) s.push_back('0');
  if (IsEuroUnit(einheit) && s.front() == '.') s = ReplaceUpTo1000(s, ".", ",");
  if (einheit == "SFr." && vb::InStr(s, ",") > 0) s = ReplaceUpTo1000(s, ",", ".");
  return ReadWhenNumeric(s);
}

std::string ZahlInSQLText(const vb::Variant& wert) {
  if (wert.IsNull()) return "0";
  return ReplaceUpTo1000(vb::CStr(vb::Variant(ZahlAusText(wert))), ",", ".");
}

}  // namespace orvo
