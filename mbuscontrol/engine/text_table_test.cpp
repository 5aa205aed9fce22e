/*
 * Walks every registered text table, checking each cell in every language for well-formed,
 * non-empty UTF-8 that fits the row width, and checks that the user column starts out equal to
 * English. Further cases cover out-of-range lookups, cutting user texts by characters, and a
 * reader running while another thread rewrites a user cell. The tables are process-wide, so each
 * test that writes a user cell writes the English text back at the end.
 */
#include "mbuscontrol/engine/text_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/vif_tables.h"

namespace mbus {
namespace {

struct NamedTable {
  const char* name;
  TextTable* table;
  int rows;
};

// Every table listed here goes through all the table-wide checks. The row count is asserted
// against the table's rowCount.
const NamedTable kAllTables[] = {
    {"MBL7_MediumFix", &MBL7_MediumFix, 16},
    {"MBL7_MediumVar", &MBL7_MediumVar, 32},
    {"MBL7_FixStatus", &MBL7_FixStatus, 8},
    {"MBL7_FixUnits", &MBL7_FixUnits, 64},
    {"MBL7_VIFVar", &MBL7_VIFVar, 128},
    {"MBL7_VIFVarFB", &MBL7_VIFVarFB, 128},
    {"MBL7_VIFVarFD", &MBL7_VIFVarFD, 128},
    {"MBL7_VIFEVar", &MBL7_VIFEVar, 128},
    {"MBL7_VIFEVarAction", &MBL7_VIFEVarAction, 32},
    {"PortOpenMessage", &PortOpenMessage, 1},
    {"PortSettingMessages", &PortSettingMessages, 8},
    {"ReceiveErrorWords", &ReceiveErrorWords, 10},
};

// True when the text is well-formed UTF-8 (no stray code-page bytes slipped into the tables).
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    // Lead bytes F0h to F7h take three continuation bytes, E0h to EFh two, and C2h to DFh one.
    // Bytes 80h to C1h cannot start a sequence. For example, Ж is D0h 96h: one continuation byte,
    // and 96h & C0h is 80h.
    if (lead >= 0xF0 && lead < 0xF8) {
      extra = 3;
    } else if (lead >= 0xE0) {
      extra = 2;
    } else if (lead >= 0xC2) {
      extra = 1;
    } else if (lead >= 0x80) {
      return false;
    }
    // Bytes F8h and above fail, and so does a sequence cut off by the end of the text.
    if (lead >= 0xF8 || i + extra + 1 > text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += 1 + extra;
  }
  return true;
}

TEST(TextTableTest, EveryCellOfEveryLanguageIsFilledAndFitsItsWidth) {
  for (const NamedTable& t : kAllTables) {
    ASSERT_EQ(t.table->rowCount, t.rows) << t.name;
    for (int row = 0; row < t.rows; ++row) {
      for (int language = 0; language < kLanguageCount; ++language) {
        const std::string text = TableText(*t.table, row, language);
        SCOPED_TRACE(std::string(t.name) + " row " + std::to_string(row) + " language " +
                     std::to_string(language) + ": " + text);
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(IsValidUtf8(text));
        // Widths count the terminator, so a cell of width 15 holds at most 14 characters.
        EXPECT_LE(Utf8CharCount(text), CellWidth(*t.table, row) - 1);
      }
    }
  }
}

TEST(TextTableTest, UserColumnStartsAsEnglish) {
  for (const NamedTable& t : kAllTables) {
    for (int row = 0; row < t.rows; ++row) {
      // Compares texts rather than pointers, so a user cell that was rewritten with the English
      // text still passes.
      EXPECT_STREQ(TableText(*t.table, row, kUserLanguage), TableText(*t.table, row, 0))
          << t.name << " row " << row;
    }
  }
}

TEST(TextTableTest, OutOfRangeCellsAreEmpty) {
  // Row 32 equals rowCount, and language 9 equals kLanguageCount; both are the first values out of
  // range.
  EXPECT_STREQ(TableText(MBL7_MediumVar, 32, 0), "");
  EXPECT_STREQ(TableText(MBL7_MediumVar, -1, 0), "");
  EXPECT_STREQ(TableText(MBL7_MediumVar, 7, 9), "");
  EXPECT_STREQ(TableText(MBL7_MediumVar, 7, -1), "");
  // This table uses per-row widths, so rows differ; a row out of range gives width 0.
  EXPECT_EQ(CellWidth(ReceiveErrorWords, 0), 25);
  EXPECT_EQ(CellWidth(ReceiveErrorWords, 1), 20);
  EXPECT_EQ(CellWidth(ReceiveErrorWords, 10), 0);
}

TEST(TextTableTest, UserTextIsCutToTheTablesCharactersAndLeavesBuiltInColumns) {
  const std::string english = TableText(MBL7_FixUnits, 5, 0);
  EXPECT_EQ(SetUserText(MBL7_FixUnits, 5, "abcdefghijklmnopqrst"), 1);
  // Twenty letters are cut to this table's userChars, which is 14 characters.
  EXPECT_STREQ(TableText(MBL7_FixUnits, 5, kUserLanguage), "abcdefghijklmn");
  EXPECT_EQ(TableText(MBL7_FixUnits, 5, 0), english);

  // Characters, not bytes: Cyrillic letters are two bytes each and are never split.
  EXPECT_EQ(SetUserText(MBL7_FixUnits, 5, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"), 1);
  // Sixteen two-byte letters (32 bytes) become 14 letters (28 bytes), with no letter split.
  EXPECT_STREQ(TableText(MBL7_FixUnits, 5, kUserLanguage), "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");

  // Row 64 equals rowCount, so the call returns 0 and stores nothing.
  EXPECT_EQ(SetUserText(MBL7_FixUnits, 64, "x"), 0);
  EXPECT_EQ(SetUserText(MBL7_FixUnits, 5, english), 1);
}

TEST(TextTableTest, ReaderSeesOldOrNewTextWhileTheUserCellIsRewritten) {
  const std::string english = TableText(MBL7_VIFVar, 0x13, 0);
  const std::string first = "first user text";
  const std::string second = "second, longer user text";
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // Each write keeps a new string alive, so every pointer the reader already took stays valid.
    for (int i = 0; i < 2000; ++i) SetUserText(MBL7_VIFVar, 0x13, i % 2 ? first : second);
    done = true;
  });
  int reads = 0;
  // The reader runs at least once even if the writer finishes first. English is still possible
  // before the first write lands.
  while (!done || reads == 0) {
    const std::string seen = TableText(MBL7_VIFVar, 0x13, kUserLanguage);
    ASSERT_TRUE(seen == english || seen == first || seen == second) << seen;
    ++reads;
  }
  writer.join();
  SetUserText(MBL7_VIFVar, 0x13, english);
}

}  // namespace
}  // namespace mbus
