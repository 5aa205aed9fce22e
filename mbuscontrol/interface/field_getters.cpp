// The telegram field getters: the frame fields, the header and the data records of the
// current channel's last decoded answer, and the medium and manufacturer conversions of its
// layer object. A getter without data leaves -1 or the empty text. The decoded answer is read
// under MBusLockTelegram, so no getter sees it while another thread replaces it; the getters of
// the header and the records read nothing else and are bound answer_only (member_call.h).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "mbuscontrol/engine/value_information.h"
#include "mbuscontrol/interface/channel_access.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/record_texts.h"
#include "mbuscontrol/interface/result_text.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Runs `read` on record DRNumber (from 1) of the decoded answer when it exists.
template <typename Read>
void WithRecord(int32_t number, Read read) {
  // Record numbers count from 1 and must lie within both recordCount and the records held; out of
  // range, `read` never runs and the result keeps its default. The check runs inside WithAnswer,
  // so it sees the same answer that `read` then reads.
  WithAnswer([&](const MBTelegram& answer) {
    if (number < 1 || number > answer.recordCount ||
        number > static_cast<int32_t>(answer.records.size())) {
      return;
    }
    read(answer, answer.records[number - 1]);
  });
}

// Gives `text`, read under the telegram lock, as the returned text at once (MemberResult::ready);
// as `text` when no memory is left for it.
void GiveReady(std::string_view text, MemberResult* result) {
  // When NewResultText gives memory, ready and ready_size carry the text; otherwise it is copied
  // into result->text now, while `text` may still point into data the lock keeps.
  result->ready = NewResultText(text);
  if (result->ready != nullptr) {
    result->ready_size = text.size();
  } else {
    result->text.assign(text);
  }
}

void ValueText(const MemberArgs& args, MemberResult* result, bool decimal, bool scaled) {
  WithRecord(args[0].number, [&](const MBTelegram& answer, const MBDataRecord& record) {
    // A text from UnchangedValueText goes out as it is through GiveReady; any other value is
    // formatted by RecordValueText with the chosen base and scaling.
    if (const std::string* unchanged = UnchangedValueText(record, scaled)) {
      GiveReady(*unchanged, result);
    } else {
      result->text = RecordValueText(answer, record, decimal, scaled);
    }
  });
}

std::string VIBText(const MBTelegram& answer, const MBDataRecord& record, bool normalised) {
  // normalised selects the text of VIBInterpret2, otherwise that of VIBInterpret.
  if (normalised) return VIBInterpret2(answer.status, record.vib.data(), record.vibLength).text;
  return VIBInterpret(answer.status, record.vib.data(), record.vibLength);
}

// The unit inside the first "[...]" of a VIB text; the whole text when it has no brackets.
std::string UnitPart(std::string_view text) { return std::string(UnitOfVIBText(text)); }

// The 32-bit word of a date value; false for data fields without one.
bool DateWord(const MBDataRecord& record, uint32_t* word) {
  // When valueText is not set, no word is read.
  if (!record.valueText) return false;
  switch (record.dataField) {
    // Data field 5 gives the first four bytes of realValue bit for bit; 0, 8, 13 and 15 give none;
    // every other field gives the low 32 bits of intValue.
    case 5:
      std::memcpy(word, &record.realValue, sizeof *word);
      return true;
    case 0:
    case 8:
    case 13:
    case 15:
      return false;
    default:
      *word = static_cast<uint32_t>(record.intValue);
      return true;
  }
}

// Two digits: a leading "0" below 10, the first two digits above 99.
std::string TwoDigits(uint32_t number) {
  // E.g. 7 gives "07", 45 gives "45" and 2024 gives "20".
  const std::string digits = std::to_string(number);
  return number < 10 ? "0" + digits : digits.substr(0, 2);
}

std::string DateText(uint32_t day, uint32_t month, uint32_t year) {
  return TwoDigits(day) + "." + TwoDigits(month) + "." + TwoDigits(year);
}

