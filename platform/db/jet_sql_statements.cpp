/*
 * Rewrites that recognise a whole statement or clause by its leading words and change it in the
 * token list, returning untouched when the shape does not match. The changes go through
 * EraseTokens and InsertTokens, and the space_before flag of each token decides the blanks between
 * tokens. RewriteSelectInto finds its INTO through SelectIntoAt. CoerceInsertValues hands each
 * literal it accepts to WrapInCoerce, which RewriteUpdate also uses.
 */
#include <string>
#include <vector>

#include "platform/db/jet_sql_rewrites.h"

// Rewrites of whole statements and clauses: Jet's own keywords and statement forms.
namespace platform::db::jet {

// After an erase, i still advances, so scanning goes on past the removed three words.
void RemoveOwnerAccessOption(Tokens& tokens) {
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (IsWord(tokens[i], "WITH") && IsWord(tokens[i + 1], "OWNERACCESS") &&
        IsWord(tokens[i + 2], "OPTION")) {
      EraseTokens(tokens, i, i + 3);
    }
  }
}

// Removes every DISTINCTROW word wherever it stands; i stays put after an erase so the token moved
// into its place is checked too.
void RemoveDistinctRow(Tokens& tokens) {
  for (std::size_t i = 0; i < tokens.size();) {
    if (IsWord(tokens[i], "DISTINCTROW")) {
      EraseTokens(tokens, i, i + 1);
    } else {
      ++i;
    }
  }
}

// For each SELECT, DISTINCT or ALL is skipped and TOP n is cut out, unless it is TOP n PERCENT.
// Example: "SELECT DISTINCT TOP 2 lznr FROM zaehler" erases "TOP 2" at k = 2 and appends "LIMIT 2"
// at the end of that SELECT's scope.
void RewriteTopToLimit(Tokens& tokens) {
  // From the last SELECT back, so that a sub-query's LIMIT is in place before the scope of
  // the statement around it is measured.
  for (std::size_t s = tokens.size(); s-- > 0;) {
    if (!IsWord(tokens[s], "SELECT")) continue;
    std::string limit;
    std::size_t k = s + 1;
    while (k < tokens.size()) {
      if (IsWord(tokens[k], "DISTINCT") || IsWord(tokens[k], "ALL")) {
        ++k;
      } else if (IsWord(tokens[k], "TOP") && k + 1 < tokens.size() &&
                 tokens[k + 1].kind == TokenKind::kNumber &&
                 !(k + 2 < tokens.size() && IsWord(tokens[k + 2], "PERCENT"))) {
        limit = tokens[k + 1].text;
        EraseTokens(tokens, k, k + 2);
      } else {
        break;
      }
    }
    if (limit.empty()) continue;
    // The token that followed "TOP n" needs a blank of its own, so "Top 5  *" leaves "SELECT *".
    if (k < tokens.size()) tokens[k].space_before = true;
    InsertTokens(tokens, ScopeEnd(tokens, s + 1), {Word("LIMIT"), Number(limit)});
  }
}

// Erases whatever lies between DELETE and the first FROM at depth 0 ("*", "t.*"); from == 1 means
// there is nothing to erase.
void RewriteDeleteStar(Tokens& tokens) {
  if (tokens.empty() || !IsWord(tokens[0], "DELETE")) return;
  std::size_t from = FindWordAtDepth0(tokens, 1, tokens.size(), "FROM");
  if (from == kNoToken || from == 1) return;
  EraseTokens(tokens, 1, from);
  tokens[1].space_before = true;
}

// INTO must stand at depth 0 before any depth-0 FROM and be followed by a name, so an INTO inside
// a sub-query or an INSERT INTO gives kNoToken.
std::size_t SelectIntoAt(const Tokens& tokens) {
  if (tokens.empty() || !IsWord(tokens[0], "SELECT")) return kNoToken;
  std::size_t into = FindWordAtDepth0(tokens, 1, tokens.size(), "INTO");
  std::size_t from = FindWordAtDepth0(tokens, 1, tokens.size(), "FROM");
  if (into == kNoToken || into + 1 >= tokens.size() || (from != kNoToken && from < into) ||
      !IsNameLike(tokens[into + 1])) {
    return kNoToken;
  }
  return into;
}

void RewriteSelectInto(Tokens& tokens) {
  std::size_t into = SelectIntoAt(tokens);
  if (into == kNoToken) return;
  Token table = tokens[into + 1];
  table.space_before = true;
  EraseTokens(tokens, into, into + 2);
  // SELECT is no longer first once CREATE TABLE t AS goes in front, so it needs a blank; CREATE
  // gets none.
  tokens[0].space_before = true;
  InsertTokens(tokens, 0, {Word("CREATE", false), Word("TABLE"), table, Word("AS")});
}

// Only INSERT INTO name (columns) VALUES (values) with as many values as columns is changed; a
// value is wrapped only when it is one string token and its column is one name, so (1, 2 + 3)
// stays.
void CoerceInsertValues(Tokens& tokens) {
  if (tokens.size() < 4 || !IsWord(tokens[0], "INSERT") || !IsWord(tokens[1], "INTO") ||
      !IsNameLike(tokens[2]) || !IsPunct(tokens[3], "(")) {
    return;
  }
  std::size_t columns_close = MatchingClose(tokens, 3);
  if (columns_close == kNoToken || columns_close + 2 >= tokens.size() ||
      !IsWord(tokens[columns_close + 1], "VALUES") || !IsPunct(tokens[columns_close + 2], "(")) {
    return;
  }
  std::size_t values_open = columns_close + 2;
  std::size_t values_close = MatchingClose(tokens, values_open);
  if (values_close == kNoToken) return;
  std::vector<TokenRange> columns = ListItems(tokens, 4, columns_close);
  std::vector<TokenRange> values = ListItems(tokens, values_open + 1, values_close);
  if (columns.size() != values.size()) return;
  std::string table = NameText(tokens[2]);
  // From the last value back, so that earlier positions stay valid.
  for (std::size_t v = values.size(); v-- > 0;) {
    auto [begin, end] = values[v];
    auto [column_begin, column_end] = columns[v];
    if (end != begin + 1 || tokens[begin].kind != TokenKind::kString) continue;
    if (column_end != column_begin + 1 || !IsNameLike(tokens[column_begin])) continue;
    WrapInCoerce(tokens, begin, end, table, NameText(tokens[column_begin]));
  }
}

// The call takes over the blank of the first wrapped token, and call[2], that token, loses it,
// giving "jet_coerce('12', ...". Assumes begin < end.
void WrapInCoerce(Tokens& tokens, std::size_t begin, std::size_t end, const std::string& table,
                  const std::string& column) {
  Tokens call{Word("jet_coerce", tokens[begin].space_before), Punct("(")};
  for (std::size_t i = begin; i < end; ++i) call.push_back(tokens[i]);
  call[2].space_before = false;
  call.push_back(Punct(","));
  call.push_back(StringLiteral(table));
  call.push_back(Punct(","));
  call.push_back(StringLiteral(column));
  call.push_back(Punct(")"));
  EraseTokens(tokens, begin, end);
  InsertTokens(tokens, begin, call);
}

}  // namespace platform::db::jet
