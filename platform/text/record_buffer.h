#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::text {

// The bytes of one record of a Random file, as VB laid out a user-defined type: fields
// packed at byte offsets without padding, little-endian, a Long and a Double making 12
// bytes. Callers put and get the fields at their offsets; Get and Put of vb_file.h move
// the whole buffer. A field that does not fit raises error 59 (bad record length).
class RecordBuffer {
 public:
  // `size` zero bytes.
  explicit RecordBuffer(size_t size);

  size_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }
  std::string& MutableBytes() { return bytes_; }
  // Sets every byte to 0.
  void Clear();

  void PutByte(size_t offset, uint8_t value);
  void PutInteger(size_t offset, int16_t value);  // VB Integer
  void PutLong(size_t offset, int32_t value);     // VB Long
  void PutSingle(size_t offset, float value);
  void PutDouble(size_t offset, double value);  // also a VB Date (its serial)
  // A fixed-length string of `length` Windows-1252 bytes: longer text is cut, shorter text
  // padded with blanks, as VB's String * n.
  void PutString(size_t offset, size_t length, std::string_view utf8);

  uint8_t GetByte(size_t offset) const;
  int16_t GetInteger(size_t offset) const;
  int32_t GetLong(size_t offset) const;
  float GetSingle(size_t offset) const;
  double GetDouble(size_t offset) const;
  // The `length` bytes at `offset` as UTF-8, trailing blanks kept (as VB kept them).
  std::string GetString(size_t offset, size_t length) const;

 private:
  void CheckRange(size_t offset, size_t length) const;
  void PutRaw(size_t offset, const void* data, size_t length);
  void GetRaw(size_t offset, void* data, size_t length) const;

  std::string bytes_;
};

}  // namespace platform::text
