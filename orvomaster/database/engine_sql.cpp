#include "orvomaster/database/engine_sql.h"

#include <algorithm>
#include <vector>

#include "platform/db/connection_string.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// What a piece of query text is, as far as the adaptation needs to know.
enum class Kind {
  kWord,     // a run of letters, digits and "_" (a keyword, a name or a number)
  kLiteral,  // a string literal in ' or ", with its quotes
  kName,     // a name in [brackets] or `backticks`, with them
  kOpen,     // (
  kClose,    // )
  kBlank,    // white space
  kOther,    // any other single character
};

// One piece of the text: [begin, end) and the parenthesis depth it stands at.
struct Token {
  Kind kind;
  size_t begin;
  size_t end;
  int depth;
};

bool IsWordChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '_' ||
         u >= 0x80;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits a query text into tokens. A literal or a bracketed name that is not closed runs to
// the end of the text.
std::vector<Token> Scan(std::string_view sql) {
  std::vector<Token> tokens;
  int depth = 0;
  size_t i = 0;
  while (i < sql.size()) {
    size_t start = i;
    char c = sql[i];
    Kind kind;
    int token_depth = depth;
    if (IsWordChar(c)) {
      while (i < sql.size() && IsWordChar(sql[i])) ++i;
      kind = Kind::kWord;
    } else if (IsBlank(c)) {
      while (i < sql.size() && IsBlank(sql[i])) ++i;
      kind = Kind::kBlank;
    } else if (c == '\'' || c == '"') {
      ++i;
      while (i < sql.size()) {
        if (sql[i] == c) {
          if (i + 1 < sql.size() && sql[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      kind = Kind::kLiteral;
    } else if (c == '[' || c == '`') {
      size_t close = sql.find(c == '[' ? ']' : '`', i + 1);
      i = close == std::string_view::npos ? sql.size() : close + 1;
      kind = Kind::kName;
    } else if (c == '(') {
      ++i;
      ++depth;
      kind = Kind::kOpen;
    } else if (c == ')') {
      ++i;
      if (depth > 0) --depth;
      token_depth = depth;
      kind = Kind::kClose;
    } else {
      ++i;
      kind = Kind::kOther;
    }
    tokens.push_back({kind, start, i, token_depth});
  }
  return tokens;
}

std::string_view TextOf(std::string_view sql, const Token& token) {
  return sql.substr(token.begin, token.end - token.begin);
}

bool IsKeyword(std::string_view sql, const Token& token, std::string_view keyword) {
  if (token.kind != Kind::kWord) return false;
  std::string_view text = TextOf(sql, token);
  if (text.size() != keyword.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char a = text[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (a != keyword[i]) return false;
  }
  return true;
}

// The index of the next token after `i` that is not white space, or tokens.size().
size_t NextSolid(const std::vector<Token>& tokens, size_t i) {
  ++i;
  while (i < tokens.size() && tokens[i].kind == Kind::kBlank) ++i;
  return i;
}

// A replacement of the text of one token.
struct Edit {
  size_t begin;
  size_t end;
  std::string text;
};

std::string ApplyEdits(std::string_view sql, std::vector<Edit> edits) {
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string out;
  size_t at = 0;
  for (const Edit& edit : edits) {
    out.append(sql.substr(at, edit.begin - at));
    out.append(edit.text);
    at = edit.end;
  }
  out.append(sql.substr(at));
  return out;
}

// The tokens that follow AS in a select list: select lists begin after SELECT and end at
// FROM or INTO of the same depth; a parenthesis opens a depth that is no select list until a
// SELECT of its own (so CAST(x AS type) is left alone).
std::vector<size_t> SelectListAliases(std::string_view sql, const std::vector<Token>& tokens) {
  std::vector<size_t> aliases;
  std::vector<bool> in_list(1, false);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    size_t depth = static_cast<size_t>(token.depth);
    if (in_list.size() <= depth + 1) in_list.resize(depth + 2, false);
    if (token.kind == Kind::kOpen) {
      in_list[depth + 1] = false;
    } else if (IsKeyword(sql, token, "SELECT")) {
      in_list[depth] = true;
    } else if (IsKeyword(sql, token, "FROM") || IsKeyword(sql, token, "INTO")) {
      in_list[depth] = false;
    } else if (in_list[depth] && IsKeyword(sql, token, "AS")) {
      size_t next = NextSolid(tokens, i);
      if (next < tokens.size()) aliases.push_back(next);
    }
  }
  return aliases;
}

// Engine types 1 and 3: select-list aliases in brackets.
std::string BracketAliases(std::string_view sql) {
  std::vector<Token> tokens = Scan(sql);
  std::vector<Edit> edits;
  for (size_t index : SelectListAliases(sql, tokens)) {
    const Token& alias = tokens[index];
    if (alias.kind != Kind::kWord) continue;  // already bracketed or quoted
    edits.push_back({alias.begin, alias.end, "[" + std::string(TextOf(sql, alias)) + "]"});
  }
  return ApplyEdits(sql, std::move(edits));
}

// Engine type 4: the brackets of select-list aliases become blanks, wherever the bracketed
// name stands in the text.
std::string UnbracketAliases(std::string_view sql) {
  std::vector<Token> tokens = Scan(sql);
  std::vector<std::string> names;
  for (size_t index : SelectListAliases(sql, tokens)) {
    const Token& alias = tokens[index];
    std::string_view text = TextOf(sql, alias);
    if (alias.kind == Kind::kName && text.front() == '[' && text.size() >= 2 &&
        text.back() == ']') {
      names.emplace_back(text);
    }
  }
  std::vector<Edit> edits;
  for (const Token& token : tokens) {
    if (token.kind != Kind::kName) continue;
    std::string_view text = TextOf(sql, token);
    if (std::find(names.begin(), names.end(), text) == names.end()) continue;
    edits.push_back(
        {token.begin, token.end, " " + std::string(text.substr(1, text.size() - 2)) + " "});
  }
  return ApplyEdits(sql, std::move(edits));
}

// The text in upper case but for its string literals.
std::string UpperOutsideLiterals(std::string_view sql) {
  std::string out;
  size_t plain_from = 0;
  for (const Token& token : Scan(sql)) {
    if (token.kind != Kind::kLiteral) continue;
    out += vb::UCase(sql.substr(plain_from, token.begin - plain_from));
    out += TextOf(sql, token);
    plain_from = token.end;
  }
  out += vb::UCase(sql.substr(plain_from));
  return out;
}

// The index of the first SELECT outside parentheses, or tokens.size().
size_t OuterSelect(std::string_view sql, const std::vector<Token>& tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].depth == 0 && IsKeyword(sql, tokens[i], "SELECT")) return i;
  }
  return tokens.size();
}

// Engine types 1, 2 and 3: TOP n on the outer SELECT.
std::string LimitWithTop(std::string_view original, int32_t limit) {
  std::string sql = UpperOutsideLiterals(original);
  std::string top = "Top " + std::to_string(limit);
  std::vector<Token> tokens = Scan(sql);
  size_t select = OuterSelect(sql, tokens);
  if (select == tokens.size()) return "SELECT " + top + " * from " + sql;
  size_t keyword = select;
  size_t next = NextSolid(tokens, keyword);
  if (next < tokens.size() &&
      (IsKeyword(sql, tokens[next], "DISTINCT") || IsKeyword(sql, tokens[next], "DISTINCTROW") ||
       IsKeyword(sql, tokens[next], "ALL"))) {
    keyword = next;
    next = NextSolid(tokens, keyword);
  }
  if (next < tokens.size() && IsKeyword(sql, tokens[next], "TOP")) return sql;
  return sql.insert(tokens[keyword].end, " " + top + " ");
}

// Engine type 5: LIMIT n at the end of the outer query.
std::string LimitWithLimit(std::string_view sql, int32_t limit) {
  std::string clause = " limit " + std::to_string(limit);
  std::vector<Token> tokens = Scan(sql);
  size_t select = OuterSelect(sql, tokens);
  if (select == tokens.size()) return "SELECT * from " + std::string(sql) + clause;
  for (size_t i = select; i < tokens.size(); ++i) {
    if (tokens[i].depth == 0 && IsKeyword(sql, tokens[i], "LIMIT")) return std::string(sql);
  }
  // Before a closing ";" (and the blanks after it), so the limit stays in the statement.
  size_t last = tokens.size();
  while (last > 0 && tokens[last - 1].kind == Kind::kBlank) --last;
  std::string out(sql);
  if (last > 0 && TextOf(sql, tokens[last - 1]) == ";") {
    return out.insert(tokens[last - 1].begin, clause);
  }
  return out + clause;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && vb::UCase(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

int16_t EngineTypeOfProvider(std::string_view provider) {
  std::string_view p = provider;
  while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
  switch (db::ProviderKindOf(p)) {
    case db::ProviderKind::kJet:
      return 1;
    case db::ProviderKind::kOdbc:
      return 5;
    case db::ProviderKind::kSqlServer:
      return StartsWithIgnoringCase(p, "SQLOLEDB") ? 3 : 2;
    case db::ProviderKind::kOracle:
      return 4;
    case db::ProviderKind::kUnknown:
      break;
  }
  return 1;
}

std::string AdaptSqlToEngine(std::string_view sql, int16_t engine_type, int32_t row_limit,
                             bool keep_aliases) {
  std::string text(sql);
  if (!keep_aliases) {
    if (!text.empty() && text.back() == ';') text.pop_back();
    if (engine_type == 1 || engine_type == 3) {
      text = BracketAliases(text);
    } else if (engine_type == 4) {
      text = UnbracketAliases(text);
    }
  }
  if (row_limit > 0) {
    if (engine_type >= 1 && engine_type <= 3) {
      text = LimitWithTop(text, row_limit);
    } else if (engine_type == 5) {
      text = LimitWithLimit(text, row_limit);
    }
  }
  return text;
}

std::string IntegerDivisionSql(int16_t engine_type, const std::string& a, const std::string& b) {
  switch (engine_type) {
    case 5:
      return "(" + a + ") DIV " + b;
    case 2:
    case 3:
      return "(" + a + ") / " + b;
    case 4:
      return "TRUNC((" + a + ") / " + b + ")";
    default:
      return "(" + a + ") \\ " + b;
  }
}

}  // namespace orvo
