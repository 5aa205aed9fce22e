/*
 * Checks where TrueVifes puts the true VIFEs of a block. Each case gives a block, its expected
 * first and end indexes, and the index of a manufacturer-hand-over VIFE, which is -1 when there is
 * none.
 */
#include "mbuscontrol/engine/vib_parts.h"

#include <gtest/gtest.h>

#include <vector>

namespace mbus {
namespace {

TEST(VibPartsTest, TrueVifesLeaveOutCodesTextsAndManufacturerBytes) {
  struct Case {
    const char* name;
    std::vector<unsigned char> vib;
    int first;
    int end;
    int manufacturer;
  };
  // FCh 02h: first = 2 + 2 = 4, past the text. 7Ch 09h with one text byte: first = 11 is clamped
  // to the length 3. ABh FFh: FFh & 7Fh is 7Fh, so end stays at 1 and manufacturer is 1.
  const Case cases[] = {
      {"VIF alone", {0x13}, 1, 1, -1},
      {"primary VIF with two VIFEs", {0x93, 0x95, 0x22}, 1, 3, -1},
      {"extension table FDh: its code is no VIFE", {0xFD, 0x97, 0x15}, 2, 3, -1},
      {"extension table FBh without VIFE", {0xFB, 0x1A}, 2, 2, -1},
      {"any VIF", {0xFE, 0x15}, 1, 2, -1},
      {"manufacturer VIF: no VIFEs at all", {0xFF, 0x12, 0x05}, 3, 3, -1},
      {"plain text: length byte and text are no VIFEs", {0xFC, 0x02, 0x05, 0x15, 0x16}, 4, 5, -1},
      {"plain text without VIFEs", {0x7C, 0x03, 0x00, 0x01, 0x02}, 5, 5, -1},
      {"plain text cut short", {0x7C, 0x09, 0x41}, 3, 3, -1},
      {"VIFE 7Fh hands the rest to the manufacturer", {0xAB, 0xFF, 0x01, 0x15}, 1, 1, 1},
      {"VIFE 7Fh after a true VIFE", {0x93, 0xA2, 0x7F, 0x01}, 1, 2, 2},
      {"VIFE FFh after table FDh", {0xFD, 0x8E, 0xFF, 0x00}, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VifeSpan span = TrueVifes(c.vib.data(), static_cast<int>(c.vib.size()));
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.end, c.end);
    EXPECT_EQ(span.manufacturer, c.manufacturer);
  }
  // A null block of length 0 takes the short path and gives an empty span at 0.
  EXPECT_EQ(TrueVifes(nullptr, 0).end, 0);
}

}  // namespace
}  // namespace mbus