void APPAField(const MemberArgs&, MemberResult* result) {
  // The A field comes only after a receive code from 1 to 3, and only its low byte; with no
  // channel or another code the result keeps its default.
  MBChannel* channel = CurrentChannel();
  if (channel && channel->lastReceiveCode >= 1 && channel->lastReceiveCode <= 3) {
    result->number = channel->answerA & 0xFF;
  }
}

void APPCField(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel && channel->lastReceiveCode >= 1 && channel->lastReceiveCode <= 3) {
    result->number = channel->answerC & 0xFF;
  }
}

void APPCIField(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  // CI needs a receive code of 2 or 3, a range one code narrower than for A and C.
  if (channel && channel->lastReceiveCode >= 2 && channel->lastReceiveCode <= 3) {
    result->number = channel->answerCI & 0xFF;
  }
}

void APPLongFrameType(const MemberArgs&, MemberResult* result) {
  // Given for any receive code while a current channel exists.
  if (MBChannel* channel = CurrentChannel()) result->number = channel->longFrameType;
}

// Each macro defines one getter. The header ones read the answer through WithAnswer; the record
// ones take the record number as args[0] through WithRecord. (void)answer keeps record expressions
// that ignore the answer free of an unused-variable warning.
#define ORVO_HEADER_NUMBER(member, expr)                                                        \
  void member(const MemberArgs&, MemberResult* result) {                                        \
    WithAnswer([&](const MBTelegram& answer) { result->number = static_cast<int32_t>(expr); }); \
  }
#define ORVO_HEADER_TEXT(member, expr)                                  \
  void member(const MemberArgs&, MemberResult* result) {                \
    WithAnswer([&](const MBTelegram& answer) { result->text = expr; }); \
  }
#define ORVO_RECORD_NUMBER(member, expr)                                                   \
  void member(const MemberArgs& args, MemberResult* result) {                              \
    WithRecord(args[0].number, [&](const MBTelegram& answer, const MBDataRecord& record) { \
      (void)answer;                                                                        \
      result->number = static_cast<int32_t>(expr);                                         \
    });                                                                                    \
  }
#define ORVO_RECORD_TEXT(member, expr)                                                     \
  void member(const MemberArgs& args, MemberResult* result) {                              \
    WithRecord(args[0].number, [&](const MBTelegram& answer, const MBDataRecord& record) { \
      (void)answer;                                                                        \
      result->text = expr;                                                                 \
    });                                                                                    \
  }

int32_t IdentDecimal(uint32_t ident) {
  // Reads each of the eight 4-bit groups as one decimal digit, lowest first: 0x00012345 gives
  // 12345. A group above 9 still adds its value times its weight, so 0x1A gives 20, and 0xFFFFFFFF
  // gives 166666665, which fits in int32_t.
  int32_t value = 0;
  int32_t weight = 1;
  for (int k = 0; k < 8; ++k, weight *= 10)
    value += static_cast<int32_t>((ident >> (4 * k)) & 0x0F) * weight;
  return value;
}

