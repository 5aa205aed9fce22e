/*
 * Each entry point tokenizes the Jet text, rewrites the tokens in place through Translate, and
 * renders them back into SQL. SplitSelectInto removes the INTO clause before translating.
 * TranslateJetSqlSkippingFailedRows translates first, then inserts OR IGNORE after a leading
 * INSERT or UPDATE.
 */
#include "platform/db/jet_sql.h"

#include "platform/db/jet_sql_rewrites.h"
#include "platform/db/jet_sql_tokens.h"

namespace platform::db {
namespace {

// Runs the rewrites on the tokens of one statement.
void Translate(jet::Tokens& tokens, JetWildcards wildcards) {
  using namespace jet;
  // These two steps run before the branch, so data definition goes through them as well.
  RemoveOwnerAccessOption(tokens);
  RejectUntranslatableOperators(tokens);
  // Data definition gets only the type and index rewrites, none of the expression or statement
  // rewrites below.
  if (IsDataDefinition(tokens)) {
    TranslateDataDefinition(tokens);
    return;
  }
  // Expressions first: the statement rewrites below move whole expressions around.
  if (wildcards == JetWildcards::kDao) ConvertDaoLikePatterns(tokens);
  ReplaceBooleanWords(tokens);
  RewriteIsNull(tokens);
  RenameJetFunctions(tokens);
  MakeDivisionFloating(tokens);
  RewriteIntegerDivisionAndMod(tokens);

  RemoveDistinctRow(tokens);
  RewriteTopToLimit(tokens);
  RewriteDeleteStar(tokens);
  RewriteSelectInto(tokens);
  MergeTablesFirstJoins(tokens);
  RewriteUpdate(tokens);
  CoerceInsertValues(tokens);
}

}  // namespace

std::string TranslateJetSql(std::string_view jet_sql, JetWildcards wildcards) {
  jet::Tokens tokens = jet::Tokenize(jet_sql);
  Translate(tokens, wildcards);
  return jet::Render(tokens);
}

std::optional<JetSelectInto> SplitSelectInto(std::string_view jet_sql, JetWildcards wildcards) {
  jet::Tokens tokens = jet::Tokenize(jet_sql);
  std::size_t into = jet::SelectIntoAt(tokens);
  if (into == jet::kNoToken) return std::nullopt;
  JetSelectInto split;
  // The token after INTO names the new table.
  split.table = jet::NameText(tokens[into + 1]);
  // INTO is removed before Translate, so RewriteSelectInto finds nothing to do and the text stays
  // a plain SELECT.
  jet::EraseTokens(tokens, into, into + 2);
  Translate(tokens, wildcards);
  split.select = jet::Render(tokens);
  return split;
}

std::optional<std::string> TranslateJetSqlSkippingFailedRows(std::string_view jet_sql,
                                                             JetWildcards wildcards) {
  jet::Tokens tokens = jet::Tokenize(jet_sql);
  Translate(tokens, wildcards);
  // The first word is checked after translation, so a SELECT ... INTO, which has become a CREATE,
  // gives nullopt.
  if (tokens.empty() || !(jet::IsWord(tokens[0], "INSERT") || jet::IsWord(tokens[0], "UPDATE"))) {
    return std::nullopt;
  }
  // Example: 'INSERT INTO t ...' becomes 'INSERT OR IGNORE INTO t ...'.
  jet::InsertTokens(tokens, 1, {jet::Word("OR"), jet::Word("IGNORE")});
  return jet::Render(tokens);
}

}  // namespace platform::db
