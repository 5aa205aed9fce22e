#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::db {

// UTF-8 (the program's text) <-> UTF-16 (unixODBC's SQLWCHAR). The ODBC backend talks to the
// drivers through the wide calls only, so that the driver, not the locale, converts to the
// server's character set.

// Bytes that are not valid UTF-8 become U+FFFD; code points above U+FFFF become surrogate
// pairs.
std::u16string ToUtf16(std::string_view utf8);

// An unpaired surrogate becomes U+FFFD.
std::string FromUtf16(const char16_t* text, size_t length);
std::string FromUtf16(std::u16string_view text);

}  // namespace platform::db
