/*
 * Decodes one slave answer into the fields of MBTelegram. InterpretAnswer first clears the header
 * fields and keeps a copy of the frame, then branches on the receive code and the CI. For variable
 * data (CI 72h/76h) it reads the 12-byte header, lays out every record in one walk and lets
 * DecodeLaidOutRecord fill each record. For fixed data (CI 73h/77h) it builds two counter records
 * and, when bytes are left over, a third special record. Depending on options, unit multipliers of
 * 10 and 100 are folded into the values, and date records get their text through IntToTime. Most
 * of the remaining methods pass their arguments on to free functions and write the results to
 * output pointers.
 */
#include "mbuscontrol/engine/mb_telegram.h"

#include <utility>

#include "mbuscontrol/engine/media_manufacturers.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/record_values.h"
#include "mbuscontrol/engine/record_walk.h"
#include "mbuscontrol/engine/value_information.h"
#include "mbuscontrol/engine/vib_parts.h"

namespace mbus {

namespace {

// Gives the medium text used before any header has been read.
constexpr int kMediumUnknown = 0x0F;
// A fixed-data answer has no manufacturer field, so every such answer reports this code (shown as
// "FIX" in the tests).
constexpr unsigned short kFixedDataManufacturer = 0x1938;

// The option is read on every call, so changing it between two decodes takes effect at the next
// one.
bool ValueAfterErrorVife() { return MBusOption.OPTValueAfterErrorVIFE != 0; }

// A fixed-data counter value: four bytes as a signed 32-bit number (INT4) or as eight BCD
// digits with every nibble taken at its value. bytes[0] is the least significant byte.
int64_t FixedCounterValue(int dataField, const unsigned char* bytes) {
  if (dataField == 4) {
    // Example: bytes 10 27 00 00 give 2710h = 10000; a top bit set in bytes[3] gives a negative
    // value.
    const uint32_t raw =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(raw);
  }
  int64_t value = 0;
  // Reads from the most significant byte down: 78 56 34 12 gives 12345678. Nibbles above 9 are not
  // rejected, so byte 0Ah counts as 10.
  for (int i = 3; i >= 0; --i) value = value * 100 + (bytes[i] >> 4) * 10 + (bytes[i] & 0x0F);
  return value;
}

// How many steps a unit code is lowered when its multiplier is taken into the value.
int UnitSteps(int multiplier) {
  // Example: a multiplier of 100 lowers unit 04h to 02h.
  if (multiplier == 10) return 1;
  if (multiplier == 100) return 2;
  return 0;
}

// True when a VIFE marks a record as a date: limit exceed begin/end, begin/end of first/last,
// start date/time of.
bool IsDateVife(unsigned char vife) {
  return (vife & 0x72) == 0x42 || (vife & 0x7A) == 0x6A || vife == 0x39;
}

// True when a record with this VIB is read as a date: time point (date, date and time), start
// of tariff, or a VIF whose true VIFEs mark a date. Plain-text, "any" and manufacturer VIFs
// never are.
bool IsDateRecord(const VibBytes& vib, int vibLength) {
  const unsigned char vif = vib[0];
  if (vif == 0x6C || vif == 0x6D || vif == 0xEC || vif == 0xED) return true;
  // FDh followed by a VIFE of 30h, with or without its extension bit, marks the start of a tariff.
  if (vif == 0xFD && (vib[1] & 0x7F) == 0x30) return true;
  const int kind = vif & 0x7F;
  if (kind == 0x7C || kind == 0x7E || kind == 0x7F) return false;
  // Only the VIFE range that TrueVifes returns is scanned, so length and text bytes are not tested
  // as VIFEs.
  const VifeSpan vifes = TrueVifes(vib.data(), vibLength);
  for (int i = vifes.first; i < vifes.end; ++i) {
    if (IsDateVife(vib[i])) return true;
  }
  return false;
}

}  // namespace

MBTelegram::MBTelegram() = default;

MBTelegram::~MBTelegram() = default;

void MBTelegram::Reset() {
  // The vectors are moved out, the object is replaced by a default one, and the cleared vectors
  // are moved back in. This keeps their allocated memory for the next decode while everything else
  // returns to its default.
  std::vector<unsigned char> keptTelegram = std::move(telegram);
  std::vector<MBDataRecord> keptRecords = std::move(records);
  *this = MBTelegram();
  keptTelegram.clear();
  keptRecords.clear();
  telegram = std::move(keptTelegram);
  records = std::move(keptRecords);
}

void MBTelegram::InitDStruct(int count) {
  records.clear();
  recordCount = 0;
  if (count > 0) {
    // resize value-initialises each record; DecodeLaidOutRecord adds to tariff, subUnit and
    // storage, so these must start at 0.
    records.resize(count);
    recordCount = count;
  }
}

int MBTelegram::InterpretAnswer(int code, unsigned char c, unsigned char a, unsigned char ci,
                                const unsigned char* data, int length) {
  // The header fields go back to their defaults before any check, so a short or rejected frame
  // leaves none of the previous header's values.
  status = 255;
  ident = 0;
  manufacturerCode = 0;
  manufacturerText = "UNK";
  version = 0;
  medium = 0;
  mediumText = mbus::ExtractMedium(1, kMediumUnknown);
  accessNumber = 0;
  statusByte = 0;
  signature = 0;
  telegram.clear();
  telegramLength = 0;
  InitDStruct(0);

  receiveCode = code;
  cField = c;
  aField = a;
  ciField = ci;
  // With no data, the C, A and CI fields are still kept, but status stays 255.
  if (data == nullptr || length < 1) return 0;
  telegram.assign(data, data + length);
  telegramLength = length;

  // Receive code 0 is the single-byte acknowledgement (E5h in the tests): status 254, result 1.
  if (receiveCode == 0) {
    status = 254;
    return 1;
  }
  // Only receive code 3 goes on to decode by CI; any other code returns 0 and leaves status at
  // 255.
  if (receiveCode != 3) return 0;

  switch (ci) {
    case 0x70:
      status = 4;
      return 0;
    case 0x71:
      status = 5;
      return 0;
    case 0x72:
    case 0x76: {
      // 21 bytes = 4 start bytes + C, A, CI + 12 header bytes + checksum + stop, which is a frame
      // with no records.
      if (length < 21) return 0;
      accessDemand = (c & 0x20) ? 1 : 0;
      status = ci == 0x72 ? 1 : 3;
      // A start byte other than 68h (for example D8h) means two extra bytes before the header, so
      // every header offset moves by 2.
      const int e = data[0] == 0x68 ? 0 : 2;
      // The identity is read least significant byte first for both CIs: 78 56 34 12 gives
      // 12345678h.
      ident = data[e + 7] | (data[e + 8] << 8) | (data[e + 9] << 16) |
              (static_cast<uint32_t>(data[e + 10]) << 24);
      manufacturerCode = data[e + 11] | (data[e + 12] << 8);
      version = data[e + 13];
      medium = data[e + 14];
      accessNumber = data[e + 15];
      statusByte = data[e + 16];
      signature = data[e + 17] | (data[e + 18] << 8);
      manufacturerText = mbus::ExtractManufacturer(static_cast<unsigned short>(manufacturerCode));
      mediumText = mbus::ExtractMedium(1, static_cast<unsigned char>(medium));
      // One walk lays out the records for counting and decoding alike; its list is kept per
      // thread, so that a decode allocates nothing for it.
      thread_local std::vector<RecordLayout> layouts;
      // clear keeps the vector's capacity; thread_local means decodes on different threads each
      // use their own list.
      layouts.clear();
      LayOutRecords(data, length, ValueAfterErrorVife(), &layouts);
      // The record count comes from the layout walk, so record i and layouts[i] always match.
      InitDStruct(static_cast<int>(layouts.size()));
      for (int i = 0; i < recordCount; ++i) {
        DecodeLaidOutRecord(ci == 0x72, data, length, layouts[i], i);
      }
      // The mask ignores C bits 4 and 5, so 08h, 18h, 28h and 38h give 1. Any other C field gives
      // 0, even though the records were decoded.
      return (c & 0xCF) == 0x08 ? 1 : 0;
    }
    case 0x73:
    case 0x77:
      break;
    default:
      return 0;
  }

  // Fixed data structure.
  if (length < 25) return 0;
  accessDemand = (c & 0x20) ? 1 : 0;
  const bool lsbFirst = ci == 0x73;
  status = lsbFirst ? 0 : 2;
  ident =
      lsbFirst
          ? (data[7] | (data[8] << 8) | (data[9] << 16) | (static_cast<uint32_t>(data[10]) << 24))
          : (data[10] | (data[9] << 8) | (data[8] << 16) | (static_cast<uint32_t>(data[7]) << 24));
  manufacturerCode = kFixedDataManufacturer;
  version = 0;
  accessNumber = data[11];
  statusByte = data[12];
  // The signature is read low byte first for both CIs: data[13] is the first counter's unit byte
  // and data[14] the second's.
  signature = data[13] + 256 * data[14];
  // Signature bits 14-15 become medium bits 2-3 and bits 6-7 become bits 0-1. Example: C040h gives
  // 0Ch + 1 = 0Dh.
  medium = ((signature >> 12) & 0x0C) + ((signature >> 6) & 0x03);
  manufacturerText = mbus::ExtractManufacturer(kFixedDataManufacturer);
  mediumText = mbus::ExtractMedium(0, static_cast<unsigned char>(medium));
  // Any bytes beyond 25 become a third record.
  InitDStruct(length == 25 ? 2 : 3);

  int firstMultiplier = 1;
  for (int counter = 0; counter < 2; ++counter) {
    MBDataRecord& record = records[counter];
    // Counter 0 is at bytes 15-18 and counter 1 at bytes 19-22.
    const int from = 15 + 4 * counter;
    unsigned char bytes[4];
    // CI 77h bytes are reversed here, so FixedCounterValue always sees the least significant byte
    // first.
    for (int i = 0; i < 4; ++i) bytes[i] = lsbFirst ? data[from + i] : data[from + 3 - i];
    unsigned char unit = static_cast<unsigned char>((signature >> (8 * counter)) & 0x3F);
    // Status bit 0 set means a binary counter (data field 4); clear means eight BCD digits (data
    // field 12).
    record.dataField = (statusByte & 0x01) ? 4 : 12;
    record.intValue = FixedCounterValue(record.dataField, bytes);
    if (MBusOption.OPTOnlyVIFUnitsWithoutMultiplier) {
      // This relies on counter 0 being handled first to set firstMultiplier. Example: unit 04h
      // with value 5 gives 500 and unit 02h, then a 3Eh counter of 7 gives 700 and stays 3Eh.
      if (counter == 1 && unit == 0x3E) {  // "historic": the unit of counter 1
        record.intValue *= firstMultiplier;
      } else {
        const int m = VIBMultiplierCheck(unit, 0, 0);
        if (counter == 0) firstMultiplier = m;
        record.intValue *= m;
        unit = static_cast<unsigned char>(unit - UnitSteps(m));
      }
    }
    // The unit code is followed by a 0 byte that is not counted in vibLength.
    record.vib = {unit, 0};
    record.vibLength = 1;
    record.valueText = std::to_string(record.intValue);
    record.valueTextLength = static_cast<int32_t>(record.valueText->size());
  }
  if (length > 25) {
    MBDataRecord& record = records[2];
    record.specialDif = 0x0F;
    record.dataField = 15;
    // The bytes after the counters up to the checksum, which is length - 25 bytes.
    record.valueText = std::string(data + 23, data + length - 2);
    record.valueTextLength = length - 25;
  }
  // A fixed-data answer always returns 0; callers tell it apart by status 0 or 2.
  return 0;
}

int MBTelegram::CountDataRecordsInRSPUD(const unsigned char* data, int length) {
  return CountRecords(data, length, ValueAfterErrorVife());
}

int MBTelegram::IsStartOfDR(int position) {
  if (telegram.empty() || telegramLength <= 0) return 0;
  // end is the checksum position; it counts as a record start, marking the end of the last record.
  const int end = telegramLength - 2;
  if (status == 0 || status == 2) {
    if (position == end) return 1;
    // With a 68h start byte, fixed-data records start at 15, 19 and 23; otherwise the two extra
    // header bytes shift them to 17, 21 and 25.
    const int first = telegram[0] == 0x68 ? 15 : 17;
    const bool counterStart = position == first || position == first + 4 || position == first + 8;
    return counterStart && position < end ? 1 : 0;
  }
  if (status == 1 || status == 3) {
    return IsRecordStart(telegram.data(), telegramLength, position, ValueAfterErrorVife()) ? 1 : 0;
  }
  return 0;
}

int MBTelegram::ReturnNumberOfValueBytes(unsigned char DIF, unsigned char LVAR) {
  return NumberOfValueBytes(DIF, LVAR);
}

void MBTelegram::InterpretVarDataRecord(int mode1, const unsigned char* data, int length,
                                        int* position, int index) {
  // An index outside the records leaves both the records and *position unchanged.
  if (index < 0 || index >= recordCount) return;
  // The record is cleared first because decoding adds into its DIFE fields.
  records[index] = MBDataRecord{};
  RecordLayout layout;
  // If the record cannot be laid out, *position stays where it was and the record stays cleared.
  if (!LayOutRecord(data, length, *position, ValueAfterErrorVife(), &layout)) return;
  *position = layout.next;
  DecodeLaidOutRecord(mode1, data, length, layout, index);
}

void MBTelegram::DecodeLaidOutRecord(int mode1, const unsigned char* data, int length,
                                     const RecordLayout& layout, int index) {
  MBDataRecord& record = records[index];

  const int dif = layout.dif;
  // For these two DIFs every byte after the DIF up to the next record start becomes raw text: 0F
  // AA 00 2F gives a 3-byte text. 1Fh also sets moreRecords.
  if (dif == 0x0F || dif == 0x1F) {
    if (dif == 0x1F) moreRecords = 1;
    record.specialDif = dif;
    record.dataField = 15;
    record.valueText = std::string(data + layout.start + 1, data + layout.next);
    record.valueTextLength = layout.next - layout.start - 1;
    return;
  }
  // These DIFs carry nothing else, so only specialDif is recorded.
  if (dif == 0x2F || dif == 0x7F) {
    record.specialDif = dif;
    return;
  }

  // DIF and DIFEs.
  record.dataField = dif & 0x0F;
  record.functionField = (dif >> 4) & 0x03;
  uint64_t storage = (dif >> 6) & 0x01;
  // Each DIFE adds 4 storage bits, 2 tariff bits and 1 sub-unit bit above the ones before it. DIF
  // C4h brings storage bit 0, and DIFE 01h adds 1 << 1, giving storage 3.
  for (int k = 0; k < layout.difeCount; ++k) {
    const unsigned char dife = data[layout.start + 1 + k];
    storage += static_cast<uint64_t>(dife & 0x0F) << (1 + 4 * k);
    record.tariff += ((dife >> 4) & 0x03) << (2 * k);
    record.subUnit += ((dife >> 6) & 0x01) << k;
  }
  record.storageNumber = static_cast<int64_t>(storage);
  if (layout.vif < 0) return;  // the DIFE chain was cut

  // The value information block: VIF, length and text (at most 1 + 1 + 255 bytes), at most ten
  // VIFEs and the zero byte, gathered here and stored at once.
  unsigned char bytes[1 + 1 + 255 + 10 + 1];
  int count = 0;
  bytes[count++] = data[layout.vif];
  // A non-negative textLength marks a plain-text VIF; the text starts after the VIF and its length
  // byte.
  if (layout.textLength >= 0) {
    const int textLength = layout.textLength;
    bytes[count++] = static_cast<unsigned char>(textLength);
    const unsigned char* text = data + layout.vif + 2;
    for (int i = 0; i < textLength; ++i)
      bytes[count++] = mode1 ? text[textLength - 1 - i] : text[i];
  }
  for (int i = 0; i < layout.vifeCount; ++i) bytes[count++] = data[layout.vifes + i];
  // vibLength leaves out the closing 0 added next.
  record.vibLength = count;
  bytes[count++] = 0;
  VibBytes& vib = record.vib;
  vib.assign(bytes, static_cast<std::size_t>(count));
  if (layout.value < 0) return;  // no value: chain cut, error VIFE or reserved LVAR

  // Units of "10" and "100" go into the value; a date keeps its bits and its VIF.
  const bool isDate = IsDateRecord(vib, record.vibLength);
  int64_t multiplier = 1;
  const int df = record.dataField;
  // Data fields 0, 8, 13 and 15 are not scaled.
  if (MBusOption.OPTOnlyVIFUnitsWithoutMultiplier && !isDate && df != 0 && df != 8 && df != 13 &&
      df != 15) {
    multiplier = VIBMultiplierCheck(vib[0], vib[1], 1);
    const int steps = UnitSteps(static_cast<int>(multiplier));
    if (steps != 0) {
      // Primary VIFs below 7Bh are lowered directly, for example 15h to 13h for "100 l"; for FBh
      // and FDh the first VIFE is lowered instead.
      if ((vib[0] & 0x7F) < 0x7B) {
        vib[0] = static_cast<unsigned char>(vib[0] - steps);
      } else if (vib[0] == 0xFB || vib[0] == 0xFD) {
        vib[1] = static_cast<unsigned char>(vib[1] - steps);
      }
    }
  }
  // The extract functions expect the multiplier in *intValue on entry, so 10000 with a multiplier
  // of 100 becomes 1000000.
  record.intValue = multiplier;

  int valuePosition = layout.value;
  if (mode1) {
    ExtractValueM1(df, data, length, &valuePosition, &record.intValue, &record.realValue,
                   &record.valueText, &record.valueTextLength);
  } else {
    ExtractValueM2(df, data, length, &valuePosition, &record.intValue, &record.realValue,
                   &record.valueText, &record.valueTextLength);
  }

  // Texts that the answer carries in particular records, and dates.
  if (record.valueText) {
    const std::string& text = *record.valueText;
    // Only 12-digit texts (data field 14) under FD 10 and FD 11, and 8-digit texts (data field 12)
    // under VIF 78h, are copied to the answer-wide texts; longer texts are ignored.
    if (df == 14 && vib[0] == 0xFD && vib[1] == 0x10 && text.size() <= 12) {
      customerLocationText = text;
    } else if (df == 14 && vib[0] == 0xFD && vib[1] == 0x11 && text.size() <= 12) {
      customerText = text;
    } else if (df == 12 && vib[0] == 0x78 && text.size() <= 8) {
      fabricationNumberText = text;
    }
  }
  // This runs after the value is extracted, because IntToTime works from intValue.
  if (isDate) IntToTime(index);
}

void MBTelegram::ExtractValueM1(int dataField, const unsigned char* data, int length, int* position,
                                int64_t* intValue, float* realValue,
                                std::optional<std::string>* valueText, int32_t* valueTextLength) {
  ExtractValueMode1(dataField, data, length, position,
                    ValueOutputs{intValue, realValue, valueText, valueTextLength});
}

void MBTelegram::ExtractValueM2(int dataField, const unsigned char* data, int length, int* position,
                                int64_t* intValue, float* realValue,
                                std::optional<std::string>* valueText, int32_t* valueTextLength) {
  ExtractValueMode2(dataField, data, length, position,
                    ValueOutputs{intValue, realValue, valueText, valueTextLength});
}

void MBTelegram::CheckBCDforHEX(int dataField, const unsigned char* data, int* position,
                                int64_t* value, int* error, int* handled, int* negative) {
  CheckBcdTopByte(dataField, data, position, value, error, handled, negative);
}

void MBTelegram::IntToTime(int index) {
  if (index < 0 || index >= recordCount) return;
  MBDataRecord& record = records[index];
  // A zero value keeps its number text "0".
  if (record.intValue == 0) return;
  std::optional<std::string> date = DateText(record.dataField, record.intValue);
  // DateText gives no text for data fields that are not dates, so a one-byte value stays a number.
  if (!date) return;
  record.valueText = std::move(date);
  record.valueTextLength = static_cast<int32_t>(record.valueText->size());
}

void MBTelegram::VIBInterpret(const unsigned char* vib, int length, std::string* text) {
  *text = mbus::VIBInterpret(status, vib, length);
}

void MBTelegram::VIBInterpret2(const unsigned char* vib, int length, std::string* text,
                               int* unitClass, double* factor) {
  NormalisedUnit unit = mbus::VIBInterpret2(status, vib, length);
  *text = std::move(unit.text);
  *unitClass = unit.unitClass;
  *factor = unit.factor;
}

int MBTelegram::VIBMultiplierCheck(unsigned char VIF, unsigned char VIFE, int kind) {
  return mbus::VIBMultiplierCheck(VIF, VIFE, kind);
}

void MBTelegram::VIBMetric2NonMetric(std::string* text) { mbus::VIBMetric2NonMetric(*text); }

void MBTelegram::ExtractMedium(int variable, unsigned char mediumCode, std::string* text) {
  *text = mbus::ExtractMedium(variable, mediumCode);
}

void MBTelegram::ExtractManufacturer(unsigned short code, std::string* text) {
  *text = mbus::ExtractManufacturer(code);
}

void MBTelegram::CalculateManufacturer(const std::string& text, unsigned short* code) {
  *code = mbus::CalculateManufacturer(text);
}

}  // namespace mbus
