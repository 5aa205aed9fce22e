/*
 * Splits Jet SQL text into a flat list of typed tokens and turns such a list back into text, so
 * that rewrites can edit a query token by token instead of character by character. Tokenize picks
 * each token's kind from its first character (quote, bracket or backquote, digit, letter, anything
 * else) and records only whether blanks came before it; Render writes one blank for each such
 * flag. The makers, the case-insensitive tests and the name and string accessors let rewrites
 * build and inspect tokens. The index helpers find structure by counting "(" and ")" tokens, so
 * parentheses inside literals or quoted names never change the depth.
 */
#include "platform/db/jet_sql_tokens.h"

#include "platform/vb/strings.h"

namespace platform::db::jet {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Letters, "_" and every byte of a UTF-8 sequence start or continue a word ("Straße").
bool IsWordStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
// Digits and "$" may continue a word but not start one, so "a$1" is one word while "1a" begins as
// a number.
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c) || c == '$'; }

// A quoted run from `pos` (at the opening quote) to the closing quote; a doubled closing
// quote stands for itself. Returns the position after the run.
std::size_t QuotedEnd(std::string_view sql, std::size_t pos, char close, bool doubled) {
  // Starts one past the opening quote. With `doubled` set, "'it''s'" steps over the "''" pair and
  // the run ends after the final quote; "[" names pass false, so their first "]" ends the run.
  std::size_t i = pos + 1;
  while (i < sql.size()) {
    if (sql[i] == close) {
      if (doubled && i + 1 < sql.size() && sql[i + 1] == close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  // With no closing quote the run reaches the end of the text, and Tokenize takes all of that rest
  // as one token.
  return sql.size();
}

// Reads digits, an optional fraction and an optional exponent. "1E3" ends after the 3, but in
// "1E+x" the exponent has no digit, so the scan stops before "E" and the "E..." later becomes a
// word.
std::size_t NumberEnd(std::string_view sql, std::size_t i) {
  while (i < sql.size() && IsDigit(sql[i])) ++i;
  // A dot is always taken into the number, so "12." gives "12.", and a call made at a dot gives
  // ".5" for ".5".
  if (i < sql.size() && sql[i] == '.') {
    ++i;
    while (i < sql.size() && IsDigit(sql[i])) ++i;
  }
  if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < sql.size() && (sql[j] == '+' || sql[j] == '-')) ++j;
    if (j < sql.size() && IsDigit(sql[j])) {
      i = j;
      while (i < sql.size() && IsDigit(sql[i])) ++i;
    }
  }
  return i;
}

// The value between the quotes of a quoted run, doubled quotes undone.
std::string Unquote(std::string_view run, char quote) {
  // The first character is always dropped, but the last only when it is the quote, so the
  // unterminated run "'ab" still yields "ab". Each doubled quote adds one quote and skips its
  // twin: "'a''b'" gives "a'b".
  std::string value;
  std::size_t end = run.size();
  if (end >= 2 && run[end - 1] == quote) --end;
  for (std::size_t i = 1; i < end; ++i) {
    value += run[i];
    if (run[i] == quote && i + 1 < end && run[i + 1] == quote) ++i;
  }
  return value;
}

// Tokenize checks these pairs before it falls back to a single character, so "<>" stays one token
// instead of "<" and ">".
bool IsTwoCharOperator(std::string_view two) {
  return two == "<>" || two == "<=" || two == ">=" || two == "!=" || two == "||" || two == "==";
}

}  // namespace

