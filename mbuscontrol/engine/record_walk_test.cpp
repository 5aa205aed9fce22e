/*
 * Builds variable-data frames from record bytes and checks the record walk against them. Each case
 * lists its record starts as offsets into its own record bytes, and both the hand-written walk and
 * CountRecords must find the same number of them. Further tests check the value-byte table of
 * NumberOfValueBytes, which positions IsRecordStart accepts, and how a frame too short to hold
 * records or an extended frame is handled.
 */
#include "mbuscontrol/engine/record_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mbuscontrol/engine/testing/test_frames.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::VariableDataFrame;

// Equals FirstRecordPosition for a frame whose first byte is 68h; Starts subtracts it so that the
// cases can give offsets into their record bytes.
constexpr int kFirst = 19;  // first record of a 68h frame

// Record starts that the walk finds, relative to the first record.
std::vector<int> Starts(const Bytes& frame, bool valueAfterErrorVife) {
  std::vector<int> starts;
  RecordLayout layout;
  int p = FirstRecordPosition(frame.data());
  // Stops where CountRecords stops: when LayOutRecord finds no record or lays out one marked last.
  // This keeps the two checks in the loop below in step.
  while (
      LayOutRecord(frame.data(), static_cast<int>(frame.size()), p, valueAfterErrorVife, &layout)) {
    starts.push_back(p - kFirst);
    if (layout.last) break;
    p = layout.next;
  }
  return starts;
}

struct WalkCase {
  std::string name;
  Bytes records;
  bool valueAfterErrorVife;
  std::vector<int> starts;
};

