/*
 * Gives callers a half-open token range for each operand of a binary operator, or kNoToken when
 * the neighbourhood cannot be read, in which case callers leave the operator untouched.
 * PrimaryStart and PrimaryEnd delimit one primary. BinaryPrecedence decides whether the walk may
 * cross the next operator, and IsSignAt lets a unary sign join the operand. Keywords cannot be
 * primaries or function names, so clause words end an operand.
 */
#include <string_view>

#include "platform/db/jet_sql_rewrites.h"

// Finding the operands of a binary operator without parsing the whole statement: from the
// operator, walk over primaries (names, literals, calls, groups) and over the operators that
// bind tighter, and stop at anything else. Jet's precedence, tightest first: ^, sign, * /,
// \, Mod, + -, &, comparisons, Not, And, Or.
namespace platform::db::jet {
namespace {

// Words read as syntax rather than as names. IsKeyword compares them through IsWord, which is why
// they are stored in upper case. NULL is absent, so it counts as an operand.
constexpr std::string_view kKeywords[] = {
    "SELECT", "FROM",   "WHERE",    "AND",         "OR",     "NOT",    "XOR",    "EQV",  "IMP",
    "IN",     "IS",     "LIKE",     "BETWEEN",     "AS",     "ON",     "SET",    "BY",   "GROUP",
    "ORDER",  "HAVING", "INTO",     "VALUES",      "UPDATE", "DELETE", "INSERT", "JOIN", "INNER",
    "OUTER",  "UNION",  "DISTINCT", "DISTINCTROW", "TOP",    "EXISTS", "CASE",   "WHEN", "THEN",
    "ELSE",   "END",    "MOD",      "ASC",         "DESC",   "WITH",   "ALL",    "LIMIT"};

bool IsPrimaryAtom(const Token& token) {
  switch (token.kind) {
    case TokenKind::kNumber:
    case TokenKind::kString:
    case TokenKind::kName:
      return true;
    case TokenKind::kWord:
      return IsWord(token, "NULL") || !IsKeyword(token);
    case TokenKind::kPunct:
      // "?" is a parameter placeholder and stands for a value.
      return token.text == "?";
  }
  return false;
}

// A word right before "(" that calls a function (not IN (...) or AND (...)).
bool IsFunctionName(const Token& token) {
  return token.kind == TokenKind::kWord && !IsKeyword(token) && !IsWord(token, "NULL");
}

// The first token of the primary that ends at `last`, or kNoToken.
std::size_t PrimaryStart(const Tokens& tokens, std::size_t last) {
  if (IsPunct(tokens[last], ")")) {
    std::size_t open = MatchingOpen(tokens, last);
    if (open == kNoToken) return kNoToken;
    // f(x) ending at ")" starts at f, while a plain group or IN (...) starts at "(".
    if (open > 0 && IsFunctionName(tokens[open - 1])) return open - 1;
    return open;
  }
  if (!IsPrimaryAtom(tokens[last])) return kNoToken;
  std::size_t start = last;
  // Steps back over qualifiers: for t . col ending at col, the start is t.
  while (start >= 2 && IsPunct(tokens[start - 1], ".") && IsNameLike(tokens[start - 2])) {
    start -= 2;
  }
  return start;
}

// One past the primary that starts at `first` (after any signs), or kNoToken.
std::size_t PrimaryEnd(const Tokens& tokens, std::size_t first) {
  std::size_t i = first;
  while (i < tokens.size() && (IsPunct(tokens[i], "-") || IsPunct(tokens[i], "+"))) ++i;
  if (i >= tokens.size()) return kNoToken;
  if (IsPunct(tokens[i], "(")) {
    std::size_t close = MatchingClose(tokens, i);
    return close == kNoToken ? kNoToken : close + 1;
  }
  if (IsFunctionName(tokens[i]) && i + 1 < tokens.size() && IsPunct(tokens[i + 1], "(")) {
    std::size_t close = MatchingClose(tokens, i + 1);
    return close == kNoToken ? kNoToken : close + 1;
  }
  if (!IsPrimaryAtom(tokens[i])) return kNoToken;
  std::size_t end = i + 1;
  // Steps forward over qualifiers in the same way as PrimaryStart.
  while (end + 1 < tokens.size() && IsPunct(tokens[end], ".") && IsNameLike(tokens[end + 1])) {
    end += 2;
  }
  return end;
}

}  // namespace

bool IsKeyword(const Token& token) {
  if (token.kind != TokenKind::kWord) return false;
  for (std::string_view keyword : kKeywords) {
    if (IsWord(token, keyword)) return true;
  }
  return false;
}

// A higher number binds tighter, and 0 means no binary operator, which ends any operand walk.
// Comparisons and LIKE, IS, IN and BETWEEN all share 5.
int BinaryPrecedence(const Token& token) {
  if (token.kind == TokenKind::kPunct) {
    const std::string& t = token.text;
    if (t == "^") return 12;
    if (t == "*" || t == "/") return 10;
    if (t == "\\") return 9;
    if (t == "+" || t == "-") return 7;
    if (t == "&" || t == "||") return 6;
    if (t == "=" || t == "<>" || t == "<" || t == ">" || t == "<=" || t == ">=" || t == "!=") {
      return 5;
    }
    return 0;
  }
  if (IsWord(token, "MOD")) return 8;
  if (IsWord(token, "LIKE") || IsWord(token, "IS") || IsWord(token, "IN") ||
      IsWord(token, "BETWEEN")) {
    return 5;
  }
  if (IsWord(token, "AND")) return 3;
  if (IsWord(token, "OR") || IsWord(token, "XOR")) return 2;
  return 0;
}

bool IsSignAt(const Tokens& tokens, std::size_t index) {
  if (!IsPunct(tokens[index], "-") && !IsPunct(tokens[index], "+")) return false;
  if (index == 0) return true;
  const Token& before = tokens[index - 1];
  // After ")" or "?" the + or - follows an operand and is binary. After any other punctuation,
  // such as "*" in a * -b, it is a sign.
  if (before.kind == TokenKind::kPunct) return before.text != ")" && before.text != "?";
  // After a keyword (WHERE -1) it is a sign. After a name or number it is binary.
  return IsKeyword(before);
}

std::size_t LeftOperandStart(const Tokens& tokens, std::size_t op, int precedence) {
  if (op == 0) return kNoToken;
  std::size_t start = PrimaryStart(tokens, op - 1);
  if (start == kNoToken) return kNoToken;
  while (start > 0) {
    std::size_t before = start - 1;
    if (IsSignAt(tokens, before)) {
      start = before;
      continue;
    }
    // The loop stops at an operator in first position, which has no left side, and at any operator
    // binding no tighter than the one being placed. For a * b Mod c with precedence 8, "*" at 10
    // is crossed and the left operand is a * b.
    if (before == 0 || BinaryPrecedence(tokens[before]) <= precedence) break;
    std::size_t earlier = PrimaryStart(tokens, before - 1);
    if (earlier == kNoToken) break;
    start = earlier;
  }
  return start;
}

std::size_t RightOperandEnd(const Tokens& tokens, std::size_t op, int precedence) {
  std::size_t end = PrimaryEnd(tokens, op + 1);
  if (end == kNoToken) return kNoToken;
  while (end < tokens.size() && BinaryPrecedence(tokens[end]) > precedence) {
    std::size_t next = PrimaryEnd(tokens, end + 1);
    if (next == kNoToken) break;
    end = next;
  }
  return end;
}

}  // namespace platform::db::jet
