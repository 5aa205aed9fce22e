#include <string>
#include <utility>
#include <vector>

#include "platform/db/jet_sql_rewrites.h"

// Jet's joins that SQLite does not read: the tables listed first and joined again
// (FROM a, b, a INNER JOIN b ON c) and the joined UPDATE.
namespace platform::db::jet {
namespace {

// One table of a FROM list: its tokens ("zaehler", "zaehler AS z") and the name Jet knows
// it by (the alias where there is one), in upper case.
struct TableRef {
  TokenRange tokens;
  std::string key;
};

// The tables of a FROM list of inner joins, each once, and the ON conditions of its joins.
struct JoinSet {
  std::vector<TableRef> tables;
  std::vector<TokenRange> conditions;
  bool repeated = false;  // a table named a second time
};

bool IsJoinStart(const Token& token) {
  return IsWord(token, "INNER") || IsWord(token, "JOIN") || IsWord(token, "LEFT") ||
         IsWord(token, "RIGHT") || IsWord(token, "FULL") || IsWord(token, "CROSS");
}

// Reads the inner joins of [pos, end) into `set`. Returns the position after what it read,
// or kNoToken for anything else (outer joins included: they are left to the engine).
class JoinReader {
 public:
  JoinReader(const Tokens& tokens, JoinSet& set) : tokens_(tokens), set_(set) {}

  std::size_t ReadJoins(std::size_t pos, std::size_t end) {
    pos = ReadTable(pos, end);
    while (pos != kNoToken && pos < end) {
      if (IsWord(tokens_[pos], "INNER") && pos + 1 < end && IsWord(tokens_[pos + 1], "JOIN")) {
        pos += 2;
      } else if (IsWord(tokens_[pos], "JOIN")) {
        pos += 1;
      } else if (IsJoinStart(tokens_[pos])) {
        return kNoToken;
      } else {
        break;
      }
      pos = ReadTable(pos, end);
      if (pos == kNoToken || pos >= end || !IsWord(tokens_[pos], "ON")) return kNoToken;
      pos = ReadCondition(pos + 1, end);
    }
    return pos;
  }

 private:
  std::size_t ReadTable(std::size_t pos, std::size_t end) {
    if (pos >= end) return kNoToken;
    if (IsPunct(tokens_[pos], "(")) {
      std::size_t close = MatchingClose(tokens_, pos);
      if (close == kNoToken || close >= end) return kNoToken;
      if (ReadJoins(pos + 1, close) != close) return kNoToken;
      return close + 1;
    }
    if (!IsNameLike(tokens_[pos]) || IsKeyword(tokens_[pos])) return kNoToken;
    std::size_t begin = pos;
    std::string key = NameKey(tokens_[pos++]);
    if (pos < end && IsWord(tokens_[pos], "AS")) ++pos;
    if (pos < end && IsNameLike(tokens_[pos]) && !IsKeyword(tokens_[pos]) &&
        !IsJoinStart(tokens_[pos])) {
      key = NameKey(tokens_[pos++]);
    }
    for (const TableRef& table : set_.tables) {
      if (table.key == key) {
        set_.repeated = true;
        return pos;
      }
    }
    set_.tables.push_back({{begin, pos}, key});
    return pos;
  }

  std::size_t ReadCondition(std::size_t pos, std::size_t end) {
    std::size_t begin = pos;
    int depth = 0;
    for (; pos < end; ++pos) {
      if (IsPunct(tokens_[pos], "(")) ++depth;
      if (IsPunct(tokens_[pos], ")") && --depth < 0) break;
      if (depth == 0 && (IsJoinStart(tokens_[pos]) || IsPunct(tokens_[pos], ","))) break;
    }
    set_.conditions.emplace_back(begin, pos);
    return pos;
  }

