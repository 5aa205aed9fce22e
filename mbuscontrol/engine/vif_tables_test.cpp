/*
 * Tests the shared VIF text tables through TableText, which maps a table, a row and a language
 * index to a C string. The first test spot-checks cells in English and German, and checks that
 * French, Russian and Swedish fall back to the English text. The second checks that the reserved
 * code ranges read "Reserved" and "Reserviert". The third scans every row of the primary, FB and
 * FD tables and checks that the English and German texts carry the same decimal factor before the
 * unit bracket. Rows are addressed as code & 7Fh, written as hex literals.
 */
#include "mbuscontrol/engine/vif_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace mbus {
namespace {

// Language indices passed straight to TableText; only these five are exercised here.
constexpr int kEnglish = 0;
constexpr int kGerman = 1;
constexpr int kFrench = 2;
constexpr int kRussian = 4;
constexpr int kSwedish = 7;

// One expected cell: the table to read, the row (code & 7Fh), the language index and the exact
// expected text, compared byte for byte including the UTF-8 umlauts.
struct CellCase {
  const TextTable* table;
  int row;
  int language;
  const char* expected;
};

TEST(VifTablesTest, SelectedCells) {
  // Cases from the FD table cover both ends of credit and debit (00h, 03h, 04h, 07h), so a shift
  // in the factor rows would show. The last three expect the English text for languages these
  // tables do not translate.
  const CellCase cases[] = {
      {&MBL7_VIFVar, 0x13, kEnglish, "Volume [l]"},
      {&MBL7_VIFVar, 0x13, kGerman, "Volumen [l]"},
      {&MBL7_VIFVar, 0x45, kEnglish, "Volume Flow 10 [l/min]"},
      {&MBL7_VIFVar, 0x45, kGerman, "Durchfluss 10 [l/min]"},
      {&MBL7_VIFVar, 0x6D, kGerman, "Zeitpunkt [Datum+Zeit]"},
      {&MBL7_VIFVar, 0x7E, kEnglish, "Any VIF"},
      {&MBL7_VIFVar, 0x7F, kGerman, "Herstellerspezifisch"},
      {&MBL7_VIFVarFB, 0x76, kEnglish, "Cold / Warm Temperature Limit 100 [m°C]"},
      {&MBL7_VIFVarFB, 0x76, kGerman, "Kalt / Warm Temperatur Grenze 100 [m°C]"},
      {&MBL7_VIFVarFB, 0x21, kGerman, "Volumen 0,1 [feet3]"},
      {&MBL7_VIFVarFD, 0x00, kEnglish, "Credit 0.001 [currency]"},
      {&MBL7_VIFVarFD, 0x02, kGerman, "Haben 0,1 [Währung]"},
      {&MBL7_VIFVarFD, 0x03, kEnglish, "Credit [currency]"},
      {&MBL7_VIFVarFD, 0x04, kGerman, "Soll 0,001 [Währung]"},
      {&MBL7_VIFVarFD, 0x07, kEnglish, "Debit [currency]"},
      {&MBL7_VIFVarFD, 0x17, kEnglish, "Error Flags (binary)"},
      {&MBL7_VIFVarFD, 0x0C, kGerman, "Modell / Version"},
      {&MBL7_VIFEVar, 0x68, kGerman, "während Limitunterschreitung"},
      {&MBL7_VIFEVar, 0x6C, kEnglish, "during upper limit exceed"},
      {&MBL7_VIFEVar, 0x6C, kGerman, "während Limitüberschreitung"},
      {&MBL7_VIFEVar, 0x39, kEnglish, "Start Date / Time of"},
      {&MBL7_VIFEVar, 0x39, kGerman, "Startzeit von"},
      {&MBL7_VIFEVar, 0x7D, kGerman, "*10E3"},
      {&MBL7_VIFEVarAction, 0x0B, kGerman, "Daten einfrieren"},
      // Languages without translations of these tables show the English text.
      {&MBL7_VIFVar, 0x13, kFrench, "Volume [l]"},
      {&MBL7_VIFVarFD, 0x17, kSwedish, "Error Flags (binary)"},
      {&MBL7_VIFEVar, 0x22, kRussian, "per hour"},
  };
  // Every case is checked even after a failure, because EXPECT_STREQ does not stop the test. The
  // streamed row and language name the failing case, since the failure line alone points only at
  // this loop.
  for (const CellCase& c : cases) {
    EXPECT_STREQ(TableText(*c.table, c.row, c.language), c.expected)
        << "row " << c.row << " language " << c.language;
  }
}

// Each range is inclusive at both ends and is checked in English and German, so a single reserved
// row with an untranslated or shifted text fails.
TEST(VifTablesTest, ReservedCodesReadReserved) {
  struct Range {
    const TextTable* table;
    int first;
    int last;
  };
  const Range ranges[] = {
      {&MBL7_VIFVar, 0x6F, 0x6F},        {&MBL7_VIFVarFB, 0x04, 0x07}, {&MBL7_VIFVarFB, 0x32, 0x57},
      {&MBL7_VIFVarFD, 0x76, 0x7F},      {&MBL7_VIFEVar, 0x08, 0x0A},  {&MBL7_VIFEVar, 0x7C, 0x7C},
      {&MBL7_VIFEVarAction, 0x0E, 0x1F},
  };
  // A range whose first row equals its last, such as VIF 6Fh, checks exactly one row.
  for (const Range& r : ranges) {
    for (int row = r.first; row <= r.last; ++row) {
      EXPECT_STREQ(TableText(*r.table, row, kEnglish), "Reserved") << row;
      EXPECT_STREQ(TableText(*r.table, row, kGerman), "Reserviert") << row;
    }
  }
}

// The number written right before the "[" of a unit text ("100" in "Energy 100 [Wh]").
std::string FactorBeforeBracket(const std::string& text) {
  // The factor is read in front of the first '[' only. Texts without one, such as "Retry", give an
  // empty string.
  const size_t bracket = text.find('[');
  // With fewer than two characters before the bracket there is no room for a blank and a number,
  // so this returns empty.
  if (bracket == std::string::npos || bracket < 2) return "";
  size_t start = bracket - 1;  // the blank before "["
  // Walks left over digits, '.' and ','. For "Energy 100 [Wh]" the bracket is at 11 and start
  // begins at 10, then moves to 9, 8 and 7. It stops at the blank at index 6.
  while (start > 0 && (isdigit(static_cast<unsigned char>(text[start - 1])) ||
                       text[start - 1] == '.' || text[start - 1] == ',')) {
    --start;
  }
  // Takes the span from start up to, but not including, the blank. This yields "100" (start 7,
  // length 3), or an empty string for "Energy [Wh]", where start stays at the blank.
  return text.substr(start, bracket - 1 - start);
}

// English and German texts must carry the same decimal factor (the German one with a decimal
// comma): a slip in one column would scale a value differently by language.
TEST(VifTablesTest, EnglishAndGermanCarryTheSameFactor) {
  // Only the primary, FB and FD tables are scanned; the VIFE tables are not.
  const TextTable* tables[] = {&MBL7_VIFVar, &MBL7_VIFVarFB, &MBL7_VIFVarFD};
  for (const TextTable* table : tables) {
    // rowCount bounds the scan, so each table is checked over exactly its own rows.
    for (int row = 0; row < table->rowCount; ++row) {
      std::string english = FactorBeforeBracket(TableText(*table, row, kEnglish));
      // Replaces each decimal point with a comma so that "0.01" from "Credit 0.01 [currency]"
      // compares equal to "0,01" from "Haben 0,01 [Währung]". Rows with no factor compare an empty
      // string with an empty string.
      for (char& c : english) c = c == '.' ? ',' : c;
      EXPECT_EQ(FactorBeforeBracket(TableText(*table, row, kGerman)), english)
          << TableText(*table, row, kEnglish) << " / " << TableText(*table, row, kGerman);
    }
  }
}

}  // namespace
}  // namespace mbus