TEST(RecordWalkTest, FindsEveryRecordStart) {
  // Each 80h is a DIFE with the extension bit set and a data field of 0.
  const Bytes tenDifes = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  Bytes elevenDifes = {0x84};
  elevenDifes.insert(elevenDifes.end(), tenDifes.begin(), tenDifes.end());
  // The eleventh DIFE (00h) belongs to the record that starts at the tenth (80h: no data).
  elevenDifes.insert(elevenDifes.end(), {0x00, 0x13, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00});

  // VIF 93h, nine A0h VIFEs, then 84h as the tenth. The chain is cut there, so the second record
  // starts at offset 11.
  Bytes elevenVifes = {0x04, 0x93, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0};
  // Tenth VIFE 84h, eleventh 00h: the next record is DIF 84h DIFE 00h VIF 13h and four bytes.
  elevenVifes.insert(elevenVifes.end(), {0x84, 0x00, 0x13, 0x01, 0x00, 0x00, 0x00});

  // LVAR F0h announces 4 * (F0h - ECh) = 16 bytes, 17 with the LVAR byte. The value starts at
  // offset 3, so the next record starts at 3 + 17 = 20.
  Bytes lvar16 = {0x0D, 0xFD, 0x3B, 0xF0};
  lvar16.insert(lvar16.end(), 16, 0x11);
  lvar16.insert(lvar16.end(), {0x04, 0x13, 0x01, 0x00, 0x00, 0x00});

  // Trace of the error-VIFE pair. With the flag true, DIF 04h takes the four bytes 02 FD 17 00 and
  // the next record is 00h at offset 7, which has VIF 13h and no value. With the flag false, VIFE
  // 15h ends the record at offset 3. The record there ends at 8, and the 13h at 8 has no room for
  // a VIF before the checksum, so it is no record.
  const std::vector<WalkCase> cases = {
      {"plain records",
       {0x04, 0x13, 0x10, 0x27, 0x00, 0x00, 0x02, 0xFD, 0x17, 0x00, 0x00},
       true,
       {0, 6}},
      {"idle fillers count as records",
       {0x2F, 0x2F, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00, 0x2F},
       true,
       {0, 1, 2, 8}},
      {"manufacturer data take the rest",
       {0x04, 0x13, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x01, 0x2F},
       true,
       {0, 6}},
      {"more records follow take the rest", {0x1F, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00}, true, {0}},
      {"eleven DIFEs: next record at the tenth", elevenDifes, true, {0, 10, 13}},
      {"eleven VIFEs: next record at the tenth", elevenVifes, true, {0, 11}},
      {"error VIFE read with its value",
       {0x04, 0x93, 0x15, 0x02, 0xFD, 0x17, 0x00, 0x00, 0x13},
       true,
       {0, 7}},
      {"error VIFE without value",
       {0x04, 0x93, 0x15, 0x02, 0xFD, 0x17, 0x00, 0x00, 0x13},
       false,
       {0, 3}},
      {"first VIFE after FDh is no error VIFE",
       {0x02, 0xFD, 0x17, 0x00, 0x00, 0x01, 0xFD, 0x97, 0x15, 0x02, 0xFD, 0x17, 0x00, 0x00},
       false,
       {0, 5, 9}},
      // The error rule looks at true VIFEs only: not at a length byte, a text character or
      // bytes that belong to the manufacturer.
      {"plain-text length byte is no error VIFE",
       {0x04, 0x7C, 0x01, 0x43, 0x01, 0x00, 0x00, 0x00, 0x02, 0xFD, 0x17, 0x00, 0x00},
       false,
       {0, 8}},
      {"plain-text character is no error VIFE, the VIFE after the text is",
       {0x04, 0xFC, 0x01, 0x15, 0x22, 0x01, 0x00, 0x00, 0x00, 0x04, 0xFC, 0x01, 0x41, 0x15, 0x02,
        0xFD, 0x17, 0x00, 0x00},
       false,
       {0, 9, 14}},
      {"bytes after VIF FFh are no error VIFEs",
       {0x04, 0xFF, 0x81, 0x05, 0x01, 0x00, 0x00, 0x00, 0x02, 0xFD, 0x17, 0x00, 0x00},
       false,
       {0, 8}},
      {"bytes after VIFE FFh are no error VIFEs, a VIFE before it is",
       {0x04, 0x93, 0xFF, 0x05, 0x01, 0x00, 0x00, 0x00, 0x04, 0x93, 0x95, 0xFF, 0x05, 0x02, 0xFD,
        0x17, 0x00, 0x00},
       false,
       {0, 8, 13}},
      {"reserved DIF 3Fh ends the walk",
       {0x04, 0x13, 0x01, 0x00, 0x00, 0x00, 0x3F, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00},
       true,
       {0, 6}},
      {"reserved DIF 4Fh ends the walk", {0x4F, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00}, true, {0}},
      {"reserved DIF 5Fh ends the walk", {0x5F, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00}, true, {0}},
      {"reserved DIF 6Fh ends the walk", {0x6F, 0x2F, 0x2F}, true, {0}},
      {"reserved LVAR ends the walk",
       {0x0D, 0xFD, 0x3B, 0xFC, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00},
       true,
       {0}},
      {"LVAR F0h carries sixteen bytes", lvar16, true, {0, 20}},
      {"plain text FCh: VIFEs after the text",
       {0x04, 0xFC, 0x01, 0x78, 0x3B, 0x01, 0x00, 0x00, 0x00, 0x02, 0xFD, 0x17, 0x00, 0x00},
       true,
       {0, 9}},
      {"plain text 7Ch: a last character with bit 7 is text",
       {0x04, 0x7C, 0x01, 0xB5, 0x01, 0x00, 0x00, 0x00, 0x02, 0xFD, 0x17, 0x00, 0x00},
       true,
       {0, 8}},
      {"record cut by the checksum is no record", {0x04, 0x13, 0x10, 0x27, 0x00}, true, {}},
      {"DIFE chain into the checksum", {0x84, 0x80, 0x80}, true, {}},
      {"text into the checksum", {0x04, 0x7C, 0x05, 0x41, 0x42}, true, {}},
      {"LVAR value into the checksum", {0x0D, 0x13, 0x05, 0x41, 0x42}, true, {}},
      {"no data after the VIF", {0x00, 0x13}, true, {0}},
  };
  // Every case is checked twice, by the explicit walk and by CountRecords, so the two must agree.
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes frame = VariableDataFrame(c.records);
    EXPECT_EQ(Starts(frame, c.valueAfterErrorVife), c.starts);
    EXPECT_EQ(CountRecords(frame.data(), static_cast<int>(frame.size()), c.valueAfterErrorVife),
              static_cast<int>(c.starts.size()));
  }
}

