#include "mbuscontrol/engine/text_table.h"

#include <deque>
#include <mutex>
#include <string>

#include "mbuscontrol/engine/language_texts.h"

namespace mbus {
namespace {

// Every text ever written into a user cell. Texts are kept for the life of the process, so a
// pointer handed to a reader never dangles when the cell is rewritten; the set grows only by
// the container's explicit writes.
std::mutex& UserTextsLock() {
  static std::mutex lock;
  return lock;
}

std::deque<std::string>& UserTexts() {
  static std::deque<std::string> texts;
  return texts;
}

// Byte length of the first `chars` characters of a UTF-8 text.
size_t Utf8PrefixBytes(std::string_view text, int chars) {
  size_t i = 0;
  for (int n = 0; n < chars && i < text.size(); ++n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

const char* TableText(const TextTable& table, int row, int language) {
  if (row < 0 || row >= table.rowCount || language < 0 || language >= kLanguageCount) return "";
  if (language == kUserLanguage) {
    const char* user = table.user[row].load(std::memory_order_acquire);
    if (user != nullptr) return user;
    language = 0;
  }
  return table.rows[row].text[language];
}

const char* TableText(const TextTable& table, int row) {
  return TableText(table, row, MBusLanguage.load(std::memory_order_relaxed));
}

int CellWidth(const TextTable& table, int row) {
  if (row < 0 || row >= table.rowCount) return 0;
  return table.rowWidths != nullptr ? table.rowWidths[row] : table.width;
}

int SetUserText(TextTable& table, int row, std::string_view text) {
  if (row < 0 || row >= table.rowCount) return 0;
  size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  text = text.substr(0, Utf8PrefixBytes(text, table.userChars));
  std::lock_guard<std::mutex> guard(UserTextsLock());
  const char* stored = UserTexts().emplace_back(text).c_str();
  table.user[row].store(stored, std::memory_order_release);
  return 1;
}

int Utf8CharCount(std::string_view text) {
  int count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace mbus
