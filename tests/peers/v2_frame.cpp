#include "tests/peers/v2_frame.h"

#include <cstdio>

namespace peers {

std::string V2Check(std::string_view text) {
  int sum = 0;
  for (char c : text) sum = (sum + static_cast<unsigned char>(c)) % 256;
  char out[8];
  std::snprintf(out, sizeof out, "%03d", sum);
  return out;
}

std::string V2AnswerFrame(std::string_view address, const std::vector<std::string>& fields,
                          int check_shift) {
  std::string checked = std::string(address) + ";";
  for (const std::string& field : fields) checked += field + ";";
  int check = (std::stoi(V2Check(checked)) + check_shift) % 256;
  char out[8];
  std::snprintf(out, sizeof out, "%03d", check);
  return "y" + checked + out + "x";
}

std::vector<V2Request> TakeV2Requests(std::string& buffer) {
  std::vector<V2Request> requests;
  size_t pos = 0;
  while (true) {
    size_t start = buffer.find('y', pos);
    if (start == std::string::npos) {
      buffer.clear();
      return requests;
    }
    size_t end = buffer.size() < start + 5 ? std::string::npos : buffer.find('x', start + 5);
    if (end == std::string::npos) {
      buffer.erase(0, start);
      return requests;
    }
    V2Request r;
    r.address = buffer.substr(start + 1, 4);
    r.body = buffer.substr(start + 5, end - start - 5);
    r.frame = buffer.substr(start, end - start + 1);
    requests.push_back(std::move(r));
    pos = end + 1;
  }
}

}  // namespace peers
