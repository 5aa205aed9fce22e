#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::vb {

// `text` made exactly `length` characters long, as VB's String * n stores it: a longer text
// is cut, a shorter one padded with blanks on the right. Characters, not bytes, are counted.
std::string FitToLength(std::string_view text, int32_t length);

// VB's fixed-length String * N as a plain value: it always holds exactly N characters.
// Assigning a text pads or cuts it (FitToLength); reading gives all N characters, trailing
// blanks included. A new one holds N blanks, as VB's did.
template <int32_t N>
class FixedString {
 public:
  FixedString() : text_(FitToLength("", N)) {}
  FixedString(std::string_view text) : text_(FitToLength(text, N)) {}  // NOLINT: as VB assigns
  FixedString(const std::string& text) : text_(FitToLength(text, N)) {}  // NOLINT
  FixedString(const char* text) : text_(FitToLength(text, N)) {}         // NOLINT

  FixedString& operator=(std::string_view text) {
    text_ = FitToLength(text, N);
    return *this;
  }
  FixedString& operator=(const std::string& text) { return *this = std::string_view(text); }
  FixedString& operator=(const char* text) { return *this = std::string_view(text); }

  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }  // NOLINT: read like a String

  friend bool operator==(const FixedString& a, const FixedString& b) { return a.text_ == b.text_; }
  friend bool operator==(const FixedString& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string text_;
};

}  // namespace platform::vb
