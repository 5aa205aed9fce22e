// Frame data and log texts of the executor's frame jobs.
#include "mbuscontrol/engine/job_frames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

namespace {

// A CI outside the four listed values gives an empty name, so the log text goes on directly with
// the mask fields.
std::string SelectionName(int ci, const char* base) {
  switch (ci) {
    case 0x52:
      return std::string(base) + ": ";
    case 0x56:
      return std::string(base) + "1: ";
    case 0x51:
      return std::string(base) + "2: ";
    case 0x55:
      return std::string(base) + "3: ";
    default:
      return "";
  }
}

// Little-endian: 0x12345678 is appended as 78 56 34 12.
void PutValue(std::vector<unsigned char>& data, uint32_t value) {
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The leading decimal number of a text (blanks skipped); 0 when there is none.
uint32_t LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // A long digit run wraps modulo 2^32 instead of stopping.
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  return value;
}

}  // namespace

// Positions are 1-based and inclusive. substr clips at the end, so a 10-character mask gives only
// characters 9 and 10 for positions 9 to 12.
std::string MaskChars(const std::string& mask, size_t from, size_t to) {
  if (from > mask.size()) return "";
  return mask.substr(from - 1, to - from + 1);
}

// pos is 0-based. Fewer than two characters left, or digits HexAscToByte refuses, give the
// rejected value.
unsigned char MaskByte(const std::string& mask, size_t pos, unsigned char rejected) {
  if (pos + 2 > mask.size()) return rejected;
  unsigned char byte = 0;
  return MBChannel::HexAscToByte(mask.c_str() + pos, &byte) ? byte : rejected;
}

MBJobFrame SelectionFrame(const std::string& mask, int ci, const std::string& head) {
  MBJobFrame f;
  const size_t n = mask.size();
  // For CI 52h and below, the identification bytes go out in reverse order and the two
  // manufacturer bytes are swapped, e.g. mask "12345678" sends 78 56 34 12.
  const bool reversed = ci <= 0x52;
  unsigned char id[4];
  for (int i = 0; i < 4; ++i) id[i] = MaskByte(mask, static_cast<size_t>(2 * i));
  for (int i = 0; i < 4; ++i) f.data.push_back(reversed ? id[3 - i] : id[i]);
  const unsigned char m0 = MaskByte(mask, 8), m1 = MaskByte(mask, 10);
  f.data.push_back(reversed ? m1 : m0);
  f.data.push_back(reversed ? m0 : m1);
  f.data.push_back(MaskByte(mask, 12));
  f.data.push_back(MaskByte(mask, 14));
  bool anyManufacturer = false;
  // The mask length selects the tail. Up to 16 characters add nothing; 17 or 18 add three bytes,
  // the last being 253 when missing. Up to 24 add four fabrication bytes, ordered like the
  // identification; longer masks add six bytes as given.
  if (n <= 16) {
    const unsigned char b5 = f.data[4], b6 = f.data[5];
    // Only an exactly 16-character mask with this manufacturer pair, in the CI's byte order, turns
    // bytes 4 to 7 into FFh.
    anyManufacturer =
        n == 16 && (reversed ? (b5 == 0x38 && b6 == 0x19) : (b5 == 0x19 && b6 == 0x38));
    if (anyManufacturer) {
      for (size_t i = 4; i < 8; ++i) f.data[i] = 0xFF;
    }
  } else if (n <= 18) {
    f.data.push_back(0x01);
    f.data.push_back(0x7A);
    f.data.push_back(MaskByte(mask, 16, 253));
  } else if (n <= 24) {
    f.data.push_back(0x0C);
    f.data.push_back(0x78);
    unsigned char fab[4];
    for (int i = 0; i < 4; ++i) fab[i] = MaskByte(mask, static_cast<size_t>(16 + 2 * i));
    for (int i = 0; i < 4; ++i) f.data.push_back(reversed ? fab[3 - i] : fab[i]);
  } else {
    for (int i = 0; i < 6; ++i) f.data.push_back(MaskByte(mask, static_cast<size_t>(16 + 2 * i)));
  }
  std::string t = head + SelectionName(ci, "Standard") + MaskChars(mask, 1, 8) + "," +
                  MaskChars(mask, 9, 12) + "," + MaskChars(mask, 13, 14) + "," +
                  MaskChars(mask, 15, 16) + ",";
  // The tail characters logged end at position 18, 24 or 28 to match the tail sent.
  if (n > 16) t += MaskChars(mask, 17, n <= 18 ? 18 : n <= 24 ? 24 : 28) + ",";
  // The last field's trailing comma becomes the '|' that closes the text.
  t.back() = '|';
  // The last 11 characters hold the manufacturer, version and medium fields with their separators,
  // so the log shows F's where FFh bytes were sent.
  if (anyManufacturer && t.size() > 11) t.replace(t.size() - 11, 11, "FFFF,FF,FF,");
  f.logText = t;
  return f;
}