// Only the low nibble of the DIF decides the count. For example, 8Dh with LVAR 03h is variable
// length: 3 text bytes plus the LVAR byte gives 4.
TEST(RecordWalkTest, ValueBytesByDataFieldAndLvar) {
  const struct {
    unsigned char dif, lvar;
    int bytes;
  } cases[] = {
      {0x00, 0, 0},     {0x08, 0, 0},      {0x0F, 0, 0},     {0x01, 0, 1},     {0x09, 0, 1},
      {0x02, 0, 2},     {0x0A, 0, 2},      {0x03, 0, 3},     {0x0B, 0, 3},     {0x04, 0, 4},
      {0x05, 0, 4},     {0x0C, 0, 4},      {0x06, 0, 6},     {0x0E, 0, 6},     {0x07, 0, 8},
      {0x0D, 0x00, 1},  {0x0D, 0xBF, 192}, {0x0D, 0xC2, 3},  {0x0D, 0xD3, 4},  {0x0D, 0xE8, 9},
      {0x0D, 0xF0, 17}, {0x0D, 0xF4, 33},  {0x0D, 0xF5, 49}, {0x0D, 0xF6, 65}, {0x0D, 0xFA, 11},
      {0x0D, 0xFB, -1}, {0x0D, 0xFF, -1},  {0x8D, 0x03, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberOfValueBytes(c.dif, c.lvar), c.bytes)
        << std::hex << int{c.dif} << " " << int{c.lvar};
  }
}

// Records: a 6-byte INT4 at offset 0, an idle filler at 6, and a manufacturer record 0Fh at 7 that
// takes the rest of the frame up to the checksum.
TEST(RecordWalkTest, RecordStartsAndTheChecksumPosition) {
  const Bytes frame =
      VariableDataFrame({0x04, 0x13, 0x10, 0x27, 0x00, 0x00, 0x2F, 0x0F, 0x01, 0x02, 0x03});
  const int length = static_cast<int>(frame.size());
  auto start = [&](int position) { return IsRecordStart(frame.data(), length, position, true); };
  EXPECT_TRUE(start(kFirst));
  EXPECT_FALSE(start(kFirst + 1));
  EXPECT_TRUE(start(kFirst + 6));   // idle filler
  EXPECT_TRUE(start(kFirst + 7));   // the special record itself
  EXPECT_FALSE(start(kFirst + 8));  // inside the special record
  // The checksum position is accepted directly, without walking the records.
  EXPECT_TRUE(start(length - 2));   // the checksum
  // The walk stops at the last record at kFirst + 7 before it reaches the stop byte.
  EXPECT_FALSE(start(length - 1));
  // The walk begins at kFirst, which already lies past -1, so the loop never runs.
  EXPECT_FALSE(start(-1));
}

TEST(RecordWalkTest, ShortAndExtendedFrames) {
  const Bytes tiny = {0x68, 0x03, 0x03, 0x68, 0x08};
  // Five bytes leave the checksum position at 3, before the first record position 19, so
  // LayOutRecord lays out nothing.
  EXPECT_EQ(CountRecords(tiny.data(), static_cast<int>(tiny.size()), true), 0);
  EXPECT_EQ(CountRecords(nullptr, 0, true), 0);
  // An extended long frame has its records two bytes later.
  Bytes extended = VariableDataFrame({0x04, 0x13, 0x10, 0x27, 0x00, 0x00});
  // A first byte other than 68h moves the first record position to 21.
  extended[0] = 0xD8;
  // The two bytes are inserted inside the header, so the record moves from 19 to 21, where
  // FirstRecordPosition now looks for it.
  extended.insert(extended.begin() + 7, {0xAA, 0xBB});
  EXPECT_EQ(FirstRecordPosition(extended.data()), 21);
  EXPECT_EQ(CountRecords(extended.data(), static_cast<int>(extended.size()), true), 1);
}

}  // namespace
}  // namespace mbus
