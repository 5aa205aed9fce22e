#include <string>
#include <string_view>

#include "platform/db/db_errors.h"
#include "platform/db/jet_sql_rewrites.h"

// Rewrites inside expressions: wildcards, Boolean words, IsNull, Jet's own functions and
// Jet's division operators.
namespace platform::db::jet {
namespace {

// A DAO pattern in the "%" and "_" form that the LIKE of jet_functions.h reads; bracketed
// character lists are copied as they are.
std::string DaoPatternToAdo(std::string_view pattern) {
  std::string result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '[') {
      // A "[" with no "]" after it copies the rest of the pattern unchanged, so "a[b" stays "a[b".
      std::size_t close = pattern.find(']', i + 1);
      if (close == std::string_view::npos) close = pattern.size() - 1;
      result += pattern.substr(i, close - i + 1);
      i = close;
    } else if (c == '*') {
      result += '%';
    } else if (c == '?') {
      result += '_';
    } else if (c == '#') {
      // Example: "A#*" becomes "A[0-9]%".
      result += "[0-9]";
    } else if (c == '%' || c == '_') {
      // Literal % and _ are bracketed so they are not read as wildcards: "5%" becomes "5[%]".
      result += '[';
      result += c;
      result += ']';
    } else {
      result += c;
    }
  }
  return result;
}

// Replaces [begin, end) by name(left, right), left = [begin, op), right = (op, end).
void ReplaceByCall(Tokens& tokens, std::size_t begin, std::size_t op, std::size_t end,
                   const std::string& name) {
  Tokens call;
  // The call takes over the blank that stood before the left operand.
  call.push_back(Word(name, tokens[begin].space_before));
  call.push_back(Punct("("));
  for (std::size_t i = begin; i < op; ++i) call.push_back(tokens[i]);
  call[2].space_before = false;
  call.push_back(Punct(","));
  std::size_t right = call.size();
  for (std::size_t i = op + 1; i < end; ++i) call.push_back(tokens[i]);
  call[right].space_before = true;
  call.push_back(Punct(")"));
  EraseTokens(tokens, begin, end);
  InsertTokens(tokens, begin, call);
}

// Rewrites every binary operator for which `is_operator` holds into a call of `name`,
// leftmost first, so that a chain a \ b \ c nests as Jet evaluates it.
using OperatorTest = bool (*)(const Token&);

void RewriteOperatorAsCall(Tokens& tokens, OperatorTest is_operator, int precedence,
                           const std::string& name) {
  std::size_t from = 0;
  while (true) {
    std::size_t op = from;
    while (op < tokens.size() && !is_operator(tokens[op])) ++op;
    if (op >= tokens.size()) return;
    std::size_t begin = LeftOperandStart(tokens, op, precedence);
    std::size_t end = RightOperandEnd(tokens, op, precedence);
    if (begin == kNoToken || end == kNoToken) {
      from = op + 1;  // not an operator we can place; the engine will complain
      continue;
    }
    ReplaceByCall(tokens, begin, op, end, name);
    from = begin;
  }
}

// A word counts as a call only when "(" follows and no "." precedes it, so a qualified x.Int(...)
// is not matched. upper_name must be in upper case.
bool IsCallOf(const Tokens& tokens, std::size_t i, std::string_view upper_name) {
  return IsWord(tokens[i], upper_name) && i + 1 < tokens.size() && IsPunct(tokens[i + 1], "(") &&
         (i == 0 || !IsPunct(tokens[i - 1], "."));
}

}  // namespace

// Throws on the first # or & token anywhere in the list, whether or not it sits inside an
// expression.
void RejectUntranslatableOperators(const Tokens& tokens) {
  for (const Token& token : tokens) {
    if (IsPunct(token, "#")) {
      ThrowEngineError(Failure::kStatement,
                       "Syntaxfehler: Datumsangaben in #...# werden nicht unterstützt.");
    }
    if (IsPunct(token, "&")) {
      ThrowEngineError(Failure::kStatement, "Syntaxfehler: Der Operator & wird nicht unterstützt.");
    }
  }
}

void ConvertDaoLikePatterns(Tokens& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsWord(tokens[i], "LIKE")) continue;
    std::size_t j = i + 1;
    // Also accepts LIKE ('a*'). Only a string literal is converted, so a pattern passed as a
    // parameter or column keeps its DAO wildcards.
    if (j < tokens.size() && IsPunct(tokens[j], "(")) ++j;
    if (j < tokens.size() && tokens[j].kind == TokenKind::kString) {
      tokens[j] = StringLiteral(DaoPatternToAdo(StringValue(tokens[j])), tokens[j].space_before);
    }
  }
}

void ReplaceBooleanWords(Tokens& tokens) {
  for (Token& token : tokens) {
    // Jet stores True as -1, so comparisons against stored values keep working.
    if (IsWord(token, "TRUE")) token = Number("-1", token.space_before);
    if (IsWord(token, "FALSE")) token = Number("0", token.space_before);
  }
}

void RewriteIsNull(Tokens& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsCallOf(tokens, i, "ISNULL")) continue;
    std::size_t close = MatchingClose(tokens, i + 1);
    // Unmatched or empty IsNull() calls are left as they are.
    if (close == kNoToken || close == i + 2) continue;
    Tokens rewritten;
    rewritten.push_back(Punct("(", tokens[i].space_before));
    rewritten.push_back(Punct("("));
    for (std::size_t k = i + 2; k < close; ++k) rewritten.push_back(tokens[k]);
    rewritten[2].space_before = false;
    rewritten.push_back(Punct(")"));
    rewritten.push_back(Word("IS"));
    rewritten.push_back(Word("NULL"));
    rewritten.push_back(Punct(")"));
    // IsNull(a + b) becomes ((a + b) IS NULL). The scan continues inside the new tokens, so an
    // IsNull nested in the argument is rewritten as well.
    EraseTokens(tokens, i, close + 1);
    InsertTokens(tokens, i, rewritten);
  }
}

void RenameJetFunctions(Tokens& tokens) {
  struct Renaming {
    std::string_view jet;
    std::string_view sqlite;
  };
  static constexpr Renaming kRenamings[] = {
      {"INT", "jet_int"}, {"FORMAT", "jet_format"}, {"DATEADD", "jet_dateadd"}};
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    for (const Renaming& renaming : kRenamings) {
      // Only the text changes. The lower-case replacement no longer matches any entry, so no token
      // is renamed twice.
      if (IsCallOf(tokens, i, renaming.jet)) tokens[i].text = renaming.sqlite;
    }
  }
}

void MakeDivisionFloating(Tokens& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsPunct(tokens[i], "/")) continue;
    tokens[i].space_before = true;
    if (i + 1 < tokens.size()) tokens[i + 1].space_before = true;
    // a / b becomes a * 1.0 / b. Since * and / associate left, the dividend becomes floating and 7
    // / 2 gives 3.5 rather than 3.
    InsertTokens(tokens, i, {Punct("*", true), Number("1.0", true)});
    // Steps past the two inserted tokens so that the loop's ++i moves beyond this "/", which is
    // now at i + 2.
    i += 2;
  }
}

void RewriteIntegerDivisionAndMod(Tokens& tokens) {
  RewriteOperatorAsCall(
      tokens, [](const Token& t) { return IsPunct(t, "\\"); }, 9, "jet_intdiv");
  RewriteOperatorAsCall(
      tokens, [](const Token& t) { return IsWord(t, "MOD"); }, 8, "jet_mod");
}

}  // namespace platform::db::jet