// APPStorageNo gives the low 32 bits of the storage number, while APPStorageNoAsc gives it whole
// in decimal; APPVIBUnitAsc4 cuts the unit from the normalised VIB text.
ORVO_HEADER_NUMBER(APPDeviceID, answer.ident)
ORVO_HEADER_NUMBER(APPDeviceIDDec, IdentDecimal(answer.ident))
ORVO_HEADER_NUMBER(APPManufacturerID, answer.manufacturerCode)
ORVO_HEADER_TEXT(APPManufacturerIDAsc, answer.manufacturerText)
ORVO_HEADER_NUMBER(APPGenerationNo, answer.version)
ORVO_HEADER_NUMBER(APPTransmissionCount, answer.accessNumber)
ORVO_HEADER_NUMBER(APPTelegramStatus, answer.statusByte)
ORVO_HEADER_NUMBER(APPSignature, answer.signature)
ORVO_HEADER_NUMBER(APPMedium, answer.medium)
ORVO_HEADER_TEXT(APPMediumAsc, answer.mediumText)
ORVO_HEADER_NUMBER(APPDataRecordNumber, answer.recordCount)
ORVO_RECORD_NUMBER(APPUnitNo, record.subUnit)
ORVO_RECORD_NUMBER(APPTariffNo, record.tariff)
ORVO_RECORD_NUMBER(APPStorageNo, static_cast<uint32_t>(record.storageNumber))
ORVO_RECORD_TEXT(APPStorageNoAsc, std::to_string(record.storageNumber))
ORVO_RECORD_NUMBER(APPDataField, record.dataField)
ORVO_RECORD_TEXT(APPDataFieldAsc, DataFieldText(record.dataField))
ORVO_RECORD_NUMBER(APPFunctionField, record.functionField)
ORVO_RECORD_TEXT(APPFunctionFieldAsc, FunctionFieldText(record.functionField))
ORVO_RECORD_TEXT(APPVIBAsc, VIBText(answer, record, false))
ORVO_RECORD_TEXT(APPVIBAsc4, VIBText(answer, record, true))
ORVO_RECORD_TEXT(APPVIBUnitAsc4, UnitPart(VIBText(answer, record, true)))

// The unit of the VIB text: a part of a table text given as it is, or cut from the whole text.
void APPVIBUnitAsc(const MemberArgs& args, MemberResult* result) {
  WithRecord(args[0].number, [&](const MBTelegram& answer, const MBDataRecord& record) {
    std::string_view unit;
    // When the unit is a slice of a table text, that slice goes out through GiveReady; otherwise
    // VIBUnitInto writes the unit into result->text.
    if (VIBUnitSlice(answer.status, record.vib.data(), record.vibLength, &unit)) {
      GiveReady(unit, result);
    } else {
      VIBUnitInto(answer.status, record.vib.data(), record.vibLength, &result->text);
    }
  });
}

// The four value getters differ only in base and scaling: Dec and Hex choose decimal or
// hexadecimal, and the 4 suffix turns scaling on.
void APPValueDec(const MemberArgs& args, MemberResult* result) {
  ValueText(args, result, true, false);
}
void APPValueHex(const MemberArgs& args, MemberResult* result) {
  ValueText(args, result, false, false);
}
void APPValueDec4(const MemberArgs& args, MemberResult* result) {
  ValueText(args, result, true, true);
}
void APPValueHex4(const MemberArgs& args, MemberResult* result) {
  ValueText(args, result, false, true);
}

void APPVIB(const MemberArgs& args, MemberResult* result) {
  WithRecord(args[0].number, [&](const MBTelegram&, const MBDataRecord& record) {
    // The VIB byte number counts from 1 and must lie within both vibLength and the bytes held;
    // e.g. with vibLength 2, byte 3 leaves the default.
    const int32_t byte = args[1].number;
    if (byte >= 1 && byte <= record.vibLength && byte <= static_cast<int32_t>(record.vib.size())) {
      result->number = record.vib[byte - 1];
    }
  });
}

void APPValueDat(const MemberArgs& args, MemberResult* result) {
  WithRecord(args[0].number, [&](const MBTelegram&, const MBDataRecord& record) {
    uint32_t w = 0;
    if (!DateWord(record, &w)) return;
    // Day is in bits 0-4 and month in bits 8-11; the year takes bits 12-15 as its high four of
    // seven bits and bits 5-7 as its low three. So w 0x360F gives day 15, month 6 and year 24,
    // written "15.06.24".
    result->text = DateText(w & 0x1F, (w >> 8) & 0x0F, ((w >> 9) & 0x78) + ((w >> 5) & 7));
  });
}

void APPValueDT(const MemberArgs& args, MemberResult* result) {
  WithRecord(args[0].number, [&](const MBTelegram&, const MBDataRecord& record) {
    uint32_t w = 0;
    if (!DateWord(record, &w)) return;
    // Reads the same date layout from the upper 16 bits, then the hour from bits 8-12 and the
    // minute from bits 0-5; a low half of 0x0A1E gives "10:30".
    result->text =
        DateText((w >> 16) & 0x1F, (w >> 24) & 0x0F, ((w >> 25) & 0x78) + ((w >> 21) & 7)) + " " +
        TwoDigits((w >> 8) & 0x1F) + ":" + TwoDigits(w & 0x3F);
  });
}

