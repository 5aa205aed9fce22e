#include "platform/db/jet_sql.h"

#include "platform/db/jet_sql_rewrites.h"
#include "platform/db/jet_sql_tokens.h"

namespace platform::db {

std::string TranslateJetSql(std::string_view jet_sql, JetWildcards wildcards) {
  using namespace jet;
  Tokens tokens = Tokenize(jet_sql);
  RemoveOwnerAccessOption(tokens);
  if (IsDataDefinition(tokens)) {
    TranslateDataDefinition(tokens);
    return Render(tokens);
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
  return Render(tokens);
}

}  // namespace platform::db
