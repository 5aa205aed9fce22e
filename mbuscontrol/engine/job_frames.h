// The data bytes and telegram-log texts of the executor's frame jobs: selections by secondary
// address and by customer, the slave's clock, access codes, and data bytes in log texts.
#ifndef MBUSCONTROL_ENGINE_JOB_FRAMES_H_
#define MBUSCONTROL_ENGINE_JOB_FRAMES_H_

#include <ctime>
#include <string>
#include <vector>

namespace mbus {

// The data of a long frame after its CI and the command text that logs it.
struct MBJobFrame {
  std::vector<unsigned char> data;
  std::string logText;
};

// Selection by secondary address with `mask` ('F' marks a wildcard digit) and CI `ci`; `head`
// begins the log text ("8||" or "108||"). A mask of 16 characters whose manufacturer reads 1938
// selects any manufacturer, version and medium.
MBJobFrame SelectionFrame(const std::string& mask, int ci, const std::string& head);

// Selection by customer (12 digits) and customer location (12 digits) of a 24-digit mask.
MBJobFrame CustomerSelectionFrame(const std::string& mask, int ci, const std::string& head);

// The 14 data bytes that set a slave's clock to `local`.
std::vector<unsigned char> ClockData(const std::tm& local);

// The 14 data bytes of job 323 (code 323, access code user) or 324 (developer): two numbers of
// `text` separated by ",", ".", ":" or ";" (one number: that and 0; over 99 characters: none).
std::vector<unsigned char> AccessCodeData(int code, const std::string& text);

// Position in the long frame of the first value byte of AccessCodeData, and the count of bytes
// from there to the last value byte: the range the debug log masks.
constexpr int kAccessCodeMaskStart = 10;
constexpr int kAccessCodeMaskCount = 11;

// `text` with every digit written as "*" (passwords in the telegram log).
std::string MaskedDigits(const std::string& text);

// Data bytes as a log text: three decimal digits each (at most 302 bytes) when decimal is set,
// else two upper-case hexadecimal digits each (at most 402 bytes).
std::string DataBytesText(const std::string& data, bool decimal);

// Characters from..to (1-based, inclusive) of a mask, as far as it has them.
std::string MaskChars(const std::string& mask, size_t from, size_t to);

// The byte of mask characters pos and pos + 1 (0-based) by MBChannel::HexAscToByte; a rejected
// pair, or one past the mask's end, gives `rejected`.
unsigned char MaskByte(const std::string& mask, size_t pos, unsigned char rejected = 0xFF);

// The command text cut to the longest the log keeps.
std::string LimitedCommandText(std::string text);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_JOB_FRAMES_H_
