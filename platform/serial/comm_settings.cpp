/*
 * Parses and formats the four-part serial settings text and derives how many bits one character
 * takes on the line. The parser splits on commas and trims blanks from each part. It validates all
 * four parts into a local copy and writes to the caller's struct only when every part passed.
 * Formatting prints the parity in lower case and turns the stop bits from tenths back into text.
 */
#include "platform/serial/comm_settings.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace platform::serial {
namespace {

// Only blanks are trimmed; tabs and other whitespace stay and then make the number checks fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool ToLong(std::string_view s, long& out) {
  if (s.empty()) return false;
  // from_chars accepts a leading minus, so "-9600" reads as a number and is refused by the baud
  // check. A "+" sign or any trailing text fails here.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool ParseCommSettings(std::string_view text, CommSettings& out) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // When no comma remains, `comma` is npos and substr takes the rest. "a,b" gives two parts, and
    // an empty text gives one empty part.
    parts.push_back(Trim(text.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 4) return false;
  CommSettings parsed;
  if (!ToLong(parts[0], parsed.baud) || parsed.baud <= 0) return false;
  if (parts[1].size() != 1) return false;
  // Upper-casing before the check lets "e" pass as 'E'.
  parsed.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
  if (std::string_view("NEOMS").find(parsed.parity) == std::string_view::npos) return false;
  long data_bits = 0;
  if (!ToLong(parts[2], data_bits) || data_bits < 4 || data_bits > 8) return false;
  parsed.data_bits = static_cast<int>(data_bits);
  if (parts[3] == "1") {
    parsed.stop_tenths = 10;
  } else if (parts[3] == "1.5") {
    parsed.stop_tenths = 15;
  } else if (parts[3] == "2") {
    parsed.stop_tenths = 20;
  } else {
    return false;
  }
  out = parsed;
  return true;
}

std::string FormatCommSettings(const CommSettings& settings) {
  // Any stop_tenths other than 15 or 20 prints as "1".
  std::string stop = settings.stop_tenths == 15 ? "1.5" : settings.stop_tenths == 20 ? "2" : "1";
  return std::to_string(settings.baud) + "," +
         static_cast<char>(std::tolower(static_cast<unsigned char>(settings.parity))) + "," +
         std::to_string(settings.data_bits) + "," + stop;
}

double BitsPerCharacter(const CommSettings& settings) {
  // Example: 19200,N,8,1 gives 1 + 8 + 0 + 1.0 = 10, and 9600,O,8,1.5 gives 1 + 8 + 1 + 1.5 =
  // 11.5.
  return 1.0 + settings.data_bits + (settings.parity == 'N' ? 0 : 1) + settings.stop_tenths / 10.0;
}

}  // namespace platform::serial
