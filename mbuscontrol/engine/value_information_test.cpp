/*
 * Checks how value information blocks become unit texts, units, normalised units and decimal
 * multipliers, in English, German and the user language. Most tests walk a table of cases through
 * one call and compare each result. Tests that change user texts with SetUserText put the old
 * texts back at their end. The consistency tests sweep every one- and two-byte block, and every
 * table row, to tie the functions and the text tables to each other.
 */
#include "mbuscontrol/engine/value_information.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/testing/language_testing.h"
#include "mbuscontrol/engine/vif_tables.h"

namespace mbus {
namespace {

constexpr int kFixed = 0;     // answer status of a fixed-data answer (CI 73h)
constexpr int kFixedMsb = 2;  // fixed data, most significant byte first (CI 77h)
constexpr int kVariable = 1;  // answer status of a variable-data answer (CI 72h)

// The vector is taken by value, so its bytes stay alive for the whole VIBInterpret call; the scope
// object holds the requested language while the call runs.
std::string Interpret(int status, std::vector<unsigned char> vib, int language = 0) {
  ScopedLanguage scope(language);
  return VIBInterpret(status, vib.data(), static_cast<int>(vib.size()));
}

TEST(VibInterpretTest, UnitTexts) {
  struct Case {
    int status;
    std::vector<unsigned char> vib;
    int language;
    const char* expected;
  };
  // Worked cases: 85h masked with 7Fh is row 05h "Energy 100 [Wh]", and its extension bit lets
  // VIFE 20h append "->per second". VIFE 3Dh does not append text but rewrites the metric unit, so
  // 93h 3Dh gives "[USgal]" in place of "[l]". After 7Fh or FFh every later byte is printed as two
  // hex digits.
  const Case cases[] = {
      {kVariable, {0x13}, 0, "Volume [l]"},
      {kVariable, {0x13}, 1, "Volumen [l]"},
      {kVariable, {0x85, 0x20}, 0, "Energy 100 [Wh]->per second"},
      {kVariable, {0x93, 0x22}, 0, "Volume [l]->per hour"},
      {kVariable, {0x93, 0x22}, 1, "Volumen [l]->pro Stunde"},
      {kVariable, {0x93, 0x3D}, 0, "Volume [USgal]"},
      {kVariable, {0x93, 0xBD, 0x22}, 0, "Volume [USgal]->per hour"},
      {kVariable, {0xFD, 0x17}, 0, "Error Flags (binary)"},
      {kVariable, {0xFD, 0x97, 0x15}, 0, "Error Flags (binary)->No Data Available"},
      {kVariable, {0xFB, 0x8D, 0x22}, 1, "Energie [MCal]->pro Stunde"},
      {kVariable, {0xFE, 0x22}, 0, "Any VIF->per hour"},
      {kVariable, {0xFF, 0x12, 0x34}, 0, "Manufacturer specific->1234"},
      {kVariable, {0xFF, 0xAB}, 1, "Herstellerspezifisch->AB"},
      {kVariable, {0xFF}, 0, "Manufacturer specific->"},
      // After a VIFE 7Fh/FFh the bytes belong to the manufacturer, shown in hex as after FFh.
      {kVariable, {0xAB, 0xFF, 0x01}, 0, "Power [W]->Next VIFE Manufacturer specific->01"},
      {kVariable,
       {0x93, 0xA2, 0x7F, 0x3D, 0x10},
       0,
       "Volume [l]->per hour->Next VIFE "
       "Manufacturer specific->3D10"},
      {kVariable,
       {0xFD, 0x8E, 0xFF, 0x85},
       0,
       "Firmware Version #->Next VIFE Manufacturer "
       "specific->85"},
      {kVariable, {0xFC, 0x01, 'x', 0xFF, 0x01}, 0, "x->Next VIFE Manufacturer specific->01"},
      // Fixed data: a 6-bit unit code; the rest of the byte and any further bytes are ignored.
      {kFixed, {0x04}, 0, "100 [Wh]"},
      {kFixedMsb, {0xC1}, 1, "[T,M,J]"},
      {kFixed, {0x39, 0x22}, 1, "HKV"},
      // Plain text, in reading order; VIFEs may follow the text.
      {kVariable, {0x7C, 0x03, 'k', 'W', 'h'}, 0, "kWh"},
      {kVariable, {0xFC, 0x03, 'k', 'W', 'h', 0x22}, 0, "kWh->per hour"},
      {kVariable, {0x7C, 0x02, 0xB0, 'C'}, 0, "°C"},
      // A text length beyond the received bytes is cut; a terminator ends the text.
      {kVariable, {0x7C, 0x09, 'm', '3'}, 0, "m3"},
      {kVariable, {0x7C, 0x03, 'a', 0x00, 'b'}, 0, "a"},
      {kVariable, {0x7C}, 0, ""},
      // The extension tables need their code byte.
      {kVariable, {0xFB}, 0, ""},
      {kVariable, {0xFD}, 0, ""},
  };
  // Each failure message carries the expected text, so a failing case can be found in the table.
  for (const Case& c : cases) {
    EXPECT_EQ(Interpret(c.status, c.vib, c.language), c.expected) << c.expected;
  }
}

// The prefix of each voltage and current unit text agrees with the factor to volt or ampere.
TEST(VibInterpret2Test, VoltageAndCurrentTextsMatchTheirFactors) {
  // The letter right after "[" selects the scale to volt or ampere; kilo is written as capital K,
  // as in the texts.
  const struct {
    char prefix;
    double scale;
  } prefixes[] = {{'p', 1e-12}, {'n', 1e-9}, {'m', 1e-3}, {'K', 1e3}, {'M', 1e6}, {'G', 1e9}};
  // Rows 40h to 5Fh of the FDh table are the voltage and current texts.
  for (int code = 0x40; code <= 0x5F; ++code) {
    const std::vector<unsigned char> vib = {0xFD, static_cast<unsigned char>(code)};
    const std::string text = Interpret(kVariable, vib);
    SCOPED_TRACE(text);
    const NormalisedUnit unit = VIBInterpret2(kVariable, vib.data(), 2);
    const size_t bracket = text.find('[');
    ASSERT_NE(bracket, std::string::npos);
    double scale = 1.0;
    for (const auto& p : prefixes) {
      // A text with no listed prefix, such as "[V]", keeps a scale of 1.
      if (text[bracket + 1] == p.prefix) scale = p.scale;
    }
    // µ takes two bytes in UTF-8, so two chars are compared rather than the one a prefix letter
    // needs.
    if (text.compare(bracket + 1, 2, "µ") == 0) scale = 1e-6;
    // " 100 [" does not contain " 10 [", so at most one of these two lines applies; a text "100
    // [mV]" gives 1e-3 * 100 = 0.1.
    if (text.find(" 10 [") != std::string::npos) scale *= 10;
    if (text.find(" 100 [") != std::string::npos) scale *= 100;
    // The ratio is compared, not the difference, because the factors range from 1e-12 to 1e9.
    EXPECT_NEAR(unit.factor / scale, 1.0, 1e-9);
  }
}

TEST(VibInterpretTest, LengthOutsideOneTo270GivesNoText) {
  std::vector<unsigned char> vib(271, 0x93);
  EXPECT_EQ(VIBInterpret(kVariable, vib.data(), 0), "");
  EXPECT_EQ(VIBInterpret(kVariable, vib.data(), -1), "");
  EXPECT_EQ(VIBInterpret(kVariable, vib.data(), 271), "");
  EXPECT_EQ(VIBInterpret2(kVariable, vib.data(), 271).unitClass, kNoUnitClass);
  // 270 bytes of a manufacturer-specific block still give the whole hex text.
  vib[0] = 0xFF;
  // "Manufacturer specific->" is 23 chars, and each of the 269 bytes after FFh adds two hex
  // digits: 23 + 538 = 561.
  EXPECT_EQ(VIBInterpret(kVariable, vib.data(), 270).size(), 23u + 2u * 269u);
}

// Only the user column is changed, so language 0 still shows the table text; the English text is
// written back afterwards.
TEST(VibInterpretTest, UserLanguageUsesTheUserColumn) {
  const std::string english = TableText(MBL7_VIFVar, 0x13, 0);
  SetUserText(MBL7_VIFVar, 0x13, "Mein Volumen [l]");
  EXPECT_EQ(Interpret(kVariable, {0x13}, kUserLanguage), "Mein Volumen [l]");
  EXPECT_EQ(Interpret(kVariable, {0x13}, 0), "Volume [l]");
  SetUserText(MBL7_VIFVar, 0x13, english);
}

// The unit taken without the whole text is the unit cut from the whole text, for every block
// of one and two bytes, for three bytes with non-metric, manufacturer and other VIFEs, for plain
// texts, in every language and in user texts with brackets missing or out of order.
TEST(VibUnitIntoTest, SameAsTheUnitCutFromTheWholeText) {
  // 256 one-byte and 65536 two-byte blocks, plus 12 longer blocks for each first byte, where
  // 3Dh/BDh are non-metric VIFEs and 7Fh/FFh hand the rest to the manufacturer.
  std::vector<std::vector<unsigned char>> vibs;
  for (int first = 0; first < 256; ++first) {
    vibs.push_back({static_cast<unsigned char>(first)});
    for (int second = 0; second < 256; ++second) {
      vibs.push_back({static_cast<unsigned char>(first), static_cast<unsigned char>(second)});
    }
    for (unsigned char third : {0x3D, 0xBD, 0x7F, 0xFF, 0x22, 0x00}) {
      vibs.push_back({static_cast<unsigned char>(first), 0x93, third, 0x3D});
      vibs.push_back({static_cast<unsigned char>(first), 0xBD, third});
    }
  }
  // Plain text in reading order, so "hWk" stays "hWk", and a text of "]x[y " followed by the
  // non-metric VIFE 3Dh.
  vibs.push_back({0x7C, 0x03, 'h', 'W', 'k'});
  vibs.push_back({0xFC, 0x05, ']', 'x', '[', 'y', ' ', 0x3D});
  vibs.push_back({0xFD});
  vibs.push_back({0xFB});
  // The user texts of rows 10h to 13h are saved here and written back at the end of the test.
  const std::string saved[] = {
      TableText(MBL7_VIFVar, 0x10, kUserLanguage), TableText(MBL7_VIFVar, 0x11, kUserLanguage),
      TableText(MBL7_VIFVar, 0x12, kUserLanguage), TableText(MBL7_VIFVar, 0x13, kUserLanguage)};
  // Brackets reversed, unclosed, missing and doubled, so each branch of UnitOfVIBText is reached
  // through a user text.
  SetUserText(MBL7_VIFVar, 0x10, "Volumen ]ml[ x");
  SetUserText(MBL7_VIFVar, 0x11, "Volumen [cl");
  SetUserText(MBL7_VIFVar, 0x12, "Volumen dl");
  SetUserText(MBL7_VIFVar, 0x13, "Volumen [l] [m3]");
  // One buffer is reused for every call, as VIBUnitInto allows.
  std::string unit;
  for (int language = 0; language < kLanguageCount; ++language) {
    ScopedLanguage scope(language);
    for (int status : {kFixed, kVariable}) {
      for (const auto& vib : vibs) {
        const int length = static_cast<int>(vib.size());
        const std::string whole = VIBInterpret(status, vib.data(), length);
        VIBUnitInto(status, vib.data(), length, &unit);
        // ASSERT stops at the first mismatch rather than reporting thousands; the message names
        // the language, status, length and first two bytes.
        ASSERT_EQ(unit, std::string(UnitOfVIBText(whole)))
            << whole << " language " << language << " status " << status << " length " << length
            << " vib " << int{vib[0]} << " " << (length > 1 ? int{vib[1]} : -1);
      }
    }
  }
  for (int row = 0x10; row <= 0x13; ++row) SetUserText(MBL7_VIFVar, row, saved[row - 0x10]);
}

// "Volume ]ml[ x": the first "[" is followed by no "]", so the rest, " x", is the unit; in "Volume
// [" the "[" is the last char, so the whole text is returned.
TEST(VibUnitIntoTest, UnitOfATextIsInsideItsFirstBrackets) {
  EXPECT_EQ(UnitOfVIBText("Energy [Wh]->per second"), "Wh");
  EXPECT_EQ(UnitOfVIBText("Volume [l] [m3]"), "l");
  EXPECT_EQ(UnitOfVIBText("Volume [cl"), "cl");
  EXPECT_EQ(UnitOfVIBText("Volume ]ml[ x"), " x");
  EXPECT_EQ(UnitOfVIBText("Error Flags (binary)"), "Error Flags (binary)");
  EXPECT_EQ(UnitOfVIBText("Volume ["), "Volume [");
  EXPECT_EQ(UnitOfVIBText(""), "");
}

TEST(VibInterpret2Test, NormalisedUnits) {
  struct Case {
    int status;
    std::vector<unsigned char> vib;
    int language;
    const char* text;
    int unitClass;
    double factor;
  };
  // Row 05h "Energy 100 [Wh]" becomes kWh with 100 / 1000 = 0.1; 87h is row 07h "Energy 10 [kWh]",
  // factor 10, with its VIFE text kept; FBh 0Dh "[MCal]" gets no class and a factor of 1.
  const Case cases[] = {
      {kVariable, {0x05}, 0, "Energy [kWh]", 1, 0.1},
      {kVariable, {0x00}, 0, "Energy [kWh]", 1, 1e-6},
      {kVariable, {0x87, 0x22}, 1, "Energie [kWh]->pro Stunde", 1, 10},
      {kVariable, {0x0B}, 0, "Energy [MJ]", 2, 0.001},
      {kVariable, {0x13}, 0, "Volume [m3]", 3, 0.001},
      {kVariable, {0x1F}, 0, "Mass [kg]", 4, 10000},
      {kVariable, {0x2B}, 0, "Power [kW]", 5, 0.001},
      {kVariable, {0x37}, 0, "Power [MJ/h]", 6, 10},
      {kVariable, {0x3B}, 0, "Volume Flow [m3/h]", 7, 0.001},
      {kVariable, {0x43}, 0, "Volume Flow [m3/h]", 7, 0.006},
      {kVariable, {0x40}, 0, "Volume Flow [m3/h]", 7, 6e-6},
      {kVariable, {0x47}, 0, "Volume Flow [m3/h]", 7, 60},
      {kVariable, {0x48}, 0, "Volume Flow [m3/h]", 7, 3.6e-6},
      {kVariable, {0x4E}, 0, "Volume Flow [m3/h]", 7, 3.6},
      {kVariable, {0x4F}, 0, "Volume Flow [m3/h]", 7, 36},
      {kVariable, {0x50}, 0, "Mass Flow [kg/h]", 8, 0.001},
      {kVariable, {0x59}, 0, "Flow Temperature [°C]", 9, 0.01},
      {kVariable, {0x5F}, 1, "Rücklauftemperatur [°C]", 10, 1},
      {kVariable, {0x60}, 0, "Temperature Difference [K]", 11, 0.001},
      {kVariable, {0x66}, 0, "External Temperature [°C]", 12, 0.1},
      {kVariable, {0x68}, 0, "Pressure [bar]", 13, 0.001},
      {kVariable, {0x6E}, 0, "Heat Cost Allocator", 14, 1},
      {kVariable, {0x6D}, 0, "Time Point [Date+Time]", kNoUnitClass, 1},
      {kVariable, {0x22}, 0, "On Time [h]", kNoUnitClass, 1},
      {kVariable, {0xFB, 0x00}, 0, "Energy [kWh]", 1, 100},
      {kVariable, {0xFB, 0x01}, 0, "Energy [kWh]", 1, 1000},
      {kVariable, {0xFB, 0x09}, 0, "Energy [MJ]", 2, 1000},
      {kVariable, {0xFB, 0x11}, 0, "Volume [m3]", 3, 1000},
      {kVariable, {0xFB, 0x19}, 0, "Mass [kg]", 4, 1000000},
      {kVariable, {0xFB, 0x29}, 0, "Power [kW]", 5, 1000},
      {kVariable, {0xFB, 0x30}, 0, "Power [MJ/h]", 6, 100},
      {kVariable, {0xFB, 0x0D}, 0, "Energy [MCal]", kNoUnitClass, 1},
      {kVariable, {0xFD, 0x40}, 0, "Voltage [V]", 15, 1e-9},
      {kVariable, {0xFD, 0x4B}, 0, "Voltage [V]", 15, 100},
      {kVariable, {0xFD, 0x50}, 0, "Current [A]", 16, 1e-12},
      {kVariable, {0xFD, 0x5C}, 1, "Strom [A]", 16, 1},
      {kVariable, {0xFD, 0x00}, 0, "Credit 0.001 [currency]", kNoUnitClass, 1},
      {kVariable, {0xFE}, 0, "Any VIF", kNoUnitClass, 1},
      {kVariable, {0xFF, 0x01}, 0, "Manufacturer specific->01", kNoUnitClass, 1},
      {kVariable, {0x7C, 0x01, 'x'}, 0, "x", kNoUnitClass, 1},
      {kFixed, {0x02}, 0, "Energy [kWh]", 1, 0.001},
      {kFixed, {0x0A}, 0, "Energy [kWh]", 1, 100000},
      {kFixed, {0x0B}, 0, "Energy [MJ]", 2, 0.001},
      {kFixed, {0x1C}, 0, "Power [kW]", 5, 100000},
      {kFixed, {0x1D}, 0, "Power [MJ/h]", 6, 0.001},
      {kFixed, {0x2B}, 0, "Volume [m3]", 3, 0.1},
      {kFixed, {0x2F}, 0, "Volume Flow [m3/h]", 7, 1e-6},
      {kFixedMsb, {0x38}, 1, "Vorlauftemperatur [°C]", 9, 0.001},
      {kFixed, {0x39}, 0, "Heat Cost Allocator", 14, 1},
      {kFixed, {0x3E}, 1, "historisch", kNoUnitClass, 1},
  };
  for (const Case& c : cases) {
    // Each case sets its own language, because the normalised text follows the current language.
    ScopedLanguage scope(c.language);
    const NormalisedUnit unit =
        VIBInterpret2(c.status, c.vib.data(), static_cast<int>(c.vib.size()));
    EXPECT_EQ(unit.text, c.text);
    EXPECT_EQ(unit.unitClass, c.unitClass) << c.text;
    // The factors are the doubles nearest to their decimal values, so they compare exactly.
    EXPECT_EQ(unit.factor, c.factor) << c.text;
  }
}

TEST(VibMultiplierCheckTest, MultiplierWrittenInTheUnitText) {
  struct Case {
    unsigned char vif;
    unsigned char vife;
    int kind;
    int expected;
  };
  // 0x83 after FBh gives the same multiplier as 0x03, because the VIFE's extension bit is ignored;
  // FBh rows 0Fh "Energy 100 [MCal]" and 7Fh "... 10 [kW]" give 100 and 10.
  const Case cases[] = {
      {0x06, 0, 1, 1},                         // Energy [kWh]
      {0x07, 0, 1, 10},                        // Energy 10 [kWh]
      {0x05, 0, 1, 100},                       // Energy 100 [Wh]
      {0x85, 0x20, 1, 100}, {0x3F, 0, 1, 10},  // Volume Flow 10 [m3/h]
      {0x40, 0, 1, 1},                         // Volume Flow 100 [µl/min]: excluded
      {0x6E, 0, 1, 1},                         // Heat Cost Allocator: no unit
      {0x7C, 0, 1, 1},                         // above 7Ah: no unit text
      {0xFB, 0x00, 1, 1},  // Energy 100 [kWh]: excluded, the factor sits in the prefix
      {0xFB, 0x03, 1, 10},  {0xFB, 0x83, 1, 10}, {0xFB, 0x0F, 1, 100},
      {0xFB, 0x21, 1, 1},  // Volume 0.1 [feet3]
      {0xFB, 0x72, 1, 100}, {0xFB, 0x7F, 1, 10}, {0xFD, 0x41, 1, 10},
      {0xFD, 0x42, 1, 100}, {0xFD, 0x49, 1, 1},  {0xFD, 0x5E, 1, 100},
      {0x04, 0, 0, 100},                      // fixed data "100 [Wh]"
      {0x03, 0, 2, 10},     {0x42, 0, 0, 1},  // fixed data: only the low six bits count ("[Wh]")
      {0x39, 0, 0, 1},                        // HCA
      {0x3F, 0, 0, 1},                        // No unit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VIBMultiplierCheck(c.vif, c.vife, c.kind), c.expected)
        << std::hex << int(c.vif) << " " << int(c.vife) << " kind " << c.kind;
  }
}

TEST(VibMultiplierCheckTest, CreditAndDebitAreNeverMultiplied) {
  // Each code 00h to 07h is checked both with and without the extension bit.
  for (unsigned char code = 0x00; code <= 0x07; ++code) {
    EXPECT_EQ(VIBMultiplierCheck(0xFD, code, 1), 1) << int(code);
    EXPECT_EQ(VIBMultiplierCheck(0xFD, code | 0x80, 1), 1) << int(code);
  }
}

TEST(VibMultiplierCheckTest, IgnoresTheCurrentLanguage) {
  // The user text leaves out the "10", so a result of 10 under the user language and under German
  // shows that the English column is read.
  SetUserText(MBL7_VIFVar, 0x07, "Energie [kWh]");
  ScopedLanguage user(kUserLanguage);
  EXPECT_EQ(VIBMultiplierCheck(0x07, 0, 1), 10);
  ScopedLanguage german(1);
  EXPECT_EQ(VIBMultiplierCheck(0x07, 0, 1), 10);
  SetUserText(MBL7_VIFVar, 0x07, TableText(MBL7_VIFVar, 0x07, 0));
}

// The decoder multiplies by m and lowers the code by one step for 10 and two for 100: the
// lowered code must name the same quantity and unit without the factor, in every table.
std::string WithoutFactor(std::string text) {
  // "10 [" cannot match inside "100 [", because there "10" is followed by "0", so each text
  // matches at most one pattern.
  for (const char* factor : {"100 [", "10 ["}) {
    const size_t at = text.find(factor);
    // Removes the number and its space but keeps "[": "Energy 10 [kWh]" becomes "Energy [kWh]".
    if (at != std::string::npos) return text.erase(at, std::string(factor).size() - 1);
  }
  return text;
}

TEST(VibMultiplierCheckTest, LoweredCodeNamesTheUnitWithoutTheFactor) {
  struct Scan {
    const TextTable* table;
    int kind;
    unsigned char vif;  // 0 for the primary or fixed table: the row is the VIF
    int rows;
  };
  // The fixed table has 64 rows because a fixed-data unit code has six bits; for it, kind 0 is
  // passed.
  const Scan scans[] = {{&MBL7_VIFVar, 1, 0, 128},
                        {&MBL7_VIFVarFB, 1, 0xFB, 128},
                        {&MBL7_VIFVarFD, 1, 0xFD, 128},
                        {&MBL7_FixUnits, 0, 0, 64}};
  for (const Scan& s : scans) {
    for (int row = 0; row < s.rows; ++row) {
      // For the FBh and FDh tables the row is passed as the VIFE after its VIF; otherwise the row
      // itself is the VIF.
      const int m =
          s.vif ? VIBMultiplierCheck(s.vif, row, s.kind) : VIBMultiplierCheck(row, 0, s.kind);
      if (m == 1) continue;
      // FBh row 0Fh "Energy 100 [MCal]" gives m = 100 and is lowered to row 0Dh "Energy [MCal]";
      // row 7Fh "... 10 [kW]" is lowered to 7Eh "... [kW]".
      const int lowered = row - (m == 10 ? 1 : 2);
      ASSERT_GE(lowered, 0);
      EXPECT_EQ(WithoutFactor(TableText(*s.table, row, 0)), TableText(*s.table, lowered, 0))
          << TableText(*s.table, row, 0) << " multiplier " << m;
    }
  }
}

TEST(VibMetric2NonMetricTest, RewritesUnitNamesOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  // "[l/h]" stays while "[l]" and "[l/min]" change, so only whole listed unit names are rewritten,
  // and "[l] and [l]" shows every occurrence is replaced.
  const Case cases[] = {
      {"Energy [mWh]", "Energy [BTU]"},
      {"Energy 10 [Wh]", "Energy 10 [kBTU]"},
      {"Energy [kWh]", "Energy [MBTU]"},
      {"Volume 100 [ml]", "Volume 100 [mUSgal]"},
      {"Volume [l]", "Volume [USgal]"},
      {"Volume [m3]", "Volume [kUSgal]"},
      {"Volume Flow 100 [µl/min]", "Volume Flow 100 [µUSgal/min]"},
      {"Volume Flow [l/min]", "Volume Flow [USgal/min]"},
      {"Power [mW]", "Power [µBTU/s]"},
      {"Power [kW]", "Power [BTU/s]"},
      {"Flow Temperature [m°C]", "Flow Temperature [m°F]"},
      {"Flow Temperature [°C]", "Flow Temperature [°F]"},
      {"Temperature Difference [mK]", "Temperature Difference [m°F]"},
      {"Temperature Difference [K]", "Temperature Difference [°F]"},
      {"[l] and [l]", "[USgal] and [USgal]"},
      {"Volume Flow [l/h]", "Volume Flow [l/h]"},
      {"Mass [kg]", "Mass [kg]"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    VIBMetric2NonMetric(text);
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
}  // namespace mbus
