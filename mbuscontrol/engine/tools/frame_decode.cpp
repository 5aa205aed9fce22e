/*
 * Lets tools decode frames outside a port. ParseHexFrame turns hex text into bytes, and
 * ClassifyAndDecode writes those bytes into the layer-1 receive buffer as a reception, runs the
 * link layer's ReceiveTelegram and feeds its result to the answer decoder. AnswerDecoded and
 * DescribeAnswer then turn the receive code and answer into the printed text. The layer passed in
 * is reused across calls, and each call overwrites its buffer and received count.
 */
#include "mbuscontrol/engine/tools/frame_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mbuscontrol/engine/link_receive.h"

namespace mbus {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two uppercase digits per byte; for example, bytes 0Ah F3h become "0AF3".
std::string HexText(const unsigned char* bytes, std::size_t count) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

// Records with specialDif 0Fh or 1Fh have their value text printed in hex instead of as text.
bool IsSpecialRecord(const MBDataRecord& record) {
  return record.specialDif == 0x0F || record.specialDif == 0x1F;
}

}  // namespace

std::optional<std::vector<unsigned char>> ParseHexFrame(std::string_view text) {
  std::vector<unsigned char> bytes;
  int high = -1;
  for (char c : text) {
    // Blanks are skipped even between the two digits of a pair, so "1 6" gives 16h. An empty text
    // gives an empty frame rather than nothing.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<unsigned char>(high * 16 + digit));
      high = -1;
    }
  }
  // An odd digit left over gives nothing.
  if (high >= 0) return std::nullopt;
  return bytes;
}

int ClassifyAndDecode(const std::vector<unsigned char>& frame, MBLayer7* layer,
                      MBTelegram* answer) {
  MBLayer1& layer1 = layer->layer2.layer1;
  // At most kMBL1BufferSize bytes are copied, but receivedCount keeps the full frame size. The
  // copy is skipped for an empty frame.
  const std::size_t stored = std::min<std::size_t>(frame.size(), kMBL1BufferSize);
  if (stored > 0) std::memcpy(layer1.receiveBuffer, frame.data(), stored);
  layer1.receivedCount = static_cast<int32_t>(frame.size());
  unsigned char c = 0;
  unsigned char a = 0;
  unsigned char ci = 0;
  unsigned char* data = nullptr;
  int length = 0;
  int receivedSomething = 0;
  // Outputs that ReceiveTelegram does not write keep their initial 0 or null before they are
  // passed to InterpretAnswer.
  const int code = layer->layer2.ReceiveTelegram(&c, &a, &ci, &data, &length, &receivedSomething);
  answer->InterpretAnswer(code, c, a, ci, data, length);
  return code;
}

bool AnswerDecoded(int receiveCode, const MBTelegram& answer) {
  // Only a long frame whose decoded status is 0 to 3 counts as decoded.
  return receiveCode == kReceiveLongFrame && answer.status >= 0 && answer.status <= 3;
}

std::string DescribeAnswer(int receiveCode, const MBTelegram& answer) {
  char line[256];
  // The "frame" line is always written; the slave and record lines follow only for a decoded
  // answer.
  std::snprintf(line, sizeof line, "frame %d\n", receiveCode);
  std::string text = line;
  if (!AnswerDecoded(receiveCode, answer)) return text;
  std::snprintf(line, sizeof line,
                "slave id %08X man %s ver %d medium %02X access %d status %02X\n", answer.ident,
                answer.manufacturerText.c_str(), answer.version, answer.medium & 0xFF,
                answer.accessNumber, answer.statusByte & 0xFF);
  text += line;
  for (int k = 0; k < answer.recordCount; ++k) {
    const MBDataRecord& record = answer.records[k];
    std::snprintf(line, sizeof line, "rec %d func %d storage %lld tariff %d subunit %d vib ", k,
                  record.functionField, static_cast<long long>(record.storageNumber), record.tariff,
                  record.subUnit);
    text += line;
    text += HexText(record.vib.data(), static_cast<std::size_t>(record.vibLength));
    text += " value ";
    // A record without a value text prints "-".
    if (!record.valueText) {
      text += "-";
    } else if (IsSpecialRecord(record)) {
      text += HexText(reinterpret_cast<const unsigned char*>(record.valueText->data()),
                      record.valueText->size());
    } else {
      text += *record.valueText;
    }
    text += "\n";
  }
  return text;
}

}  // namespace mbus