// The medium names of a container are UTF-8 like the tables; they are compared as they are,
// cut to 99 characters.
std::string MediumName(const MemberArg& arg) {
  std::size_t pos = 0;
  // Counts characters by stepping over UTF-8 continuation bytes (10xxxxxx), so the cut falls on a
  // character boundary: 100 two-byte characters keep their first 198 bytes.
  for (int n = 0; n < 99 && pos < arg.text.size(); ++n) {
    ++pos;
    while (pos < arg.text.size() && (static_cast<unsigned char>(arg.text[pos]) & 0xC0) == 0x80)
      ++pos;
  }
  return arg.text.substr(0, pos);
}

void ML7CalculateManufacturer(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    // The text goes to the layer through LowBytes(…, 3); code starts at 0 and is given as it
    // stands after the call.
    unsigned short code = 0;
    layer.CalculateManufacturer(LowBytes(args[0].text, 3), &code);
    result->number = code;
  });
}

void ML7CalculateManufacturerAsc(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    unsigned short code = 0;
    layer.CalculateManufacturer(LowBytes(args[0].text, 3), &code);
    // High byte first, as four hexadecimal digits.
    result->text = ByteToHexAsc(static_cast<unsigned char>(code >> 8)) +
                   ByteToHexAsc(static_cast<unsigned char>(code & 0xFF));
  });
}

void ML7CalculateMedium(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    unsigned char medium = 0;
    // MediumName cuts the container's text before the layer compares it.
    layer.CalculateMedium(args[0].number, MediumName(args[1]), &medium);
    result->number = medium;
  });
}

void ML7CalculateMediumAsc(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    unsigned char medium = 0;
    layer.CalculateMedium(args[0].number, MediumName(args[1]), &medium);
    result->text = ByteToHexAsc(medium);
  });
}

void ML7ChangeMediumLanguage(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    std::string text = MediumName(args[2]);
    layer.ChangeMediumLanguage(args[0].number, args[1].number, &text);
    result->text = text;
  });
}

void ML7ExtractManufacturer(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    // Only the low 16 bits of the number are passed.
    layer.ExtractManufacturer(static_cast<unsigned short>(args[0].number & 0xFFFF), &result->text);
  });
}

void ML7ExtractManufacturerAsc(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    const std::string text = LowBytes(args[0].text, 4);
    unsigned char high = 0;
    unsigned char low = 0;
    // Reads up to four hex digits: fewer than two leave the code 0, and two or three set only the
    // high byte, so "1A" gives 0x1A00.
    if (text.size() >= 2) {
      HexAscToByte(text[0], text[1], &high);
      if (text.size() >= 4) HexAscToByte(text[2], text[3], &low);
    }
    layer.ExtractManufacturer(static_cast<unsigned short>(high << 8 | low), &result->text);
  });
}

void ML7ExtractMedium(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    // The medium byte is the low 8 bits of the second argument.
    layer.ExtractMedium(args[0].number, static_cast<unsigned char>(args[1].number & 0xFF),
                        &result->text);
  });
}

void ML7ExtractMediumAsc(const MemberArgs& args, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) {
    const std::string text = LowBytes(args[1].text, 2);
    unsigned char medium = 0;
    // A single digit is read as the low digit behind a "0", e.g. "7" as 0x07; an empty text leaves
    // 0.
    if (text.size() == 1) HexAscToByte('0', text[0], &medium);
    if (text.size() == 2) HexAscToByte(text[0], text[1], &medium);
    layer.ExtractMedium(args[0].number, medium, &result->text);
  });
}

}  // namespace

