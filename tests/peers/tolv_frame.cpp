#include "tests/peers/tolv_frame.h"

#include <cctype>
#include <cstdio>

namespace peers {
namespace {

bool Digits(std::string_view s) {
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return !s.empty();
}

long Number(std::string_view s) { return std::stol(std::string(s)); }

std::string Padded(long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, value);
  return text;
}

constexpr size_t kHeader = 24;

}  // namespace

std::string DecimalSum(std::string_view text, int digits) {
  long modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  long sum = 0;
  for (char c : text) sum = (sum + static_cast<unsigned char>(c)) % modulus;
  return Padded(sum, digits);
}

std::vector<TolvRequest> TakeTolvRequests(std::string& buffer) {
  std::vector<TolvRequest> requests;
  size_t pos = 0;
  while (true) {
    size_t start = buffer.find('y', pos);
    if (start == std::string::npos) {
      buffer.clear();
      return requests;
    }
    if (buffer.size() < start + 1 + kHeader) break;
    std::string_view header = std::string_view(buffer).substr(start + 1, kHeader);
    if (!Digits(header)) {
      pos = start + 1;
      continue;
    }
    size_t end = buffer.find('x', start + 1 + kHeader);
    if (end == std::string::npos) break;
    TolvRequest r;
    r.installation = Number(header.substr(0, 4));
    r.node = Number(header.substr(4, 4));
    r.function = static_cast<int>(Number(header.substr(8, 2)));
    r.file = static_cast<int>(Number(header.substr(10, 2)));
    r.checksum = static_cast<int>(Number(header.substr(12, 3)));
    r.number = Number(header.substr(15, 9));
    r.data = buffer.substr(start + 1 + kHeader, end - start - 1 - kHeader);
    r.frame = buffer.substr(start, end - start + 1);
    r.checksum_ok = DecimalSum(r.data, 3) == Padded(r.checksum, 3);
    requests.push_back(std::move(r));
    pos = end + 1;
  }
  buffer.erase(0, buffer.find('y', pos));
  return requests;
}

std::string TolvAnswerFrame(long installation, long node, int function, int file, long number,
                            std::string_view data, int checksum_shift) {
  int checksum = (std::stoi(DecimalSum(data, 3)) + checksum_shift) % 1000;
  return "y" + Padded(installation, 4) + Padded(node, 4) + Padded(function, 2) + Padded(file, 2) +
         Padded(checksum, 3) + Padded(number, 9) + std::string(data) + "x";
}

}  // namespace peers
