#ifndef MBUSCONTROL_ENGINE_TEXT_TABLE_H_
#define MBUSCONTROL_ENGINE_TEXT_TABLE_H_

#include <atomic>
#include <string_view>

namespace mbus {

// Number of text columns: languages 0..7 are built in, 8 is the user column.
constexpr int kLanguageCount = 9;
constexpr int kBuiltInLanguageCount = 8;
constexpr int kUserLanguage = 8;

// The built-in texts of one table row, one UTF-8 text per language 0..7
// (0 English, 1 German, 2 French, 3 Portuguese, 4 Russian, 5 Italian, 6 Slovenian, 7 Swedish).
struct TextRow {
  const char* text[kBuiltInLanguageCount];
};

// A row given in English and German only: every other built-in language shows the English text.
constexpr TextRow TextRowEnDe(const char* english, const char* german) {
  return TextRow{{english, german, english, english, english, english, english, english}};
}

// A row with the same text in every language.
constexpr TextRow TextRowAll(const char* text) { return TextRowEnDe(text, text); }

// One text table of the engine: read-only built-in rows plus the writable user column
// (language 8). A user cell that was never written shows the English text. Widths count
// characters including the terminator, as in the control's fixed-size cells; texts here are
// UTF-8, so a cell may hold more bytes than characters.
struct TextTable {
  const TextRow* rows;
  int rowCount;
  int width;                       // cell width of every row, unless rowWidths is set
  int userChars;                   // characters a user text keeps when it is written
  const int* rowWidths;            // per-row widths for tables whose rows differ, else nullptr
  std::atomic<const char*>* user;  // rowCount cells of column 8; nullptr = as column 0
};

// The text of a cell, or "" when the row or language is out of range. The pointer stays
// valid for the life of the process, even after the user cell is rewritten.
const char* TableText(const TextTable& table, int row, int language);

// The text of a cell in the current language (`MBusLanguage`).
const char* TableText(const TextTable& table, int row);

// The width of a row's cells (characters including the terminator).
int CellWidth(const TextTable& table, int row);

// Writes a text into the user column (language 8) of a row, cut to the table's userChars
// characters. Returns 1 when stored, 0 when the row is out of range. Safe while other threads
// read the table: a reader sees either the old or the new text.
int SetUserText(TextTable& table, int row, std::string_view text);

// Number of characters (Unicode code points) of a UTF-8 text.
int Utf8CharCount(std::string_view text);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_TEXT_TABLE_H_