MBJobFrame CustomerSelectionFrame(const std::string& mask, int ci, const std::string& head) {
  MBJobFrame f;
  // Eight FFh bytes, then two records of three fixed bytes and six mask bytes each. The six bytes
  // come from 12 hex digits in reverse, so digits 11 and 12 go first.
  f.data.assign(8, 0xFF);
  f.data.insert(f.data.end(), {0x06, 0xFD, 0x11});
  for (int i = 5; i >= 0; --i) f.data.push_back(MaskByte(mask, static_cast<size_t>(2 * i)));
  f.data.insert(f.data.end(), {0x06, 0xFD, 0x10});
  for (int i = 5; i >= 0; --i) f.data.push_back(MaskByte(mask, static_cast<size_t>(12 + 2 * i)));
  f.logText = head + SelectionName(ci, "Customer") + MaskChars(mask, 1, 12) + "," +
              MaskChars(mask, 13, 24) + "|";
  return f;
}

std::vector<unsigned char> ClockData(const std::tm& local) {
  // The two-digit year is split over the day and month bytes. For 2024, year 24 puts 0 into the
  // day byte's top bits and 3 into the month byte's, so June gives 36h.
  const int year = (local.tm_year + 1900) % 100;
  const unsigned char typeF[4] = {
      static_cast<unsigned char>(local.tm_min & 0x3F),
      static_cast<unsigned char>(local.tm_hour & 0x1F),
      static_cast<unsigned char>((local.tm_mday & 0x1F) | (year & 0x07) << 5),
      static_cast<unsigned char>(((local.tm_mon + 1) & 0x0F) | ((year >> 3) & 0x0F) << 4)};
  // The same four type F bytes are sent twice; the second record also carries the seconds as BCD
  // (47 s becomes 47h) and a zero byte.
  std::vector<unsigned char> data{0x04, 0x6D};
  data.insert(data.end(), typeF, typeF + 4);
  data.insert(data.end(), {0x06, 0x6D});
  data.insert(data.end(), typeF, typeF + 4);
  data.push_back(static_cast<unsigned char>((local.tm_sec / 10) << 4 | local.tm_sec % 10));
  data.push_back(0x00);
  return data;
}

std::vector<unsigned char> AccessCodeData(int code, const std::string& text) {
  // A text longer than 99 characters counts as empty, giving two zero values.
  const std::string t = text.size() > 99 ? "" : text;
  // The first of ",.:;" splits the two numbers: "12, 34" gives 12 and 34, since the blank is
  // skipped. Without a separator the second value is 0.
  const size_t sep = t.find_first_of(",.:;");
  const uint32_t first = LeadingNumber(t.substr(0, sep));
  const uint32_t second = sep == std::string::npos ? 0 : LeadingNumber(t.substr(sep + 1));
  // Code 324 selects a different third byte for the first record than code 323.
  std::vector<unsigned char> data{0x04, 0xFD,
                                  static_cast<unsigned char>(code == 324 ? 0x15 : 0x12)};
  PutValue(data, first);
  data.insert(data.end(), {0x04, 0xFD, 0x16});
  PutValue(data, second);
  return data;
}

std::string MaskedDigits(const std::string& text) {
  std::string masked = text;
  for (char& c : masked) {
    // Every digit is masked so that access codes never reach the log.
    if (c >= '0' && c <= '9') c = '*';
  }
  return masked;
}

std::string DataBytesText(const std::string& data, bool decimal) {
  std::string t;
  // At most 302 bytes in decimal (three digits each) or 402 in hex (two digits each).
  const size_t n = std::min(data.size(), static_cast<size_t>(decimal ? 302 : 402));
  char digits[4];
  for (size_t i = 0; i < n; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    // Four characters hold three digits and the terminating NUL, and a byte never exceeds 255.
    std::snprintf(digits, sizeof digits, decimal ? "%03u" : "%02X", byte);
    t += digits;
  }
  return t;
}

std::string LimitedCommandText(std::string text) {
  // Longer texts are cut to kMBCommandTextMax characters; shorter ones are returned unchanged.
  if (text.size() > static_cast<size_t>(kMBCommandTextMax)) text.resize(kMBCommandTextMax);
  return text;
}

}  // namespace mbus