Tokens Tokenize(std::string_view sql) {
  Tokens tokens;
  // Any blank sets the flag and the next token consumes it, so a run of blanks or line breaks
  // becomes a single space_before.
  bool space = false;
  std::size_t i = 0;
  while (i < sql.size()) {
    char c = sql[i];
    if (IsBlank(c)) {
      space = true;
      ++i;
      continue;
    }
    Token token;
    token.space_before = space;
    space = false;
    std::size_t end;
    // A double-quoted text is unquoted and then re-quoted by StringLiteral, so "a'b" becomes
    // 'a''b' and every kString token has the single-quote form. A single-quoted text is kept as
    // written.
    if (c == '\'' || c == '"') {
      end = QuotedEnd(sql, i, c, true);
      token.kind = TokenKind::kString;
      token.text = c == '\'' ? std::string(sql.substr(i, end - i))
                             : StringLiteral(Unquote(sql.substr(i, end - i), '"')).text;
    } else if (c == '[' || c == '`') {
      // A bracketed name ends at its first "]" with no doubling, while a backquoted name reads
      // "``" as a literal backquote. Both keep their quotes in the token text.
      end = QuotedEnd(sql, i, c == '[' ? ']' : '`', c == '`');
      token.kind = TokenKind::kName;
      token.text = std::string(sql.substr(i, end - i));
    } else if (IsDigit(c) || (c == '.' && i + 1 < sql.size() && IsDigit(sql[i + 1]) &&
                              (tokens.empty() || !IsNameLike(tokens.back()) || space))) {
      // A dot starts a number only before a digit and when no name directly precedes it. So "T.5"
      // gives the name T, the punctuation "." and the number 5, keeping the qualifier dot, while
      // "T .5" gives T and the number ".5".
      end = NumberEnd(sql, i);
      // Makes sure the scan moves at least one character, whatever NumberEnd returns.
      if (end == i) end = i + 1;
      token.kind = TokenKind::kNumber;
      token.text = std::string(sql.substr(i, end - i));
    } else if (IsWordStart(c)) {
      // A word runs on through letters, digits, "_", "$" and non-ASCII bytes, so "Straße1" is one
      // word.
      end = i + 1;
      while (end < sql.size() && IsWordChar(sql[end])) ++end;
      token.kind = TokenKind::kWord;
      token.text = std::string(sql.substr(i, end - i));
    } else {
      // Any other character is a punctuation token of its own, or of two characters when it opens
      // one of the listed operators; an unknown character such as "@" becomes its own token.
      end = i + 1;
      if (i + 1 < sql.size() && IsTwoCharOperator(sql.substr(i, 2))) end = i + 2;
      token.kind = TokenKind::kPunct;
      token.text = std::string(sql.substr(i, end - i));
    }
    tokens.push_back(std::move(token));
    // Every branch has set end past i, so the scan always moves on to the next token.
    i = end;
  }
  return tokens;
}

// A blank goes before a token when blanks stood before it, or when neither it nor the token before
// it is punctuation. So Word("SELECT", false) followed by Word("x", false) renders as "SELECT x",
// while "(" followed by "x" stays "(x".
std::string Render(const Tokens& tokens) {
  std::string sql;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Two words, names or numbers that a rewrite brought together keep a blank between.
    bool glued =
        i > 0 && tokens[i].kind != TokenKind::kPunct && tokens[i - 1].kind != TokenKind::kPunct;
    // The empty check means no blank is ever written at the very start, even when the first token
    // has space_before set.
    if ((tokens[i].space_before || glued) && !sql.empty()) sql += ' ';
    sql += tokens[i].text;
  }
  return sql;
}

// Words and numbers default to a leading blank and punctuation to none, so an inserted "(" or ","
// sits against its neighbour unless the caller asks otherwise.
Token Word(std::string text, bool space_before) {
  return Token{TokenKind::kWord, std::move(text), space_before};
}

Token Punct(std::string text, bool space_before) {
  return Token{TokenKind::kPunct, std::move(text), space_before};
}

Token Number(std::string text, bool space_before) {
  return Token{TokenKind::kNumber, std::move(text), space_before};
}

// Doubles each apostrophe in the value and wraps the result in apostrophes, so "it's" becomes
// 'it''s', the form that Unquote and StringValue undo.
Token StringLiteral(std::string_view value, bool space_before) {
  std::string text = "'";
  for (char c : value) {
    text += c;
    if (c == '\'') text += '\'';
  }
  text += '\'';
  return Token{TokenKind::kString, std::move(text), space_before};
}

bool IsWord(const Token& token, std::string_view upper_word) {
  // Lengths are compared first. Only ASCII a–z are upper-cased, so upper_word must be given in
  // upper case, and non-ASCII letters must match byte for byte.
  if (token.kind != TokenKind::kWord || token.text.size() != upper_word.size()) return false;
  for (std::size_t i = 0; i < upper_word.size(); ++i) {
    char c = token.text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper_word[i]) return false;
  }
  return true;
}

