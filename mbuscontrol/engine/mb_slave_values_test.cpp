/*
 * Tests MBSlaveValues, a simulated slave, through its public calls. The helpers build checksummed
 * long frames and feed them to CheckAddress, or collect the bytes PrepareRSPUD writes. The cases
 * cover answering by primary address, selection by secondary address and the resulting
 * selectState, deselection, the contents and access number of the default answer, alternating
 * user-data parts with their size limits, and commands that change the baud rate or reset the
 * access number. Each case builds a fresh slave, so no state carries over from one case to the
 * next.
 */
#include "mbuscontrol/engine/mb_slave_values.h"

#include <gtest/gtest.h>

#include <vector>

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

// A long frame 68 L L 68 C A CI data CS 16.
Bytes LongFrame(unsigned char C, unsigned char A, unsigned char CI, const Bytes& data) {
  // L counts C, A and CI plus the data, so it is data.size() + 3; both L bytes must match for a
  // valid long frame.
  Bytes f{0x68,
          static_cast<unsigned char>(data.size() + 3),
          static_cast<unsigned char>(data.size() + 3),
          0x68,
          C,
          A,
          CI};
  f.insert(f.end(), data.begin(), data.end());
  unsigned char cs = 0;
  // The checksum is the byte sum from C (index 4) to the last data byte, wrapping modulo 256: with
  // no data, C 53h, A FDh and CI 52h sum to 1A2h, giving A2h.
  for (size_t i = 4; i < f.size(); ++i) cs = static_cast<unsigned char>(cs + f[i]);
  f.push_back(cs);
  f.push_back(0x16);
  return f;
}

// The selection goes to address FDh (253) with C 53h; the CI defaults to 52h, and the 56h cases
// reverse the byte order of the identity.
int Select(MBSlaveValues& slave, const Bytes& data, unsigned char CI = 0x52) {
  const Bytes f = LongFrame(0x53, 0xFD, CI, data);
  return slave.CheckAddress(3, 0x53, 0xFD, CI, f.data(), static_cast<int>(f.size()));
}

Bytes Answer(MBSlaveValues& slave) {
  unsigned char out[kMaxSlaveAnswer];
  // len starts at -1 so a call that never writes it can be told apart; the tests expect 0 when
  // there is no answer.
  int len = -1;
  slave.PrepareRSPUD(0, 0, out, sizeof out, &len);
  return Bytes(out, out + len);
}

const Bytes kDefaultId{0x78, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x0E};

TEST(MBSlaveValues, PrimaryAddressing) {
  struct Case {
    unsigned char C, A;
    int answered;
  };
  // A fresh slave answers C 5Bh/7Bh and 40h at address 0 and 254, but not at 253 because it is not
  // selected, nor at 1 or 255; C fields 5Ah and 08h get no answer at any address.
  const Case cases[] = {
      {0x5B, 0, 1},   {0x7B, 254, 1}, {0x5B, 1, 0},   {0x7B, 253, 0}, {0x40, 0, 1},
      {0x40, 254, 1}, {0x40, 255, 0}, {0x40, 253, 0}, {0x5A, 0, 0},   {0x08, 0, 0},
  };
  for (const Case& c : cases) {
    MBSlaveValues slave;
    EXPECT_EQ(slave.CheckAddress(1, c.C, c.A, 0, nullptr, 0), c.answered)
        << std::hex << int(c.C) << " " << int(c.A);
  }
}

