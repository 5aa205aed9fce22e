/*
 * Turns a decoded answer into one positional text. Header writes the six link bytes, the ident as
 * eight hex digits, the manufacturer, version, access number, status byte, signature, medium byte
 * and medium text, closed by "|". CookedText then appends one Block per record. Every number
 * follows the same `decimal` choice. The variant decides only what each Block shows after its
 * sub-unit, tariff and storage numbers.
 */
#include "mbuscontrol/interface/cooked_text.h"

#include <algorithm>

#include "mbuscontrol/engine/text_table.h"
#include "mbuscontrol/engine/value_information.h"
#include "mbuscontrol/interface/record_texts.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Only the low byte is shown, so 0x1A5 is written as its byte 0xA5 (165), in hexadecimal or
// decimal digits.
std::string Byte(int64_t value, bool decimal) {
  const unsigned char byte = static_cast<unsigned char>(value & 0xFF);
  return decimal ? ByteToDecAsc(byte) : ByteToHexAsc(byte);
}

// The bytes of a value, most significant first, each as two hexadecimal digits.
std::string HexWord(uint64_t value, int bytes) {
  std::string text;
  // Runs from the highest kept byte down; bytes above `bytes` are dropped, so 0x12345678 with
  // bytes 2 gives "5678".
  for (int i = bytes - 1; i >= 0; --i)
    text += ByteToHexAsc(static_cast<unsigned char>(value >> (8 * i)));
  return text;
}

// The signed value in decimal, right-aligned in `width` characters filled with "0"; a longer
// text keeps its first `width` characters.
std::string ZeroFilled(int64_t value, std::size_t width) {
  return PadTextLeft(std::to_string(value), width, '0');
}

std::string Header(const LinkFields& link, const MBTelegram& answer, bool decimal) {
  std::string text = LinkFieldsText(link, decimal);
  text += HexWord(answer.ident, 4);
  // A manufacturer text of any other length is replaced by "XXX", so the fields behind it keep
  // their positions.
  text += Utf8CharCount(answer.manufacturerText) == 3 ? answer.manufacturerText : "XXX";
  text += Byte(answer.version, decimal);
  text += Byte(answer.accessNumber, decimal);
  text += Byte(answer.statusByte, decimal);
  // Decimal gives five digits; hexadecimal keeps only the low 16 bits, as four digits.
  if (decimal) {
    text += ZeroFilled(answer.signature, 5);
  } else {
    text += HexWord(static_cast<uint16_t>(answer.signature), 2);
  }
  text += Byte(answer.medium, decimal);
  text += answer.mediumText;
  text += '|';
  return text;
}

std::string VIBBytes(const MBDataRecord& record, bool decimal) {
  // Takes the lesser of the stated length and the bytes held, so a length beyond the buffer never
  // reads past it; zero or a negative count gives the empty text.
  const int32_t count =
      std::min<int32_t>(record.vibLength, static_cast<int32_t>(record.vib.size()));
  return count > 0 ? ByteDigits(record.vib.data(), static_cast<std::size_t>(count), decimal) : "";
}

std::string Block(const MBTelegram& answer, const MBDataRecord& record, bool decimal,
                  CookedVariant variant) {
  std::string text;
  // The widths are 10, 10 and 16 in decimal; in hexadecimal they are 4, 4 and 8 bytes, that is 8,
  // 8 and 16 digits.
  if (decimal) {
    text += ZeroFilled(record.subUnit, 10);
    text += ZeroFilled(record.tariff, 10);
    text += ZeroFilled(record.storageNumber, 16);
  } else {
    text += HexWord(static_cast<uint32_t>(record.subUnit), 4);
    text += HexWord(static_cast<uint32_t>(record.tariff), 4);
    text += HexWord(static_cast<uint64_t>(record.storageNumber), 8);
  }
  const unsigned char* vib = record.vib.data();
  switch (variant) {
    case CookedVariant::kBase:
      text += DataFieldText(record.dataField);
      text += FunctionFieldText(record.functionField);
      text += VIBInterpret(answer.status, vib, record.vibLength);
      break;
    case CookedVariant::kCodes:
      text += Byte(record.dataField, decimal) + Byte(record.functionField, decimal);
      text += VIBBytes(record, decimal);
      break;
    case CookedVariant::kCodesAndText:
      text += Byte(record.dataField, decimal) + Byte(record.functionField, decimal);
      text += VIBInterpret(answer.status, vib, record.vibLength);
      text += '|';
      text += VIBBytes(record, decimal);
      break;
    case CookedVariant::kScaled:
      text += FunctionFieldText(record.functionField);
      text += VIBInterpret2(answer.status, vib, record.vibLength).text;
      break;
  }
  text += '|';
  // Only kScaled asks for the scaled value.
  text += RecordValueText(answer, record, decimal, variant == CookedVariant::kScaled);
  text += '|';
  return text;
}

}  // namespace

LinkFields ChannelLinkFields(const MBChannel& channel) {
  LinkFields link;
  link.receiveCode = channel.lastReceiveCode;
  link.longFrameType = channel.longFrameType;
  link.receivedSomething = channel.receivedSomething;
  link.C = channel.answerC;
  link.A = channel.answerA;
  link.CI = channel.answerCI;
  return link;
}

std::string LinkFieldsText(const LinkFields& link, bool decimal) {
  return Byte(link.receiveCode, decimal) + Byte(link.longFrameType, decimal) +
         Byte(link.receivedSomething, decimal) + Byte(link.C, decimal) + Byte(link.A, decimal) +
         Byte(link.CI, decimal);
}

std::string CookedText(const LinkFields& link, const MBTelegram& answer, bool decimal,
                       CookedVariant variant) {
  std::string text = Header(link, answer, decimal);
  // Records are bounded both by recordCount and by the records held, e.g. recordCount 5 with 3
  // records held gives 3 blocks.
  const int32_t count =
      std::min<int32_t>(answer.recordCount, static_cast<int32_t>(answer.records.size()));
  for (int32_t i = 0; i < count; ++i) text += Block(answer, answer.records[i], decimal, variant);
  return text;
}

}  // namespace mbus
