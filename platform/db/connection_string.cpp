/*
 * Parses and rewrites connection texts made of key=value pairs separated by ";".
 * ParseConnectionString splits a text into parts through ReadValue, which handles braced and
 * quoted values, and ConnectionValue, ProviderKindOf and JetFileOf read from those parts.
 * PasswordsHidden walks the same grammar but copies the original text piece by piece, so only
 * password parts change. PasswordFieldsMasked instead scans free text, such as messages, for PWD=
 * or Password= words.
 */
#include "platform/db/connection_string.h"

#include <algorithm>

#include "platform/fs/path_map.h"

namespace platform::db {
namespace {

// Only spaces and tabs are trimmed; other whitespace stays.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameKey(std::string_view a, std::string_view b) {
  return platform::fs::NamesEqualIgnoringCase(a, b);
}

bool IsPasswordKey(std::string_view key) {
  return SameKey(key, "PWD") || SameKey(key, "Password") ||
         SameKey(key, "Jet OLEDB:Database Password");
}

// Reads one value from text[pos]: braced, quoted or up to the next ";". Moves pos past it.
std::string ReadValue(std::string_view text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  std::string value;
  // Example: {a}}b} reads as a}b, and 'x''y' reads as x'y. A doubled closing mark stands for one,
  // and a value that is never closed runs to the end of the text.
  if (pos < text.size() && (text[pos] == '{' || text[pos] == '"' || text[pos] == '\'')) {
    char close = text[pos] == '{' ? '}' : text[pos];
    ++pos;
    while (pos < text.size()) {
      if (text[pos] == close) {
        if (pos + 1 < text.size() && text[pos + 1] == close) {
          value += close;
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      value += text[pos++];
    }
    while (pos < text.size() && text[pos] != ';') ++pos;  // anything after the closing mark
    return value;
  }
  // An unquoted value runs to the next ";" and loses the blanks around it, so it cannot contain
  // ";".
  size_t end = text.find(';', pos);
  if (end == std::string_view::npos) end = text.size();
  value = std::string(TrimBlanks(text.substr(pos, end - pos)));
  pos = end;
  return value;
}

}  // namespace

std::vector<ConnectionPart> ParseConnectionString(std::string_view text) {
  std::vector<ConnectionPart> parts;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t equals = text.find('=', pos);
    size_t semicolon = text.find(';', pos);
    if (equals == std::string_view::npos ||
        (semicolon != std::string_view::npos && semicolon < equals)) {
      // A piece without "=": skipped.
      if (semicolon == std::string_view::npos) break;
      pos = semicolon + 1;
      continue;
    }
    // Example: "Provider=X; DSN = a ;junk;PWD={p;w}" gives Provider=X, DSN=a and PWD=p;w, and junk
    // is skipped.
    ConnectionPart part;
    part.key = std::string(TrimBlanks(text.substr(pos, equals - pos)));
    pos = equals + 1;
    part.value = ReadValue(text, pos);
    // An empty key is dropped. Repeated keys are all kept, and ConnectionValue returns the first.
    if (!part.key.empty()) parts.push_back(std::move(part));
    if (pos < text.size() && text[pos] == ';') ++pos;
  }
  return parts;
}

std::string ConnectionValue(const std::vector<ConnectionPart>& parts, std::string_view key) {
  for (const ConnectionPart& part : parts) {
    if (SameKey(part.key, key)) return part.value;
  }
  return {};
}

ProviderKind ProviderKindOf(std::string_view provider) {
  std::string_view p = TrimBlanks(provider);
  auto starts = [&](std::string_view prefix) {
    return p.size() >= prefix.size() && SameKey(p.substr(0, prefix.size()), prefix);
  };
  // Prefixes are compared ignoring case, so suffixes such as ".4.0" or ".12.0" do not matter.
  if (starts("Microsoft.Jet.OLEDB") || starts("Microsoft.ACE.OLEDB")) return ProviderKind::kJet;
  if (p.empty() || starts("MSDASQL")) return ProviderKind::kOdbc;
  if (starts("SQLNCLI") || starts("SQLOLEDB") || starts("MSOLEDBSQL")) {
    return ProviderKind::kSqlServer;
  }
  if (starts("OraOLEDB") || starts("MSDAORA")) return ProviderKind::kOracle;
  return ProviderKind::kUnknown;
}

std::string JetFileOf(std::string_view text) {
  // A text with "=" is read for Data Source. A text without one, or without a Data Source value,
  // is taken whole as the file name.
  if (text.find('=') != std::string_view::npos) {
    std::vector<ConnectionPart> parts = ParseConnectionString(text);
    std::string file = ConnectionValue(parts, "Data Source");
    if (!file.empty()) return file;
  }
  return std::string(TrimBlanks(text));
}

namespace {

// The text with the values of password keys dropped together with their keys, or with a
// non-empty value replaced by "***"; everything else stays letter for letter.
std::string PasswordsHidden(std::string_view text, bool mask) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = pos;
    size_t equals = text.find('=', pos);
    size_t semicolon = text.find(';', pos);
    if (equals == std::string_view::npos ||
        (semicolon != std::string_view::npos && semicolon < equals)) {
      size_t end = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
      out.append(text.substr(start, end - start));
      pos = end;
      continue;
    }
    std::string_view key = TrimBlanks(text.substr(pos, equals - pos));
    pos = equals + 1;
    const std::string value = ReadValue(text, pos);
    const bool separator = pos < text.size() && text[pos] == ';';
    if (separator) ++pos;
    // Example: "DSN=a;PWD=x;UID=b" becomes "DSN=a;UID=b" unmasked and "DSN=a;PWD=***;UID=b"
    // masked. Other parts keep their original spacing and quoting.
    if (!IsPasswordKey(key)) {
      out.append(text.substr(start, pos - start));
    } else if (mask) {
      // The key is copied as written, up to and with "=", and an empty password gets no "***".
      out.append(text.substr(start, equals + 1 - start));
      if (!value.empty()) out += "***";
      if (separator) out += ';';
    }
  }
  return out;
}

}  // namespace

