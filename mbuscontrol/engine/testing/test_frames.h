#ifndef MBUSCONTROL_ENGINE_TESTING_TEST_FRAMES_H_
#define MBUSCONTROL_ENGINE_TESTING_TEST_FRAMES_H_

// Frames for the decoder tests: a long frame around a variable-data header and given records.

#include <vector>

namespace mbus::testing {

// The 12-byte header used by the test frames: identification 12345678, manufacturer code 0443h
// ("ABC"), version 5, medium 07h (water), access number 2Ah, status 00h, signature 0000h.
inline std::vector<unsigned char> TestHeader() {
  return {0x78, 0x56, 0x34, 0x12, 0x43, 0x04, 0x05, 0x07, 0x2A, 0x00, 0x00, 0x00};
}

// A long frame 68 L L 68 C A CI, then `body`, the checksum and 16h.
inline std::vector<unsigned char> LongFrame(unsigned char c, unsigned char ci,
                                            const std::vector<unsigned char>& body) {
  std::vector<unsigned char> frame = {0x68, 0, 0, 0x68, c, 0x01, ci};
  frame.insert(frame.end(), body.begin(), body.end());
  const int l = static_cast<int>(frame.size()) - 4;
  frame[1] = frame[2] = static_cast<unsigned char>(l);
  unsigned char sum = 0;
  for (std::size_t i = 4; i < frame.size(); ++i) sum = static_cast<unsigned char>(sum + frame[i]);
  frame.push_back(sum);
  frame.push_back(0x16);
  return frame;
}

// A variable-data RSP_UD (C 08h) with the test header and the given record bytes.
inline std::vector<unsigned char> VariableDataFrame(const std::vector<unsigned char>& records,
                                                    unsigned char ci = 0x72,
                                                    unsigned char c = 0x08) {
  std::vector<unsigned char> body = TestHeader();
  body.insert(body.end(), records.begin(), records.end());
  return LongFrame(c, ci, body);
}

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_TEST_FRAMES_H_
