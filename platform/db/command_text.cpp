#include "platform/db/command_text.h"

#include <cctype>

#include "platform/db/ado_enums.h"
#include "platform/vb/strings.h"

namespace platform::db {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ';')) {
    text.remove_suffix(1);
  }
  return text;
}

// A table name alone: letters, digits, "_", "$", umlauts, or one name in brackets.
bool IsBareName(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == '[' && text.back() == ']') {
    return text.find(']') == text.size() - 1;
  }
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' &&
        static_cast<unsigned char>(c) < 0x80) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string SourceText(std::string_view source, int options) {
  std::string_view text = Trimmed(source);
  if (options == adCmdTable || options == adCmdTableDirect ||
      ((options == adCmdUnspecified || options == adCmdUnknown) && IsBareName(text))) {
    return "SELECT * FROM " + std::string(text);
  }
  return std::string(source);
}

bool ChangesSchema(std::string_view sql) {
  // Only the first word decides, and only a SELECT is searched further: statements run once a
  // row in long imports, so the whole text is not upper-cased for every run.
  const std::string_view text = Trimmed(sql);
  size_t end = 0;
  while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
  std::string first(text.substr(0, end));
  for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (first == "CREATE" || first == "ALTER" || first == "DROP") return true;
  return first == "SELECT" && vb::UCase(std::string(text)).find(" INTO ") != std::string::npos;
}

}  // namespace platform::db
