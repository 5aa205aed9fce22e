/*
 * Maps the names Format accepts to a NamedFormat by comparing the name, without regard to case,
 * against each known name in turn. Number and date names become fixed patterns for the number or
 * date writer. The three word pairs take their texts from the culture. An unknown name yields a
 * default NamedFormat of kind kNone.
 */
#include "platform/vb/format_named.h"

#include <cctype>

namespace platform::vb {
namespace {

// Strings of different length fail at once. The cast to unsigned char keeps bytes above 127 from
// reaching tolower as negative values.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

NamedFormat Pattern(NamedFormat::Kind kind, std::string pattern) {
  NamedFormat out;
  out.kind = kind;
  out.pattern = std::move(pattern);
  return out;
}

// The culture's texts are copied, so the result stays valid after the culture is gone.
NamedFormat Words(const std::string& nonzero_text, const std::string& zero_text) {
  NamedFormat out;
  out.kind = NamedFormat::kWords;
  out.nonzero_text = nonzero_text;
  out.zero_text = zero_text;
  return out;
}

}  // namespace

NamedFormat FindNamedFormat(std::string_view name, const Culture& culture) {
  using K = NamedFormat::Kind;
  if (SameText(name, "General Number")) return Pattern(K::kGeneralNumber, {});
  if (SameText(name, "Currency")) return Pattern(K::kCurrency, {});
  // At least one integer digit and two decimals; "Standard" also groups thousands.
  if (SameText(name, "Fixed")) return Pattern(K::kNumberPattern, "0.00");
  if (SameText(name, "Standard")) return Pattern(K::kNumberPattern, "#,##0.00");
  if (SameText(name, "Percent")) return Pattern(K::kNumberPattern, "0.00%");
  if (SameText(name, "Scientific")) return Pattern(K::kNumberPattern, "0.00E+00");
  if (SameText(name, "Yes/No")) return Words(culture.yes_text, culture.no_text);
  if (SameText(name, "True/False")) return Words(culture.true_text, culture.false_text);
  if (SameText(name, "On/Off")) return Words(culture.on_text, culture.off_text);
  if (SameText(name, "General Date")) return Pattern(K::kDatePattern, "c");
  if (SameText(name, "Long Date")) return Pattern(K::kDatePattern, "dddddd");
  if (SameText(name, "Medium Date")) return Pattern(K::kDatePattern, "dd-mmm-yy");
  if (SameText(name, "Short Date")) return Pattern(K::kDatePattern, "ddddd");
  if (SameText(name, "Long Time")) return Pattern(K::kDatePattern, "ttttt");
  // With a culture whose designators are empty, this leaves only the space after the minutes
  // ("05:22 ").
  if (SameText(name, "Medium Time")) return Pattern(K::kDatePattern, "hh:nn AMPM");
  if (SameText(name, "Short Time")) return Pattern(K::kDatePattern, "hh:nn");
  // Kind kNone with empty strings: the caller reads the name as a pattern itself.
  return {};
}

}  // namespace platform::vb