  const Tokens& tokens_;
  JoinSet& set_;
};

// Reads a comma-separated list of tables and joins. False when any item is not plain
// tables and inner joins.
bool ReadTableList(const Tokens& tokens, std::size_t begin, std::size_t end, JoinSet& set,
                   std::size_t& items) {
  JoinReader reader(tokens, set);
  items = 0;
  std::size_t pos = begin;
  while (pos < end) {
    pos = reader.ReadJoins(pos, end);
    if (pos == kNoToken) return false;
    ++items;
    if (pos < end) {
      if (!IsPunct(tokens[pos], ",")) return false;
      ++pos;
    }
  }
  return items > 0;
}

// Appends the tokens of `range`, the first with or without a blank before it.
void Append(Tokens& out, const Tokens& tokens, TokenRange range, bool space_before) {
  std::size_t first = out.size();
  AppendTokens(out, tokens, range);
  if (out.size() > first) out[first].space_before = space_before;
}

// "(c1) AND (c2) ..." for the join conditions.
void AppendConditions(Tokens& out, const Tokens& tokens,
                      const std::vector<TokenRange>& conditions) {
  for (std::size_t c = 0; c < conditions.size(); ++c) {
    if (c > 0) out.push_back(Word("AND"));
    out.push_back(Punct("(", true));
    Append(out, tokens, conditions[c], false);
    out.push_back(Punct(")"));
  }
}

// Where the FROM list that starts after `from` ends.
std::size_t FromListEnd(const Tokens& tokens, std::size_t from) {
  int depth = 0;
  for (std::size_t i = from + 1; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (IsPunct(t, "(")) ++depth;
    if (IsPunct(t, ")") && --depth < 0) return i;
    if (depth == 0 &&
        (IsPunct(t, ";") || IsWord(t, "WHERE") || IsWord(t, "GROUP") || IsWord(t, "HAVING") ||
         IsWord(t, "ORDER") || IsWord(t, "UNION") || IsWord(t, "LIMIT"))) {
      return i;
    }
  }
  return tokens.size();
}

// One SET assignment: the column's tokens, the table qualifier's key ("" when none), and
// the value's tokens.
struct Assignment {
  TokenRange column;
  std::string table_key;
  TokenRange value;
};

bool ReadAssignments(const Tokens& tokens, std::size_t begin, std::size_t end,
                     std::vector<Assignment>& assignments) {
  std::size_t start = begin;
  int depth = 0;
  for (std::size_t i = begin; i <= end; ++i) {
    if (i < end && IsPunct(tokens[i], "(")) ++depth;
    if (i < end && IsPunct(tokens[i], ")")) --depth;
    if (i < end && !(depth == 0 && IsPunct(tokens[i], ","))) continue;
    // [start, i) is one assignment: [table .] column = value
    std::size_t eq = start;
    while (eq < i && !IsPunct(tokens[eq], "=")) ++eq;
    if (eq == i) return false;
    Assignment a;
    if (eq == start + 3 && IsNameLike(tokens[start]) && IsPunct(tokens[start + 1], ".")) {
      a.table_key = NameKey(tokens[start]);
      a.column = {start + 2, eq};
    } else if (eq == start + 1) {
      a.column = {start, eq};
    } else {
      return false;
    }
    a.value = {eq + 1, i};
    assignments.push_back(a);
    start = i + 1;
  }
  return !assignments.empty();
}

// Whether a SET value is text that Jet would have converted to the column's type: a text
// literal or a Format result.
bool IsTextValue(const Tokens& tokens, TokenRange value) {
  if (value.second == value.first + 1) return tokens[value.first].kind == TokenKind::kString;
  return value.second > value.first + 2 && tokens[value.first].text == "jet_format" &&
         MatchingClose(tokens, value.first + 1) == value.second - 1;
}

// "column = value" with the qualifier dropped and a text value converted by the column.
void AppendAssignment(Tokens& out, const Tokens& tokens, const Assignment& a,
                      const std::string& table) {
  Append(out, tokens, a.column, true);
  out.push_back(Punct("=", true));
  std::size_t value_at = out.size();
  Append(out, tokens, a.value, true);
  if (IsTextValue(tokens, a.value)) {
    WrapInCoerce(out, value_at, out.size(), table, NameText(tokens[a.column.first]));
  }
}

}  // namespace

void MergeTablesFirstJoins(Tokens& tokens) {
  for (std::size_t f = tokens.size(); f-- > 0;) {
    if (!IsWord(tokens[f], "FROM")) continue;
    std::size_t end = FromListEnd(tokens, f);
    JoinSet set;
    std::size_t items = 0;
    if (!ReadTableList(tokens, f + 1, end, set, items) || items < 2 || !set.repeated ||
        set.tables.size() < 2 || set.conditions.empty()) {
      continue;
    }
    Tokens list;
    for (std::size_t t = 0; t < set.tables.size(); ++t) {
      if (t > 0) {
        list.push_back(Word("INNER"));
        list.push_back(Word("JOIN"));
      }
      Append(list, tokens, set.tables[t].tokens, true);
    }
    list.push_back(Word("ON"));
    AppendConditions(list, tokens, set.conditions);
    EraseTokens(tokens, f + 1, end);
    InsertTokens(tokens, f + 1, list);
  }
}

void RewriteUpdate(Tokens& tokens) {
  if (tokens.empty() || !IsWord(tokens[0], "UPDATE")) return;
  std::size_t set_at = FindWordAtDepth0(tokens, 1, tokens.size(), "SET");
  if (set_at == kNoToken) return;
  std::size_t statement_end = ScopeEnd(tokens, 0);
  std::size_t where = FindWordAtDepth0(tokens, set_at + 1, statement_end, "WHERE");
  std::size_t assignments_end = where == kNoToken ? statement_end : where;

  JoinSet set;
  std::size_t items = 0;  // not needed here: one table or any list of joins will do
  std::vector<Assignment> assignments;
  if (!ReadTableList(tokens, 1, set_at, set, items) ||
      !ReadAssignments(tokens, set_at + 1, assignments_end, assignments)) {
    return;
  }
  // The table whose columns are set: the first assignment's qualifier, else the first table.
  std::size_t target = 0;
  for (std::size_t t = 0; t < set.tables.size(); ++t) {
    if (set.tables[t].key == assignments[0].table_key) target = t;
  }
  const TableRef& target_table = set.tables[target];
  std::string table_name = NameText(tokens[target_table.tokens.first]);

  Tokens out{tokens[0]};
  Append(out, tokens, target_table.tokens, true);
  out.push_back(tokens[set_at]);
  out.back().space_before = true;
  for (std::size_t a = 0; a < assignments.size(); ++a) {
    if (a > 0) out.push_back(Punct(","));
    AppendAssignment(out, tokens, assignments[a], table_name);
  }
  bool first_other = true;
  for (std::size_t t = 0; t < set.tables.size(); ++t) {
    if (t == target) continue;
    if (first_other) out.push_back(Word("FROM"));
    if (!first_other) out.push_back(Punct(","));
    Append(out, tokens, set.tables[t].tokens, true);
    first_other = false;
  }
  bool has_where = where != kNoToken && where + 1 < statement_end;
  if (has_where) {
    out.push_back(tokens[where]);
    out.back().space_before = true;
  } else if (!set.conditions.empty()) {
    out.push_back(Word("WHERE"));
  }
  AppendConditions(out, tokens, set.conditions);
  if (has_where) {
    if (!set.conditions.empty()) {
      out.push_back(Word("AND"));
      out.push_back(Punct("(", true));
      Append(out, tokens, {where + 1, statement_end}, false);
      out.push_back(Punct(")"));
    } else {
      Append(out, tokens, {where + 1, statement_end}, true);
    }
  }
  if (statement_end < tokens.size()) {
    Append(out, tokens, {statement_end, tokens.size()}, tokens[statement_end].space_before);
  }
  tokens = std::move(out);
}

}  // namespace platform::db::jet
