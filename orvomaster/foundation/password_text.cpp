#include "orvomaster/foundation/password_text.h"

#include <string_view>
#include <vector>

#include "orvomaster/foundation/connection_secrets.h"
#include "platform/text/codepage.h"

namespace orvo {
namespace {

namespace text = platform::text;

// The Windows-1252 codes of a UTF-8 text; characters outside the code page count as "?", as
// the system's Asc gave them.
std::string ToCodes(std::string_view utf8) { return text::Utf8ToCp1252(utf8); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The codes given by the hex pairs of an "&h" text (as codes; the "&h" is skipped).
std::string CodesFromHex(std::string_view codes) {
  std::string out;
  for (size_t p = 2; p < codes.size(); p += 2) {
    int value = 0;
    for (size_t i = p; i < p + 2 && i < codes.size(); ++i) {
      const int digit = HexDigit(codes[i]);
      if (digit < 0) break;
      value = value * 16 + digit;
    }
    out += static_cast<char>(value);
  }
  return out;
}

// XOR of every code with the key, the key used cyclically from its first character.
std::string Scramble(std::string_view codes) {
  const std::vector<uint8_t> key = PasswordTextKey();
  std::string out;
  out.reserve(codes.size());
  for (size_t i = 0; i < codes.size(); ++i) {
    out += static_cast<char>(static_cast<uint8_t>(codes[i]) ^ key[i % key.size()]);
  }
  return out;
}

}  // namespace

int16_t PasswortCodieren(std::string& text, std::string& result) {
  // Work on Windows-1252 codes: one byte a character, as the key and the hex digits count.
  const std::string codes = ToCodes(text);
  const bool is_hex_text = text.rfind("&h", 0) == 0;
  const std::string scrambled = Scramble(is_hex_text ? CodesFromHex(codes) : codes);

  if (text.find("&h") != std::string::npos) {
    result = text::Cp1252ToUtf8(scrambled);
    return 0;
  }
  text = text::Cp1252ToUtf8(scrambled);
  static constexpr char kHex[] = "0123456789ABCDEF";
  result = "&h";
  for (const char c : scrambled) {
    const auto code = static_cast<uint8_t>(c);
    result += kHex[code >> 4];
    result += kHex[code & 0x0F];
  }
  return 0;
}

}  // namespace orvo
