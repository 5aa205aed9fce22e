#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The tokens the Jet SQL translator works on. Internal to the translator (jet_sql.cpp and its
// rewrite files); nothing outside platform/db includes it.
namespace platform::db::jet {

enum class TokenKind {
  kWord,    // a keyword, a function or a bare name: SELECT, Count, zaehler
  kName,    // a quoted name, kept with its quotes: [Tm], `Tm`
  kString,  // a text literal, always in SQL's single-quoted form: 'a''b'
  kNumber,  // 12, 0.00055, 1E3
  kPunct,   // an operator or punctuation: ( ) , . ; * / \ + - = <> <= >= & # ?
};

// One token and whether blanks stood before it (runs of blanks are rendered as one).
struct Token {
  TokenKind kind = TokenKind::kPunct;
  std::string text;
  bool space_before = false;
};

using Tokens = std::vector<Token>;

inline constexpr std::size_t kNoToken = static_cast<std::size_t>(-1);

// Splits Jet SQL into tokens. A text in double quotes (Jet's other string quote) becomes a
// single-quoted literal. An unterminated literal or name runs to the end of the text; the
// engine reports the error.
Tokens Tokenize(std::string_view sql);

// The tokens as SQL text, one blank where blanks stood or a rewrite asked for one.
std::string Render(const Tokens& tokens);

// Makers for the tokens that rewrites insert.
Token Word(std::string text, bool space_before = true);
Token Punct(std::string text, bool space_before = false);
Token Number(std::string text, bool space_before = true);
Token StringLiteral(std::string_view value, bool space_before = true);

// Case-insensitive test for a word ("select" is SELECT).
bool IsWord(const Token& token, std::string_view upper_word);
bool IsPunct(const Token& token, std::string_view text);
// A word or a bracketed name: something that can name a table or column.
bool IsNameLike(const Token& token);
// The name a word or bracketed name stands for, without brackets, in upper case: the key
// under which Jet compares names.
std::string NameKey(const Token& token);
// The name without its brackets, letter case kept.
std::string NameText(const Token& token);
// The value of a string literal token, quotes removed and doubled quotes undone.
std::string StringValue(const Token& token);

// A half-open range [first, second) of token indexes.
using TokenRange = std::pair<std::size_t, std::size_t>;

// The parts of [begin, end) separated by commas at parenthesis depth 0: the inside of
// "(a, f(b, c))" gives a and f(b, c).
std::vector<TokenRange> ListItems(const Tokens& tokens, std::size_t begin, std::size_t end);

void EraseTokens(Tokens& tokens, std::size_t begin, std::size_t end);
void InsertTokens(Tokens& tokens, std::size_t at, const Tokens& inserted);
// Appends the tokens of `range` to `out`.
void AppendTokens(Tokens& out, const Tokens& tokens, TokenRange range);

// The index of the ")" that closes the "(" at `open`, or kNoToken.
std::size_t MatchingClose(const Tokens& tokens, std::size_t open);
// The index of the "(" that opens the ")" at `close`, or kNoToken.
std::size_t MatchingOpen(const Tokens& tokens, std::size_t close);

// The first index in [from, to) that holds the word at parenthesis depth 0 relative to
// `from`, or kNoToken. Stops at a ")" that closes a group opened before `from`.
std::size_t FindWordAtDepth0(const Tokens& tokens, std::size_t from, std::size_t to,
                             std::string_view upper_word);

// The end (exclusive) of the clause or statement that starts at `from`: the first ")" that
// closes an enclosing group, a ";" at depth 0, or the end of the tokens.
std::size_t ScopeEnd(const Tokens& tokens, std::size_t from);

}  // namespace platform::db::jet