TEST(MBSlaveValues, SelectionBySecondaryAddress) {
  struct Case {
    const char* name;
    Bytes data;
    unsigned char selectionCI;
    int selected;
    int32_t state;
  };
  // Expected selectState: 0 when not selected, 1 when selected by identity, 2 when a fabrication
  // number was also matched, 3 when customer records were also matched; an F nibble or FFh byte
  // matches any value.
  const Case cases[] = {
      {"own id", kDefaultId, 0x52, 1, 1},
      {"wildcard id", {0xFF, 0xFF, 0xFF, 0xFF, 0xB6, 0x2E, 0x01, 0x0E}, 0x52, 1, 1},
      {"nibble wildcards", {0x7F, 0xF6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0x52, 1, 1},
      {"other id", {0x79, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x0E}, 0x52, 0, 0},
      {"other medium", {0x78, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x07}, 0x52, 0, 0},
      {"highest byte first", {0x12, 0x34, 0x56, 0x78, 0x2E, 0xB6, 0x01, 0x0E}, 0x56, 1, 1},
      {"lowest first under 56", kDefaultId, 0x56, 0, 0},
      {"fabrication number",
       {0x78, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x0E, 0x0C, 0x78, 0x78, 0x56, 0x34, 0x12},
       0x52,
       1,
       2},
      {"wrong fabrication number",
       {0x78, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x0E, 0x0C, 0x78, 0x79, 0x56, 0x34, 0x12},
       0x52,
       0,
       0},
      {"customer location then customer",
       {0x78, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x0E, 0x06, 0xFD, 0x10, 0x12, 0x90,
        0x78, 0x56, 0x34, 0x12, 0x06, 0xFD, 0x11, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77},
       0x52,
       1,
       3},
      {"customer wrong",
       {0x78, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x0E, 0x06, 0xFD, 0x10, 0x12, 0x90,
        0x78, 0x56, 0x34, 0x12, 0x06, 0xFD, 0x11, 0x77, 0x77, 0x77, 0x77, 0x77, 0x78},
       0x52,
       0,
       0},
      {"customer alone",
       {0x78, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x0E, 0x06, 0xFD, 0x11, 0x77, 0x77, 0x77, 0x77,
        0x77, 0x77},
       0x52,
       1,
       3},
  };
  for (const Case& c : cases) {
    MBSlaveValues slave;
    // The slave must expect the same CI the frame uses; this is why the 56h case with the default
    // byte order fails.
    slave.selectionCI = c.selectionCI;
    EXPECT_EQ(Select(slave, c.data, c.selectionCI), c.selected) << c.name;
    EXPECT_EQ(slave.selectState, c.state) << c.name;
  }
}

TEST(MBSlaveValues, SelectedSlaveAnswers253UntilDeselected) {
  MBSlaveValues slave;
  ASSERT_EQ(Select(slave, kDefaultId), 1);
  // Once selected, the slave answers at address 253 as well.
  EXPECT_EQ(slave.CheckAddress(1, 0x7B, 253, 0, nullptr, 0), 1);
  EXPECT_EQ(slave.CheckAddress(1, 0x40, 253, 0, nullptr, 0), 1);
  // The 40h at 253 before this line deselects the slave, so from here on it ignores 253.
  EXPECT_EQ(slave.CheckAddress(1, 0x40, 253, 0, nullptr, 0), 0);
  EXPECT_EQ(slave.CheckAddress(1, 0x7B, 253, 0, nullptr, 0), 0);
}

TEST(MBSlaveValues, DefaultAnswerAndAccessNumber) {
  MBSlaveValues slave;
  const Bytes first = Answer(slave);
  // Header: L 0Fh is 3 + 12 header bytes; then C 08h, A 0, CI 72h, the eight identity bytes,
  // access number, status and two signature bytes, all 0 on a fresh slave.
  Bytes expected{0x68, 0x0F, 0x0F, 0x68, 0x08, 0x00, 0x72, 0x78, 0x56, 0x34,
                 0x12, 0xB6, 0x2E, 0x01, 0x0E, 0x00, 0x00, 0x00, 0x00};
  unsigned char cs = 0;
  for (size_t i = 4; i < expected.size(); ++i) cs = static_cast<unsigned char>(cs + expected[i]);
  expected.push_back(cs);
  expected.push_back(0x16);
  EXPECT_EQ(first, expected);
  // Each answer raises the access number, so the second answer carries 01h at index 15.
  EXPECT_EQ(Answer(slave)[15], 0x01);
  // A selection with the fabrication number answers with it.
  ASSERT_EQ(Select(slave, {0x78, 0x56, 0x34, 0x12, 0xB6, 0x2E, 0x01, 0x0E, 0x0C, 0x78, 0xFF, 0xFF,
                           0xFF, 0xFF}),
            1);
  // The selection matched the fabrication number with FFh wildcards, yet the answer carries the
  // slave's own number 78 56 34 12 in a 0C 78 record right after the 19-byte head.
  const Bytes selected = Answer(slave);
  EXPECT_EQ((Bytes(selected.begin() + 19, selected.begin() + 25)),
            (Bytes{0x0C, 0x78, 0x78, 0x56, 0x34, 0x12}));
}

TEST(MBSlaveValues, UserDataPartsAlternateAndMustFit) {
  MBSlaveValues slave;
  const Bytes data{0x01, 0x02, 0x03, 0x04, 0x05};
  // Part 1: two bytes from 0; part 2: three bytes from offset 2.
  ASSERT_EQ(slave.SetUserData(data, 0x02030102), 1);
  // The first answer puts user byte 01h right after the 19 bytes up to the end of the header.
  EXPECT_EQ((Bytes{Answer(slave)[19], 0}), (Bytes{0x01, 0}));
  const Bytes second = Answer(slave);
  EXPECT_EQ((Bytes(second.begin() + 19, second.end() - 2)), (Bytes{0x03, 0x04, 0x05}));
  // The third answer goes back to part one: 19 + 2 data bytes + checksum + stop = 23.
  EXPECT_EQ(Answer(slave).size(), 23u);

  // Layouts reaching past the data are refused.
  EXPECT_EQ(slave.SetUserData(data, 0x00000006), 0);
  EXPECT_EQ(slave.SetUserData(data, 0x04020100), 0);
  // A refused layout leaves the previously accepted one in place.
  EXPECT_EQ(slave.userDataLayout, 0x02030102u);

  // 240 record bytes and the 12-byte header give 252 after C, A and CI (L = FF); one more does
  // not fit a long frame.
  MBSlaveValues big;
  // 240 + 12 + 3 = 255 = FFh for L, and the whole frame is 4 + 255 + 2 = 261 bytes.
  ASSERT_EQ(big.SetUserData(Bytes(243, 0x2F), 240), 1);
  const Bytes full = Answer(big);
  ASSERT_EQ(full.size(), 261u);
  EXPECT_EQ(full[1], 0xFF);
  // A layout of 241 bytes is accepted, but its answer would need L = 256, so PrepareRSPUD writes
  // nothing.
  ASSERT_EQ(big.SetUserData(Bytes(243, 0x2F), 241), 1);
  EXPECT_EQ(Answer(big).size(), 0u);
  // Only the successful answer raised the access number; the answer that did not fit left it at 1.
  EXPECT_EQ(big.accessNumber, 1);
  // An output buffer too small is not written past.
  unsigned char small[20];
  int len = -1;
  MBSlaveValues plain;
  // The default answer needs 21 bytes, so a 20-byte buffer gets nothing and len becomes 0.
  plain.PrepareRSPUD(0, 0, small, sizeof small, &len);
  EXPECT_EQ(len, 0);
}

TEST(MBSlaveValues, Commands) {
  MBSlaveValues slave;
  Answer(slave);
  // CI BDh sent to the slave's address 0 sets the requested baud rate, which the test expects to
  // be 9600.
  EXPECT_EQ(slave.CheckAddress(2, 0x53, 0, 0xBD, nullptr, 0), 1);
  EXPECT_EQ(slave.requestedBaud, 9600);
  // CI 50h resets the access number, which the earlier Answer raised to 1.
  EXPECT_EQ(slave.CheckAddress(2, 0x73, 0, 0x50, nullptr, 0), 1);
  EXPECT_EQ(slave.accessNumber, 0);
  // Address 7 is not the slave's, so the command is ignored and the baud rate stays the same.
  EXPECT_EQ(slave.CheckAddress(2, 0x53, 7, 0xB8, nullptr, 0), 0);
  EXPECT_EQ(slave.requestedBaud, 9600);
  EXPECT_EQ(slave.CheckAddress(2, 0x5B, 0, 0xB8, nullptr, 0), 0);
}

}  // namespace
}  // namespace mbus
