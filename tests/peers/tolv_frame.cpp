/*
 * Parses Tolv request frames out of the line buffer and builds answer frames. Both use the
 * 24-digit header of installation, node, function, file, data checksum and number in front of the
 * data, with DecimalSum as the data check.
 */
#include "tests/peers/tolv_frame.h"

#include <cctype>

#include "tests/peers/marked_frames.h"

namespace peers {
namespace {

// True only for a nonempty run of decimal digits; TakeMarkedFrames receives it together with the
// 24-character header length.
bool Digits(std::string_view s) {
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return !s.empty();
}

long Number(std::string_view s) { return std::stol(std::string(s)); }

constexpr size_t kHeader = 24;

}  // namespace

std::string DecimalSum(std::string_view text, int digits) {
  long modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  return ZeroPadded(ByteSum(text, modulus), digits);
}

std::vector<TolvRequest> TakeTolvRequests(std::string& buffer) {
  std::vector<TolvRequest> requests;
  for (std::string& frame : TakeMarkedFrames(buffer, kHeader, Digits)) {
    std::string_view header = std::string_view(frame).substr(1, kHeader);
    TolvRequest r;
    r.installation = Number(header.substr(0, 4));
    r.node = Number(header.substr(4, 4));
    r.function = static_cast<int>(Number(header.substr(8, 2)));
    r.file = static_cast<int>(Number(header.substr(10, 2)));
    r.checksum = static_cast<int>(Number(header.substr(12, 3)));
    r.number = Number(header.substr(15, 9));
    // The data lies between the header and the closing "x".
    r.data = frame.substr(1 + kHeader, frame.size() - 2 - kHeader);
    // Compared as text: data "0" sums to 48, so it matches only a header checksum of 048.
    r.checksum_ok = DecimalSum(r.data, 3) == ZeroPadded(r.checksum, 3);
    r.frame = std::move(frame);
    requests.push_back(std::move(r));
  }
  return requests;
}

std::string TolvAnswerFrame(long installation, long node, int function, int file, long number,
                            std::string_view data, int checksum_shift) {
  // With data "0" and a shift of 1, the header carries 049; the modulo keeps the checksum to three
  // digits.
  int checksum = (std::stoi(DecimalSum(data, 3)) + checksum_shift) % 1000;
  return "y" + ZeroPadded(installation, 4) + ZeroPadded(node, 4) + ZeroPadded(function, 2) +
         ZeroPadded(file, 2) + ZeroPadded(checksum, 3) + ZeroPadded(number, 9) + std::string(data) +
         "x";
}

}  // namespace peers
