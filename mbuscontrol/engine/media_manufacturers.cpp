/*
 * Translates between an answer's header bytes and readable text: medium codes map to rows of two
 * per-language text tables, and manufacturer codes pack three letters into 5-bit groups. Lookups
 * by name go through FindRow, a linear scan of one language column, so the first matching row wins
 * and the tables need no particular order.
 */
#include "mbuscontrol/engine/media_manufacturers.h"

#include "mbuscontrol/engine/language_texts.h"

namespace mbus {
namespace {

constexpr int kUnknownMediumRow = 0x0F;
constexpr int kVariableMediumRows = 32;
constexpr int kFixedMediumRows = 16;
constexpr int kLetterOffset = 64;  // group 1 is 'A'

// Row of `text` in one language column of a table, or -1.
int FindRow(const TextTable& table, int rows, int language, std::string_view text) {
  for (int row = 0; row < rows; ++row) {
    if (text == TableText(table, row, language)) return row;
  }
  return -1;
}

}  // namespace

std::string ExtractMedium(int variable, unsigned char medium) {
  // A variable value of -1 or 5 also selects the 32-row table; codes of 0x20 and above, and fixed
  // codes of 16 and above, fall through to the Unknown row.
  if (variable != 0 && medium < kVariableMediumRows) return TableText(MBL7_MediumVar, medium);
  if (variable == 0 && medium < kFixedMediumRows) return TableText(MBL7_MediumFix, medium);
  return TableText(MBL7_MediumVar, kUnknownMediumRow);
}

unsigned char CalculateMedium(int variable, std::string_view text) {
  // The language is read once, so every row of the scan compares against the same column.
  const int language = MBusLanguage.load(std::memory_order_relaxed);
  const int row = variable != 0 ? FindRow(MBL7_MediumVar, kVariableMediumRows, language, text)
                                : FindRow(MBL7_MediumFix, kFixedMediumRows, language, text);
  return row < 0 ? 0 : static_cast<unsigned char>(row);
}

void ChangeMediumLanguage(int from, int to, std::string& text) {
  if (from < 0 || from >= kLanguageCount || to < 0 || to >= kLanguageCount) return;
  int row = FindRow(MBL7_MediumVar, kVariableMediumRows, from, text);
  if (row >= 0) {
    text = TableText(MBL7_MediumVar, row, to);
    return;
  }
  row = FindRow(MBL7_MediumFix, kFixedMediumRows, from, text);
  if (row >= 0) text = TableText(MBL7_MediumFix, row, to);
}

std::string ExtractManufacturer(unsigned short code) {
  std::string text(3, ' ');
  // For example, 0x2C2D splits into groups 11, 1 and 13, which gives "KAM"; bit 15 is masked off.
  text[0] = static_cast<char>(((code >> 10) & 0x1F) + kLetterOffset);
  text[1] = static_cast<char>(((code >> 5) & 0x1F) + kLetterOffset);
  text[2] = static_cast<char>((code & 0x1F) + kLetterOffset);
  return text;
}

unsigned short CalculateManufacturer(std::string_view text) {
  const size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  int code = 0;
  for (size_t i = 0; i < 3; ++i) {
    // Characters count as signed bytes, as the letters were stored in a char text.
    const int c = i < text.size() ? static_cast<signed char>(text[i]) : 0;
    // Each missing character adds -64, so "" gives -67648, which masks to 0xF7C0.
    code = code * 32 + (c - kLetterOffset);
  }
  return static_cast<unsigned short>(code & 0xFFFF);
}

}  // namespace mbus
