#pragma once

#include <string>
#include <string_view>

#include "platform/vb/culture.h"

namespace platform::vb {

// What a named format of Format stands for ("Standard", "Medium Date", "Yes/No", ...; the
// name is read without regard to case).
struct NamedFormat {
  enum Kind {
    kNone,           // not a name: the pattern is read as written
    kGeneralNumber,  // the number as CStr writes it
    kCurrency,       // CurrencyText
    kNumberPattern,  // `pattern` is a number pattern ("Standard" is "#,##0.00")
    kDatePattern,    // `pattern` is a date pattern ("Short Time" is "hh:nn")
    kWords,          // `nonzero_text` for any value but 0, `zero_text` for 0 ("Ja"/"Nein")
  };
  Kind kind = kNone;
  std::string pattern;
  std::string nonzero_text;
  std::string zero_text;
};

// The named format `name` under `culture`; kind kNone when it names none.
NamedFormat FindNamedFormat(std::string_view name, const Culture& culture);

}  // namespace platform::vb
