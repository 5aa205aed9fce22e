#include "mbuscontrol/engine/record_walk.h"

#include "mbuscontrol/engine/vib_parts.h"

namespace mbus {

namespace {

constexpr unsigned char kExtensionBit = 0x80;

// True when the VIF at `vif` is a plain-text VIF (7Ch, or FCh with VIFEs after the text).
bool IsPlainTextVif(unsigned char vif) { return (vif & 0x7F) == 0x7C; }

// True when a true VIFE of the `length` VIB bytes at `vib` is a record-error VIFE (00h-1Fh or
// 80h-9Fh). Length bytes, text characters and manufacturer-specific bytes are no VIFEs.
bool HasErrorVife(const unsigned char* vib, int length) {
  const VifeSpan vifes = TrueVifes(vib, length);
  for (int i = vifes.first; i < vifes.end; ++i) {
    if ((vib[i] & 0x60) == 0) return true;
  }
  return false;
}

// The reserved DIFs of the special functions (data field 15).
bool IsReservedDif(unsigned char dif) {
  return dif == 0x3F || dif == 0x4F || dif == 0x5F || dif == 0x6F;
}

}  // namespace

int FirstRecordPosition(const unsigned char* data) { return data[0] == 0x68 ? 19 : 21; }

int NumberOfValueBytes(unsigned char dif, unsigned char lvar) {
  switch (dif & 0x0F) {
    case 0:
    case 8:
    case 15:
      return 0;
    case 1:
    case 9:
      return 1;
    case 2:
    case 10:
      return 2;
    case 3:
    case 11:
      return 3;
    case 4:
    case 5:
    case 12:
      return 4;
    case 6:
    case 14:
      return 6;
    case 7:
      return 8;
    default:
      break;
  }
  // Variable length: the LVAR byte counts too.
  if (lvar <= 0xBF) return lvar + 1;               // text of LVAR characters
  if (lvar <= 0xCF) return lvar - 0xC0 + 1;        // positive BCD
  if (lvar <= 0xDF) return lvar - 0xD0 + 1;        // negative BCD
  if (lvar <= 0xEF) return lvar - 0xE0 + 1;        // binary number
  if (lvar <= 0xF4) return 4 * (lvar - 0xEC) + 1;  // binary number of 16 to 32 bytes
  if (lvar == 0xF5) return 48 + 1;
  if (lvar == 0xF6) return 64 + 1;
  if (lvar <= 0xFA) return lvar - 0xF0 + 1;
  return -1;  // reserved
}

bool LayOutRecord(const unsigned char* data, int length, int start, bool valueAfterErrorVife,
                  RecordLayout* layout) {
  const int end = length - 2;  // the checksum
  if (data == nullptr || start < 0 || start >= end) return false;
  *layout = RecordLayout{};
  layout->start = start;
  const unsigned char dif = data[start];
  layout->dif = dif;

  if (dif == 0x0F || dif == 0x1F) {  // manufacturer-specific data up to the checksum
    layout->next = end;
    layout->last = true;
    return true;
  }
  if (dif == 0x7F) {  // global readout request: nothing can follow it in an answer
    layout->next = start + 1;
    layout->last = true;
    return true;
  }
  if (dif == 0x2F) {  // idle filler
    layout->next = start + 1;
    return true;
  }
  if (IsReservedDif(dif)) {  // nothing after it can be framed, as after a reserved LVAR
    layout->next = start + 1;
    layout->last = true;
    return true;
  }

  // DIF and DIFEs.
  int p = start;
  while (p < end - 1 && (data[p] & kExtensionBit) && layout->difeCount < 10) {
    ++p;
    ++layout->difeCount;
  }
  if (p >= end - 1) return false;
  if (data[p] & kExtensionBit) {  // an eleventh DIFE: the next record starts at the tenth
    layout->next = p;
    return true;
  }

  // VIF, plain text and VIFEs.
  ++p;
  layout->vif = p;
  const unsigned char vif = data[p];
  bool chain = true;
  if (IsPlainTextVif(vif)) {
    if (p + 1 >= end) return false;
    const int textLength = data[p + 1];
    if (p + 1 + textLength >= end) return false;
    layout->textLength = textLength;
    p += 1 + textLength;  // the last text character (the length byte for an empty text)
    chain = (vif & kExtensionBit) != 0;
    if (chain) {  // the VIFEs follow the text
      if (p + 1 >= end) return false;
      ++p;
      layout->vifes = p;
      layout->vifeCount = 1;
    }
  } else if (vif & kExtensionBit) {
    layout->vifes = p + 1;
  }
  if (chain) {
    while (p < end - 1 && (data[p] & kExtensionBit) && layout->vifeCount < 10) {
      ++p;
      ++layout->vifeCount;
    }
    if (data[p] & kExtensionBit) {
      if (p >= end - 1) return false;
      layout->next = p;  // an eleventh VIFE: the next record starts at the tenth
      return true;
    }
  }

  // A record-error VIFE leaves the record without value bytes.
  if (!valueAfterErrorVife) {
    if (HasErrorVife(data + layout->vif, p - layout->vif + 1)) {
      layout->next = p + 1;
      return true;
    }
  }

  // The value.
  const int value = p + 1;
  int bytes = NumberOfValueBytes(dif, 0);
  if ((dif & 0x0F) == 13) {
    if (value >= end) return false;
    bytes = NumberOfValueBytes(dif, data[value]);
    if (bytes < 0) {  // reserved LVAR: nothing after it can be framed
      layout->next = value;
      layout->last = true;
      return true;
    }
  }
  if (value + bytes > end) return false;
  layout->value = value;
  layout->valueLength = bytes;
  layout->next = value + bytes;
  return true;
}

int CountRecords(const unsigned char* data, int length, bool valueAfterErrorVife) {
  if (data == nullptr || length < 1) return 0;
  int count = 0;
  int p = FirstRecordPosition(data);
  RecordLayout layout;
  while (LayOutRecord(data, length, p, valueAfterErrorVife, &layout)) {
    ++count;
    if (layout.last) break;
    p = layout.next;
  }
  return count;
}

void LayOutRecords(const unsigned char* data, int length, bool valueAfterErrorVife,
                   std::vector<RecordLayout>* layouts) {
  if (data == nullptr || length < 1) return;
  int p = FirstRecordPosition(data);
  RecordLayout layout;
  while (LayOutRecord(data, length, p, valueAfterErrorVife, &layout)) {
    layouts->push_back(layout);
    if (layout.last) break;
    p = layout.next;
  }
}

bool IsRecordStart(const unsigned char* data, int length, int position, bool valueAfterErrorVife) {
  if (data == nullptr || length < 1) return false;
  if (position == length - 2) return true;
  int p = FirstRecordPosition(data);
  RecordLayout layout;
  while (p <= position && LayOutRecord(data, length, p, valueAfterErrorVife, &layout)) {
    if (p == position) return true;
    if (layout.last) return false;
    p = layout.next;
  }
  return false;
}

}  // namespace mbus
