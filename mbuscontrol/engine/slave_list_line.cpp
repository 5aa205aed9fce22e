// Slave-list lines.
#include "mbuscontrol/engine/slave_list_line.h"

#include <cstdio>

#include "mbuscontrol/engine/job_frames.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/media_manufacturers.h"

namespace mbus {

// Fixed-width parts first: the address's low byte as three decimal digits, the ident as eight hex
// digits, the version modulo 1000 as three digits, and the medium cut or zero-padded to two digits
// (7 gives "07", 123 gives "12"). The texts follow unpadded.
std::string SlaveListLine(const MBTelegram& answer) {
  char head[32];
  std::snprintf(head, sizeof head, "%03d%08X", answer.aField & 0xFF, answer.ident);
  std::string medium = std::to_string(answer.medium);
  if (medium.size() > 2) medium.resize(2);
  if (medium.size() < 2) medium.insert(0, "0");
  char version[8];
  std::snprintf(version, sizeof version, "%03d", answer.version % 1000);
  return head + answer.manufacturerText + version + medium + answer.customerLocationText +
         answer.customerText + answer.fabricationNumberText;
}

// Address 3 gives "503", followed by the fixed fill of the error line.
std::string PrimaryErrorLine(int address) {
  char head[16];
  std::snprintf(head, sizeof head, "%03d", address + 500);
  return std::string(head) + "FFFFFFFFUNK00000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
}

// For 9007, a mask of any length other than 24 gives only "500". Otherwise manufacturer, version
// and medium are read from the mask only when it is shorter than 29 characters; a longer mask
// gives manufacturer 0, an empty version and medium "00".
std::string SecondaryErrorLine(int searchCode, const std::string& mask) {
  if (searchCode == 9007) {
    if (mask.size() != 24) return "500";
    return "500FFFFFFFFUNK00000" + mask + "FFFFFFFF";
  }
  std::string line = "500" + MaskChars(mask, 1, 8);
  unsigned char medium = 0;
  unsigned short manufacturer = 0;
  std::string version;
  if (mask.size() < 29) {
    manufacturer = static_cast<unsigned short>(MaskByte(mask, 10, 0) << 8 | MaskByte(mask, 8, 0));
    version = MaskChars(mask, 13, 14);
    medium = MaskByte(mask, 14, 0);
  }
  char mediumText[4];
  std::snprintf(mediumText, sizeof mediumText, "%02d", medium % 100);
  line += ExtractManufacturer(manufacturer) + "0" + version + mediumText;
  if (mask.size() == 24) {
    line += std::string(24, 'F') + MaskChars(mask, 17, 24);
  } else {
    line += std::string(32, 'F');
  }
  return line;
}

namespace {

// The decimal number in the field of `count` characters at `from`, read as a number is read
// from text: leading blanks and a sign allowed, the first other character ends it, no digits
// give 0.
int DecimalAt(const std::string& text, size_t from, size_t count) {
  size_t i = from;
  const size_t end = from + count;
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int value = 0;
  for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

}  // namespace

// Replacing three characters with three and two with two keeps every line at 51 characters, so the
// offsets of later lines stay correct; a rest shorter than a line is never entered. Address 250
// becomes "0FA".
std::string SlaveListHexForm(std::string text) {
  constexpr size_t kLine = kSlaveListLineLength;
  for (size_t at = 0; at + kLine <= text.size(); at += kLine) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "0%02X", DecimalAt(text, at, 3) & 0xFF);
    text.replace(at, 3, digits);
    std::snprintf(digits, sizeof digits, "%02X", DecimalAt(text, at + 17, 2) & 0xFF);
    text.replace(at + 17, 2, digits);
  }
  return text;
}

std::string SlaveListBlock(const std::string& text, int32_t block) {
  constexpr size_t kBlock = 10 * kSlaveListLineLength;
  // Block 2 starts at character 1020; at the end, substr may return fewer than 510 characters.
  const size_t from = static_cast<size_t>(block < 0 ? 0 : block) * kBlock;
  return from >= text.size() ? std::string() : text.substr(from, kBlock);
}

}  // namespace mbus
