/*
 * Checks RecordBuffer's packed little-endian layout, round trips of signed values, fixed-length
 * 1252 strings, and range errors.
 */
#include "platform/text/record_buffer.h"

#include <gtest/gtest.h>

#include "platform/vb/error.h"

namespace platform::text {
namespace {

TEST(RecordBufferTest, LongAndDoubleMakeTwelveLittleEndianBytes) {
  RecordBuffer record(12);
  record.PutLong(0, 0x01020304);
  record.PutDouble(4, 1.0);
  // The Long fills bytes 0-3 and 1.0 fills bytes 4-11 with no padding. The Double's last two bytes
  // are F0 3F.
  EXPECT_EQ(record.Bytes(), std::string("\x04\x03\x02\x01\0\0\0\0\0\0\xf0\x3f", 12));
  EXPECT_EQ(record.GetLong(0), 0x01020304);
  EXPECT_EQ(record.GetDouble(4), 1.0);
}

TEST(RecordBufferTest, FieldsRoundTripWithTheirSigns) {
  RecordBuffer record(19);
  record.PutLong(0, -2);
  record.PutInteger(4, -32768);
  record.PutSingle(6, -0.5f);
  // The offsets 0, 4, 6, 10 and 18 fit the five fields into exactly 19 bytes.
  record.PutDouble(10, 1234567.891);
  record.PutByte(18, 255);
  EXPECT_EQ(record.GetLong(0), -2);
  EXPECT_EQ(record.Bytes().substr(0, 4), std::string("\xfe\xff\xff\xff", 4));
  EXPECT_EQ(record.GetInteger(4), -32768);
  EXPECT_EQ(record.GetSingle(6), -0.5f);
  EXPECT_EQ(record.GetDouble(10), 1234567.891);
  EXPECT_EQ(record.GetByte(18), 255);
  record.Clear();
  EXPECT_EQ(record.Bytes(), std::string(19, '\0'));
}

TEST(RecordBufferTest, FixedLengthStringsArePaddedOrCutInWindows1252) {
  RecordBuffer record(8);
  record.PutString(0, 4, "Zä");
  record.PutString(4, 4, "Größer");
  // "Zä" is padded to four bytes, and "Größer" is cut to four 1252 bytes.
  EXPECT_EQ(record.Bytes(), "Z\xe4  Gr\xf6\xdf");
  EXPECT_EQ(record.GetString(0, 4), "Zä  ");
  EXPECT_EQ(record.GetString(4, 4), "Größ");
}

TEST(RecordBufferTest, AFieldOutsideTheBufferIsABadRecordLength) {
  RecordBuffer record(12);
  // Each case runs past the 12 bytes: a Double at 5 needs 13, a Long at 9 needs 13, then an offset
  // of SIZE_MAX, then a 3-byte string at 10 needs 13. The unary + turns each lambda into a
  // function pointer so the list has one type.
  for (auto put :
       {+[](RecordBuffer& r) { r.PutDouble(5, 0); }, +[](RecordBuffer& r) { r.PutLong(9, 0); },
        +[](RecordBuffer& r) { r.GetLong(static_cast<size_t>(-1)); },
        +[](RecordBuffer& r) { r.PutString(10, 3, "x"); }}) {
    try {
      put(record);
      ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Number(), vb::kErrBadRecordLength);
    }
  }
}

}  // namespace
}  // namespace platform::text
