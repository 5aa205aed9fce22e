/*
 * Builds answer frames whose check is the byte sum modulo 256, and splits requests that
 * TakeMarkedFrames has cut from the buffer into address and body.
 */
#include "tests/peers/v2_frame.h"

#include "tests/peers/marked_frames.h"

namespace peers {

std::string V2Check(std::string_view text) { return ZeroPadded(ByteSum(text, 256), 3); }

std::string V2AnswerFrame(std::string_view address, const std::vector<std::string>& fields,
                          int check_shift) {
  std::string checked = std::string(address) + ";";
  for (const std::string& field : fields) checked += field + ";";
  // The shift is added before the modulo, so a check of 255 shifted by one becomes 000.
  long check = (ByteSum(checked, 256) + check_shift) % 256;
  return "y" + checked + ZeroPadded(check, 3) + "x";
}

std::vector<V2Request> TakeV2Requests(std::string& buffer) {
  std::vector<V2Request> requests;
  for (std::string& frame : TakeMarkedFrames(buffer, 4, [](std::string_view) { return true; })) {
    V2Request r;
    r.address = frame.substr(1, 4);
    r.body = frame.substr(5, frame.size() - 6);
    r.frame = std::move(frame);
    requests.push_back(std::move(r));
  }
  return requests;
}

}  // namespace peers