bool IsPunct(const Token& token, std::string_view text) {
  return token.kind == TokenKind::kPunct && token.text == text;
}

bool IsNameLike(const Token& token) {
  return token.kind == TokenKind::kWord || token.kind == TokenKind::kName;
}

std::string NameText(const Token& token) {
  // A word, or any other token that is not a name, comes back as its text. A name is unquoted with
  // the closing character that matches its first one, so "[Tm]" gives "Tm" and "`a``b`" gives
  // "a`b".
  if (token.kind != TokenKind::kName || token.text.empty()) return token.text;
  return Unquote(token.text, token.text[0] == '[' ? ']' : '`');
}

// Upper-cases through vb::UCase, so [tm], TM and tm all give the same key.
std::string NameKey(const Token& token) { return vb::UCase(NameText(token)); }

std::string StringValue(const Token& token) { return Unquote(token.text, '\''); }

// Splits at commas where the depth is zero. The last item always runs to `end`, so an empty range
// gives one empty item and "a," gives "a" plus an empty item.
std::vector<TokenRange> ListItems(const Tokens& tokens, std::size_t begin, std::size_t end) {
  std::vector<TokenRange> items;
  std::size_t start = begin;
  int depth = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (IsPunct(tokens[i], "(")) ++depth;
    if (IsPunct(tokens[i], ")")) --depth;
    if (depth == 0 && IsPunct(tokens[i], ",")) {
      items.emplace_back(start, i);
      start = i + 1;
    }
  }
  items.emplace_back(start, end);
  return items;
}

// `begin` and `end` are indexes with begin <= end <= tokens.size(); they become iterator offsets.
void EraseTokens(Tokens& tokens, std::size_t begin, std::size_t end) {
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(begin),
               tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

void InsertTokens(Tokens& tokens, std::size_t at, const Tokens& inserted) {
  tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
}

void AppendTokens(Tokens& out, const Tokens& tokens, TokenRange range) {
  out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(range.first),
             tokens.begin() + static_cast<std::ptrdiff_t>(range.second));
}

std::size_t MatchingClose(const Tokens& tokens, std::size_t open) {
  int depth = 0;
  // `open` must hold "(". The scan starts there, so that token raises the depth to 1, and the ")"
  // that brings it back to 0 is the match; a group that is never closed gives kNoToken.
  for (std::size_t i = open; i < tokens.size(); ++i) {
    if (IsPunct(tokens[i], "(")) ++depth;
    if (IsPunct(tokens[i], ")") && --depth == 0) return i;
  }
  return kNoToken;
}

std::size_t MatchingOpen(const Tokens& tokens, std::size_t close) {
  int depth = 0;
  // Counts i down from `close` to 0 inclusive; testing before decrementing keeps the unsigned
  // index from wrapping below zero.
  for (std::size_t i = close + 1; i-- > 0;) {
    if (IsPunct(tokens[i], ")")) ++depth;
    if (IsPunct(tokens[i], "(") && --depth == 0) return i;
  }
  return kNoToken;
}

std::size_t FindWordAtDepth0(const Tokens& tokens, std::size_t from, std::size_t to,
                             std::string_view upper_word) {
  int depth = 0;
  // The depth is relative to `from`, and `to` is capped at the token count. Starting inside a
  // subquery, the search ends with kNoToken at the subquery's closing ")" instead of finding a
  // word of the outer query.
  for (std::size_t i = from; i < to && i < tokens.size(); ++i) {
    if (IsPunct(tokens[i], "(")) ++depth;
    if (IsPunct(tokens[i], ")") && --depth < 0) return kNoToken;
    if (depth == 0 && IsWord(tokens[i], upper_word)) return i;
  }
  return kNoToken;
}

std::size_t ScopeEnd(const Tokens& tokens, std::size_t from) {
  int depth = 0;
  // Groups opened after `from` nest and are skipped. Starting just after "(" in "(SELECT a) AND
  // b", the scan returns the index of ")".
  for (std::size_t i = from; i < tokens.size(); ++i) {
    if (IsPunct(tokens[i], "(")) ++depth;
    if (IsPunct(tokens[i], ")") && --depth < 0) return i;
    if (depth == 0 && IsPunct(tokens[i], ";")) return i;
  }
  return tokens.size();
}

}  // namespace platform::db::jet
