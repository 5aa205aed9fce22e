/*
 * Tests writing a byte as two hex digits, and tests joining layer-1 error flags into words of the
 * current language. Words come lowest bit first, ", " stands between them and " ERROR" ends the
 * text. The buffer variant is also checked.
 */
#include "mbuscontrol/engine/link_error_text.h"

#include <gtest/gtest.h>

#include <string>

#include "mbuscontrol/engine/mb_layer1.h"
#include "mbuscontrol/engine/testing/language_testing.h"

namespace mbus {
namespace {

TEST(LinkErrorTextTest, HexDigits) {
  // The buffer is pre-filled with 'x', so a missing terminator would show in the compare.
  char out[3] = {'x', 'x', 'x'};
  MBHexToAsciiB(0xAF, out);
  EXPECT_STREQ(out, "AF");
  MBHexToAsciiB(0x05, out);
  EXPECT_STREQ(out, "05");
}

TEST(LinkErrorTextTest, FlagWordsInTheCurrentLanguage) {
  ScopedLanguage english(0);
  EXPECT_EQ(MBL1ErrorText(0), "No ERROR found");
  EXPECT_EQ(MBL1ErrorText(kMBL1ErrorTimeout | kMBL1ErrorChecksum), "Timeout, Checksum ERROR");
  EXPECT_EQ(MBL1ErrorText(kMBL1ErrorUART), "UART ERROR");
  // 0x01FF sets all nine flag bits. Each word appears once, the last separator gives way to "
  // ERROR", and bit 0200h has no row.
  EXPECT_EQ(MBL1ErrorText(0x01FF),
            "Timeout, Parity, Checksum, Startsign, Lengthbyte, Stopsign, Collision, Frame, "
            "UART ERROR");
  // Bits above 0100h have no word.
  EXPECT_EQ(MBL1ErrorText(0x0200), "No ERROR found");
  ScopedLanguage german(1);
  EXPECT_EQ(MBL1ErrorText(0), "Kein Fehler");
  // 0x0005 is bits 0001h and 0004h. These are the Timeout and Checksum flags of the English case
  // above, here in the German column.
  EXPECT_EQ(MBL1ErrorText(0x0005), "Antwortzeit, Kontrollziffer ERROR");
}

TEST(LinkErrorTextTest, CodeToAscWritesIntoTheCallersBuffer) {
  ScopedLanguage english(0);
  char text[kMBL1ErrorTextSize];
  MBL1ErrorCodeToASC(kMBL1ErrorLengthbyte, text);
  EXPECT_STREQ(text, "Lengthbyte ERROR");
  // A null buffer returns before any text is built. The test only requires that the call does not
  // crash.
  MBL1ErrorCodeToASC(0, nullptr);  // nothing to write into
}

}  // namespace
}  // namespace mbus