std::string WithoutPasswords(std::string_view text) { return PasswordsHidden(text, false); }

std::string PasswordsMasked(std::string_view text) { return PasswordsHidden(text, true); }

namespace {

bool WordLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of the password key that starts at text[pos] as a word and is followed (after
// blanks) by "=", up to and with the "="; 0 when none starts there.
size_t PasswordKeyAt(std::string_view text, size_t pos) {
  // The character before the key must not be a letter, digit or "_", so "MYPWD=" does not match.
  // The same check on the character after it rejects "PWDX=".
  if (pos > 0 && WordLetter(text[pos - 1])) return 0;
  for (std::string_view key : {std::string_view("PWD"), std::string_view("Password")}) {
    if (text.size() - pos < key.size() || !SameKey(text.substr(pos, key.size()), key)) continue;
    size_t end = pos + key.size();
    if (end < text.size() && WordLetter(text[end])) continue;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    // Example: "Password =x" yields 10, the length through "=".
    if (end < text.size() && text[end] == '=') return end + 1 - pos;
  }
  return 0;
}

}  // namespace

std::string PasswordFieldsMasked(std::string_view text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t key = PasswordKeyAt(text, pos);
    if (key == 0) {
      // Outside password keys, each character is copied unchanged.
      out += text[pos++];
      continue;
    }
    out.append(text.substr(pos, key));
    pos += key;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) out += text[pos++];
    // The value as a connection text holds it: braced or quoted (a doubled closing mark
    // inside), else up to the next ";". The message goes on after it.
    const size_t start = pos;
    if (pos < text.size() && (text[pos] == '{' || text[pos] == '"' || text[pos] == '\'')) {
      const char close = text[pos] == '{' ? '}' : text[pos];
      for (++pos; pos < text.size(); ++pos) {
        if (text[pos] != close) continue;
        if (pos + 1 < text.size() && text[pos + 1] == close) {
          ++pos;
          continue;
        }
        ++pos;
        break;
      }
    } else {
      // find returns npos when no ";" follows, so min makes the value run to the end of the text.
      pos = std::min(text.find(';', pos), text.size());
    }
    // Example: "login failed, PWD=secret; retry" becomes "login failed, PWD=***; retry"; an empty
    // value is left empty.
    if (pos > start) out += "***";
  }
  return out;
}

}  // namespace platform::db
