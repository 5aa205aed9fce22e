/*
 * Accepts or rejects a V2 answer by comparing its last ";" field, read with three digits, with the
 * sum of its character codes modulo 256, first cutting it to its last "y" through its last "x"
 * when no positions are given.
 */
#include "orvomaster/devices/v2_answer_check.h"

#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

using platform::vb::Format;
using platform::vb::InStr;
using platform::vb::InStrRev;
using platform::vb::Mid;

bool AllgV2CommCheckCRC(std::string& answer, int32_t start_position, int32_t end_position) {
  if (start_position <= 0 || end_position <= 0) {
    const int32_t first = InStrRev(answer, "y");
    answer = Mid(answer, first, InStrRev(answer, "x") - first + 1);
  }
  const std::string address = Mid(answer, 2, 4);
  if (address == "5302" || address == "5304" || address == "5102" || address == "0743" ||
      InStr(answer, "y;1.0;") > 0) {
    return true;
  }
  const int32_t last_separator = InStrRev(answer, ";");
  const int32_t end_mark = InStr(last_separator == 0 ? 1 : last_separator, answer, "x");
  const std::string field =
      Format(Mid(answer, last_separator + 1, end_mark - last_separator - 1), "000");
  if (field == "999") return true;
  int32_t sum = 0;
  // Sums characters 2 through the last ";" (1-based), that ";" included: for y0123;45;67;077x the
  // sum is 589, and 589 mod 256 = 77 matches 077.
  for (int32_t i = 2; i <= last_separator; ++i) {
    sum = (sum + static_cast<unsigned char>(answer[static_cast<size_t>(i - 1)])) % 256;
  }
  return field == Format(static_cast<double>(sum), "000");
}

}  // namespace orvo
