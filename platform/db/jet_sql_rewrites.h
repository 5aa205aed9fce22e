#pragma once

#include <cstddef>
#include <string>

#include "platform/db/jet_sql_tokens.h"

// The rewrites that turn Jet SQL into SQLite SQL, one function per construct. Each works on
// the token list in place and leaves tokens it does not recognise alone. TranslateJetSql
// (jet_sql.cpp) runs them in order; this header is internal to the translator.
namespace platform::db::jet {

// ---- expressions (jet_sql_expressions.cpp) ----

// Jet's date literal #...# and its text operator & have no twin here and would be read as
// a division and a bitwise And: they fail the statement (EngineError of class kStatement).
void RejectUntranslatableOperators(const Tokens& tokens);

// DAO's LIKE wildcards "*", "?" and "#" in a literal pattern become "%", "_" and "[0-9]";
// a "%" or "_" meant literally is bracketed.
void ConvertDaoLikePatterns(Tokens& tokens);
// True and False are -1 and 0, as Jet stores them.
void ReplaceBooleanWords(Tokens& tokens);
// The one-argument IsNull(x) becomes ((x) IS NULL).
void RewriteIsNull(Tokens& tokens);
// Int, Format and DateAdd call the user functions of jet_functions.h.
void RenameJetFunctions(Tokens& tokens);
// Jet's "/" always divides as floating point; SQLite's divides integers as integers.
void MakeDivisionFloating(Tokens& tokens);
// "a \ b" and "a Mod b" become jet_intdiv(a, b) and jet_mod(a, b), operands taken with
// Jet's operator precedence.
void RewriteIntegerDivisionAndMod(Tokens& tokens);

// ---- operands (jet_sql_operands.cpp) ----

// Jet's binding strength of a binary operator token (higher binds tighter), or 0 for a
// token that is not one ("+" and "-" count as additions here; see IsSignAt).
int BinaryPrecedence(const Token& token);
// Whether the "+" or "-" at `index` is a sign rather than an addition.
bool IsSignAt(const Tokens& tokens, std::size_t index);
// Whether a word is an SQL keyword (never a column or a function name).
bool IsKeyword(const Token& token);
// The first token of the left operand of the binary operator at `op` with precedence
// `precedence`, or kNoToken when there is none.
std::size_t LeftOperandStart(const Tokens& tokens, std::size_t op, int precedence);
// One past the last token of the right operand, or kNoToken.
std::size_t RightOperandEnd(const Tokens& tokens, std::size_t op, int precedence);

// ---- statements (jet_sql_statements.cpp) ----

// Drops the trailing WITH OWNERACCESS OPTION.
void RemoveOwnerAccessOption(Tokens& tokens);
// Drops DISTINCTROW after SELECT, UPDATE and DELETE.
void RemoveDistinctRow(Tokens& tokens);
// SELECT TOP n ... becomes SELECT ... LIMIT n, in sub-queries too.
void RewriteTopToLimit(Tokens& tokens);
// DELETE * FROM t and DELETE t.* FROM t become DELETE FROM t.
void RewriteDeleteStar(Tokens& tokens);
// The index of INTO in SELECT ... INTO t FROM ..., or kNoToken for any other statement.
std::size_t SelectIntoAt(const Tokens& tokens);
// SELECT ... INTO t FROM ... becomes CREATE TABLE t AS SELECT ... FROM ...
void RewriteSelectInto(Tokens& tokens);
// INSERT INTO t (columns) VALUES ('text', ...): each text literal passes through
// jet_coerce, which converts it by the column's declared type as Jet did.
void CoerceInsertValues(Tokens& tokens);

// ---- joins (jet_sql_joins.cpp) ----

// FROM a, b, a INNER JOIN b ON c: Jet reads tables listed first and joined again as the
// same tables. The list becomes one chain of inner joins.
void MergeTablesFirstJoins(Tokens& tokens);
// UPDATE [a, b,] a INNER JOIN b ON c SET a.x = b.y WHERE w becomes
// UPDATE a SET x = b.y FROM b WHERE (c) AND (w); a single-table UPDATE loses the table
// qualifier of its SET columns. Text literals (and Format results) assigned pass through
// jet_coerce.
void RewriteUpdate(Tokens& tokens);

// ---- data definition (jet_sql_ddl.cpp) ----

// Whether the statement is CREATE, ALTER or DROP.
bool IsDataDefinition(const Tokens& tokens);
// Jet's column types, AUTOINCREMENT keys, CREATE INDEX ... WITH PRIMARY and index names
// (per table in Jet, per database in SQLite) in SQLite's terms.
void TranslateDataDefinition(Tokens& tokens);

// Replaces the tokens [begin, end) by jet_coerce(tokens, 'table', 'column').
void WrapInCoerce(Tokens& tokens, std::size_t begin, std::size_t end, const std::string& table,
                  const std::string& column);

}  // namespace platform::db::jet
