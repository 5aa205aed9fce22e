/*
 * Holds one record's bytes and reads and writes typed fields at byte offsets. Every access checks
 * its range first and raises bad record length if the field does not fit. Numbers are stored byte
 * by byte in little-endian order, floats by their bit pattern. Strings pass through codepage's
 * Windows-1252 conversion in both directions.
 */
#include "platform/text/record_buffer.h"

#include <cstring>

#include "platform/text/codepage.h"
#include "platform/vb/error.h"

namespace platform::text {
namespace {

// Little-endian whatever the host: the files are exchanged with other programs.
void StoreLittleEndian(char* out, uint64_t value, size_t length) {
  // Byte i holds bits 8i to 8i+7. For example, 0x01020304 in four bytes becomes 04 03 02 01.
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t LoadLittleEndian(const char* in, size_t length) {
  uint64_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    // Casting to unsigned char before widening keeps a byte of 0xFF from spreading sign bits into
    // the higher bytes.
    value |= static_cast<uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  }
  return value;
}

}  // namespace

RecordBuffer::RecordBuffer(size_t size) : bytes_(size, '\0') {}

void RecordBuffer::Clear() { bytes_.assign(bytes_.size(), '\0'); }

void RecordBuffer::CheckRange(size_t offset, size_t length) const {
  // length is compared with size - offset only after offset <= size is known, so offset + length
  // can never overflow. GetLong(SIZE_MAX) fails at the first test.
  if (offset > bytes_.size() || length > bytes_.size() - offset) {
    vb::Raise(vb::kErrBadRecordLength);
  }
}

void RecordBuffer::PutRaw(size_t offset, const void* data, size_t length) {
  CheckRange(offset, length);
  std::memcpy(bytes_.data() + offset, data, length);
}

void RecordBuffer::GetRaw(size_t offset, void* data, size_t length) const {
  CheckRange(offset, length);
  std::memcpy(data, bytes_.data() + offset, length);
}

void RecordBuffer::PutByte(size_t offset, uint8_t value) { PutRaw(offset, &value, 1); }

void RecordBuffer::PutInteger(size_t offset, int16_t value) {
  CheckRange(offset, 2);
  // Casting to unsigned keeps the two's-complement bits. For example, -2 is stored as FE FF.
  StoreLittleEndian(bytes_.data() + offset, static_cast<uint16_t>(value), 2);
}

void RecordBuffer::PutLong(size_t offset, int32_t value) {
  CheckRange(offset, 4);
  StoreLittleEndian(bytes_.data() + offset, static_cast<uint32_t>(value), 4);
}

void RecordBuffer::PutSingle(size_t offset, float value) {
  uint32_t bits;
  // memcpy takes the float's bits as they are. They are then stored little-endian whatever the
  // host's byte order.
  std::memcpy(&bits, &value, 4);
  CheckRange(offset, 4);
  StoreLittleEndian(bytes_.data() + offset, bits, 4);
}

void RecordBuffer::PutDouble(size_t offset, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  CheckRange(offset, 8);
  StoreLittleEndian(bytes_.data() + offset, bits, 8);
}

void RecordBuffer::PutString(size_t offset, size_t length, std::string_view utf8) {
  std::string bytes = Utf8ToCp1252(utf8);
  // Converting first means length counts 1252 bytes. "Größer" becomes 6 bytes and is cut to
  // "Größ", while shorter text is padded with blanks.
  bytes.resize(length, ' ');
  PutRaw(offset, bytes.data(), length);
}

uint8_t RecordBuffer::GetByte(size_t offset) const {
  uint8_t value;
  GetRaw(offset, &value, 1);
  return value;
}

int16_t RecordBuffer::GetInteger(size_t offset) const {
  CheckRange(offset, 2);
  // Casting the 16-bit value back to int16_t restores the sign. For example, 0x8000 gives -32768.
  return static_cast<int16_t>(LoadLittleEndian(bytes_.data() + offset, 2));
}

int32_t RecordBuffer::GetLong(size_t offset) const {
  CheckRange(offset, 4);
  return static_cast<int32_t>(LoadLittleEndian(bytes_.data() + offset, 4));
}

float RecordBuffer::GetSingle(size_t offset) const {
  CheckRange(offset, 4);
  const auto bits = static_cast<uint32_t>(LoadLittleEndian(bytes_.data() + offset, 4));
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

double RecordBuffer::GetDouble(size_t offset) const {
  CheckRange(offset, 8);
  const uint64_t bits = LoadLittleEndian(bytes_.data() + offset, 8);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

std::string RecordBuffer::GetString(size_t offset, size_t length) const {
  CheckRange(offset, length);
  // The result is UTF-8, so it may be longer than length when bytes from 0x80 up are present.
  return Cp1252ToUtf8(std::string_view(bytes_).substr(offset, length));
}

}  // namespace platform::text
