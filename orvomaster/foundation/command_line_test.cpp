/*
 * Tests the command-line evaluation on the shared globals Kommandozeile, AktVerzeichnis,
 * LogSchalter and RechnerWaehrung, reset before and after each test so nothing carries over.
 * Mandant sets the line and starts from "alt", so every result is what KommandozeileAuswerten
 * wrote.
 */
#include "orvomaster/foundation/command_line.h"

#include <gtest/gtest.h>

#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFoundationState(); }
  void TearDown() override { ResetFoundationState(); }

  std::string Mandant(const std::string& line) {
    Kommandozeile = line;
    std::string mandant = "alt";
    KommandozeileAuswerten(mandant);
    return mandant;
  }
};

TEST_F(CommandLineTest, MandantFromTheMSwitch) {
  // "-M 5" gives "000" because the value ends at the blank right after the switch and an empty
  // text reads as 0; "-M12x" keeps the leading 12 and "-M2.5" is rounded by the format to "003".
  const struct {
    const char* line;
    const char* mandant;
  } cases[] = {
      {"-M5", "005"},    {"-M1450", "1450"}, {"AUTO -M1 NOMAIL", "001"}, {"-M12x", "012"},
      {"-M 5", "000"},   {"x-M7y z", "007"}, {"-M-3", "-003"},           {"-M2.5", "003"},
      {"-M0300", "300"}, {"AUTO -M", "000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Mandant(c.line), c.mandant) << c.line;
}

TEST_F(CommandLineTest, WithoutTheSwitchTheFirstNumberedDbFolderDecides) {
  platform::fs::TempFolder start;
  // Only DB0300 and db17 have numeric rests; DB0300 comes first in name order, upper case before
  // lower.
  for (const char* folder : {"DBX", "DB", "DB12a", "DB0300", "db17"}) {
    start.WriteFile(std::string(folder) + "/.keep", "");
  }
  // A file named like a Mandant folder and first in name order, to show that files are skipped.
  start.WriteFile("DB0001", "a file, not a folder");
  AktVerzeichnis = start.path();
  EXPECT_EQ(Mandant("-m5 AUTO"), "0300");  // "-m" is not the switch; folders in name order
  EXPECT_EQ(MandantAusOrdner(start.path() + "/DB0300"), "");

  platform::fs::TempFolder lower;
  lower.WriteFile("db17/.keep", "");
  EXPECT_EQ(MandantAusOrdner(lower.path()), "17");
}

TEST_F(CommandLineTest, SerlogSwitchIsReadAtEveryCall) {
  // SERLOG is looked for in upper case, so "serLog" counts; the next call sets the switch back to
  // 0.
  Mandant("-M1 serLog");
  EXPECT_EQ(LogSchalter[1], -1);
  Mandant("-M1 AUTO");
  EXPECT_EQ(LogSchalter[1], 0);
}

TEST_F(CommandLineTest, CurrencySymbolIsFilledOnlyWhenEmpty) {
  Mandant("-M1");
  EXPECT_EQ(RechnerWaehrung, "€");
  RechnerWaehrung = "CHF";
  Mandant("-M1");
  EXPECT_EQ(RechnerWaehrung, "CHF");
}

TEST_F(CommandLineTest, GetCommandParameter) {
  Kommandozeile = "-R12 -M3";
  EXPECT_EQ(GetCommandParameter("-R"), vb::Variant("12"));
  Kommandozeile = "AUTO -R";
  // A switch at the very end gives "" rather than Empty.
  EXPECT_EQ(GetCommandParameter("-R"), vb::Variant(""));
  Kommandozeile = "AUTO -M3";
  EXPECT_TRUE(GetCommandParameter("-R").IsEmpty());
  EXPECT_EQ(vb::CStr(GetCommandParameter("-R")), "");
}

TEST_F(CommandLineTest, GetCommandParameterQ) {
  const struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"-W'C:\\a b\\x.txt' -M1", "C:\\a b\\x.txt"},
      {"-W30 -X", "30"},
      {"AUTO -W", ""},
      {"-W -M1", ""},
      {"AUTO -W''", ""},
      // An apostrophe that is never closed takes the rest of the line.
      {"-W'a b -M1", "a b -M1"},
      {"-W'", ""},
  };
  // For "-W'" the value starts past the line's end and no apostrophe closes it, so the end is the
  // length plus one and the value is "".
  for (const auto& c : cases) {
    Kommandozeile = c.line;
    EXPECT_EQ(GetCommandParameterQ("-W"), vb::Variant(c.value)) << c.line;
  }
  Kommandozeile = "-M1";
  EXPECT_TRUE(GetCommandParameterQ("-W").IsEmpty());
}

}  // namespace
}  // namespace orvo