const std::vector<MemberBinding>& FieldGetterMembers() {
  // Built once on first use. The fourth value true binds a getter answer_only, and each ML2 name
  // is bound to the same handler as its APP name.
  static const std::vector<MemberBinding> bindings = {
      {"APPAField", MemberKind::kGet, APPAField},
      {"ML2AField", MemberKind::kGet, APPAField},
      {"APPCField", MemberKind::kGet, APPCField},
      {"ML2CField", MemberKind::kGet, APPCField},
      {"APPCIField", MemberKind::kGet, APPCIField},
      {"ML2CIField", MemberKind::kGet, APPCIField},
      {"APPLongFrameType", MemberKind::kGet, APPLongFrameType},
      {"APPDeviceID", MemberKind::kGet, APPDeviceID, true},
      {"APPDeviceIDDec", MemberKind::kGet, APPDeviceIDDec, true},
      {"APPManufacturerID", MemberKind::kGet, APPManufacturerID, true},
      {"APPManufacturerIDAsc", MemberKind::kGet, APPManufacturerIDAsc, true},
      {"APPGenerationNo", MemberKind::kGet, APPGenerationNo, true},
      {"APPTransmissionCount", MemberKind::kGet, APPTransmissionCount, true},
      {"APPTelegramStatus", MemberKind::kGet, APPTelegramStatus, true},
      {"APPSignature", MemberKind::kGet, APPSignature, true},
      {"APPMedium", MemberKind::kGet, APPMedium, true},
      {"APPMediumAsc", MemberKind::kGet, APPMediumAsc, true},
      {"APPDataRecordNumber", MemberKind::kGet, APPDataRecordNumber, true},
      {"APPUnitNo", MemberKind::kGet, APPUnitNo, true},
      {"APPTariffNo", MemberKind::kGet, APPTariffNo, true},
      {"APPStorageNo", MemberKind::kGet, APPStorageNo, true},
      {"APPStorageNoAsc", MemberKind::kGet, APPStorageNoAsc, true},
      {"APPDataField", MemberKind::kGet, APPDataField, true},
      {"APPDataFieldAsc", MemberKind::kGet, APPDataFieldAsc, true},
      {"APPFunctionField", MemberKind::kGet, APPFunctionField, true},
      {"APPFunctionFieldAsc", MemberKind::kGet, APPFunctionFieldAsc, true},
      {"APPVIB", MemberKind::kGet, APPVIB, true},
      {"APPVIBAsc", MemberKind::kGet, APPVIBAsc, true},
      {"APPVIBAsc4", MemberKind::kGet, APPVIBAsc4, true},
      {"APPVIBUnitAsc", MemberKind::kGet, APPVIBUnitAsc, true},
      {"APPVIBUnitAsc4", MemberKind::kGet, APPVIBUnitAsc4, true},
      {"APPValueDec", MemberKind::kGet, APPValueDec, true},
      {"APPValueHex", MemberKind::kGet, APPValueHex, true},
      {"APPValueDec4", MemberKind::kGet, APPValueDec4, true},
      {"APPValueHex4", MemberKind::kGet, APPValueHex4, true},
      {"APPValueDat", MemberKind::kGet, APPValueDat, true},
      {"APPValueDT", MemberKind::kGet, APPValueDT, true},
      {"ML7CalculateManufacturer", MemberKind::kGet, ML7CalculateManufacturer},
      {"ML7CalculateManufacturerAsc", MemberKind::kGet, ML7CalculateManufacturerAsc},
      {"ML7CalculateMedium", MemberKind::kGet, ML7CalculateMedium},
      {"ML7CalculateMediumAsc", MemberKind::kGet, ML7CalculateMediumAsc},
      {"ML7ChangeMediumLanguage", MemberKind::kGet, ML7ChangeMediumLanguage},
      {"ML7ExtractManufacturer", MemberKind::kGet, ML7ExtractManufacturer},
      {"ML7ExtractManufacturerAsc", MemberKind::kGet, ML7ExtractManufacturerAsc},
      {"ML7ExtractMedium", MemberKind::kGet, ML7ExtractMedium},
      {"ML7ExtractMediumAsc", MemberKind::kGet, ML7ExtractMediumAsc},
  };
  return bindings;
}

}  // namespace mbus
