/*
 * Checks the text tables cell by cell, and checks that the process-wide language picks the column.
 * TableText reads a row in a given language column, or in the current language when no column is
 * passed. ScopedLanguage sets the current language for a block. Cells are compared as exact
 * strings, with underscores, brackets and trailing ", " included, because the error-text code
 * joins these words and the port message gets a code appended.
 */
#include "mbuscontrol/engine/language_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mbuscontrol/engine/testing/language_testing.h"

namespace mbus {
namespace {

TEST(LanguageTextsTest, SelectedCells) {
  struct Case {
    const TextTable* table;
    int row;
    int language;
    const char* expected;
  };
  // Rows are written in hex wherever a table is indexed by a code byte. For example, row 0Fh of
  // MBL7_MediumVar is the unknown medium, and row 9 of ReceiveErrorWords is the no-error text.
  const Case cases[] = {
      {&MBL7_MediumVar, 0x0F, 0, "Unknown"},
      {&MBL7_MediumVar, 0x0F, 1, "Unbekannt"},
      {&MBL7_MediumVar, 0x09, 5, "Aria compressa"},
      {&MBL7_MediumVar, 0x0C, 1, "Wärme_(Vorlauf)"},
      {&MBL7_MediumVar, 0x19, 4, "С/Ц_Конвертер"},
      {&MBL7_MediumFix, 0x0E, 6, "Delilnik stroškov ogrev._M2"},
      {&MBL7_MediumFix, 0x08, 7, "Radiatormätare"},
      {&MBL7_FixStatus, 2, 1, "Batterie leer"},
      {&MBL7_FixUnits, 0x01, 1, "[T,M,J]"},
      {&MBL7_FixUnits, 0x2B, 4, "100 [l]"},
      {&MBL7_FixUnits, 0x38, 7, "[m°C]"},
      {&MBL7_FixUnits, 0x39, 1, "HKV"},
      {&PortSettingMessages, 7, 3, "Incapaz de ajustar o parâmetro de uma comunicação"},
      {&PortSettingMessages, 1, 6, "Unknown Baudrate"},
      {&ReceiveErrorWords, 4, 1, "Längenzeichen, "},
      {&ReceiveErrorWords, 9, 2, "Aucune ERREUR trouvée"},
      {&ReceiveErrorWords, 0, 8, "Timeout, "},
  };
  for (const Case& c : cases) {
    // One loop covers every cell, so the streamed row and language name the case that failed.
    EXPECT_STREQ(TableText(*c.table, c.row, c.language), c.expected)
        << "row " << c.row << " language " << c.language;
  }
}

TEST(LanguageTextsTest, PortOpenMessageLinesEndWithTheBlankBeforeTheErrorCode) {
  EXPECT_STREQ(TableText(PortOpenMessage, 0, 0),
               "Unable to open COM-Port.\nIt could be in use by another\n"
               "process or is not available.\nError-Code: ");
  // The French message has two line breaks where the English one has three. It still ends in the
  // blank that comes before the appended error code.
  const std::string french = TableText(PortOpenMessage, 0, 2);
  EXPECT_EQ(std::count(french.begin(), french.end(), '\n'), 2);
  EXPECT_EQ(french.substr(french.size() - 15), "Code d'erreur: ");
  // Columns 4 to 8 hold the English message unchanged.
  for (int language = 4; language <= 8; ++language) {
    EXPECT_STREQ(TableText(PortOpenMessage, 0, language), TableText(PortOpenMessage, 0, 0));
  }
}

TEST(LanguageTextsTest, CurrentLanguageSelectsTheColumn) {
  {
    // The German scope closes at the brace before the English one opens, so each lookup sees only
    // its own language.
    ScopedLanguage german(1);
    EXPECT_STREQ(TableText(MBL7_MediumVar, 7), "Wasser");
  }
  ScopedLanguage english(0);
  EXPECT_STREQ(TableText(MBL7_MediumVar, 7), "Water");
  // Nine columns, 0 to 8: the same range the options keep MBusLanguage within.
  EXPECT_EQ(LNGNumberOfLanguages, 9);
  EXPECT_STREQ(HTATab, "0123456789ABCDEF");
}

}  // namespace
}  // namespace mbus
