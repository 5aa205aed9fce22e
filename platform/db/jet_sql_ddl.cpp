/*
 * Rewrites Jet data definition into SQLite's form. TranslateDataDefinition looks at the first
 * words and dispatches to CREATE TABLE, ALTER TABLE ADD, CREATE INDEX or DROP INDEX, each of which
 * replaces the token list in place. The column rewrites share ReadColumnDefinition, which finds a
 * column's name, its kTypeMappings entry and its size, and AppendColumn, which emits the SQLite
 * type, size, collation and counter key. CREATE TABLE scans its items twice to decide whether the
 * counter column becomes the table's key before it emits anything. A statement whose shape does
 * not match is left as it was.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/jet_sql_rewrites.h"

// Jet's data definition in SQLite's terms. Column types keep a name that tells the Jet type
// (see the table in jet_sql.h) and has the SQLite affinity that stores its values right;
// text columns compare without regard to case through the NOCASE collation of
// jet_functions.h.
namespace platform::db::jet {
namespace {

enum class TypeClass {
  kPlain,    // the SQLite name alone; a size is dropped
  kText,     // TEXT(n), n = 255 when no size is given; compared without case
  kMemo,     // long text; compared without case
  kBinary,   // BINARY(n), n = 255 when no size is given
  kCounter,  // the autoincrement key
};

// Maps one Jet type spelling to the declared name written for SQLite, and to how that name is
// emitted.
struct TypeMapping {
  std::string_view jet;
  std::string_view sqlite;
  TypeClass type_class;
};

// The search is a linear scan in which the first match wins. The SQLite names on the right are the
// ones KindOfDeclaredType in jet_functions.cpp sorts into kinds for jet_coerce.
constexpr TypeMapping kTypeMappings[] = {
    {"BIT", "BIT", TypeClass::kPlain},
    {"BOOLEAN", "BIT", TypeClass::kPlain},
    {"LOGICAL", "BIT", TypeClass::kPlain},
    {"LOGICAL1", "BIT", TypeClass::kPlain},
    {"YESNO", "BIT", TypeClass::kPlain},
    {"BYTE", "TINYINT", TypeClass::kPlain},
    {"INTEGER1", "TINYINT", TypeClass::kPlain},
    {"TINYINT", "TINYINT", TypeClass::kPlain},
    {"SHORT", "SMALLINT", TypeClass::kPlain},
    {"SMALLINT", "SMALLINT", TypeClass::kPlain},
    {"INTEGER2", "SMALLINT", TypeClass::kPlain},
    {"LONG", "INTEGER", TypeClass::kPlain},
    {"INT", "INTEGER", TypeClass::kPlain},
    {"INTEGER", "INTEGER", TypeClass::kPlain},
    {"INTEGER4", "INTEGER", TypeClass::kPlain},
    {"COUNTER", "INTEGER", TypeClass::kCounter},
    {"AUTOINCREMENT", "INTEGER", TypeClass::kCounter},
    {"IDENTITY", "INTEGER", TypeClass::kCounter},
    {"CURRENCY", "CURRENCY", TypeClass::kPlain},
    {"MONEY", "CURRENCY", TypeClass::kPlain},
    {"SINGLE", "REAL", TypeClass::kPlain},
    {"REAL", "REAL", TypeClass::kPlain},
    {"FLOAT4", "REAL", TypeClass::kPlain},
    {"IEEESINGLE", "REAL", TypeClass::kPlain},
    {"DOUBLE", "DOUBLE", TypeClass::kPlain},
    {"FLOAT", "DOUBLE", TypeClass::kPlain},
    {"FLOAT8", "DOUBLE", TypeClass::kPlain},
    {"IEEEDOUBLE", "DOUBLE", TypeClass::kPlain},
    {"NUMBER", "DOUBLE", TypeClass::kPlain},
    {"NUMERIC", "DOUBLE", TypeClass::kPlain},
    {"DECIMAL", "DOUBLE", TypeClass::kPlain},
    {"DATE", "DATETIME", TypeClass::kPlain},
    {"DATETIME", "DATETIME", TypeClass::kPlain},
    {"TIME", "DATETIME", TypeClass::kPlain},
    {"TIMESTAMP", "DATETIME", TypeClass::kPlain},
    {"TEXT", "TEXT", TypeClass::kText},
    {"CHAR", "TEXT", TypeClass::kText},
    {"VARCHAR", "TEXT", TypeClass::kText},
    {"CHARACTER", "TEXT", TypeClass::kText},
    {"NCHAR", "TEXT", TypeClass::kText},
    {"NVARCHAR", "TEXT", TypeClass::kText},
    {"ALPHANUMERIC", "TEXT", TypeClass::kText},
    {"STRING", "TEXT", TypeClass::kText},
    {"MEMO", "LONGTEXT", TypeClass::kMemo},
    {"LONGTEXT", "LONGTEXT", TypeClass::kMemo},
    {"LONGCHAR", "LONGTEXT", TypeClass::kMemo},
    {"NOTE", "LONGTEXT", TypeClass::kMemo},
    {"NTEXT", "LONGTEXT", TypeClass::kMemo},
    {"LONGBINARY", "LONGBINARY", TypeClass::kPlain},
    {"GENERAL", "LONGBINARY", TypeClass::kPlain},
    {"OLEOBJECT", "LONGBINARY", TypeClass::kPlain},
    {"IMAGE", "LONGBINARY", TypeClass::kPlain},
    {"BINARY", "BINARY", TypeClass::kBinary},
    {"VARBINARY", "BINARY", TypeClass::kBinary},
};

// Null for an unknown type word; ReadColumnDefinition then fails and the item is copied unchanged.
const TypeMapping* FindTypeMapping(const Token& token) {
  for (const TypeMapping& mapping : kTypeMappings) {
    if (IsWord(token, mapping.jet)) return &mapping;
  }
  return nullptr;
}

// The index of the first matching word in the range, or kNoToken.
std::size_t FindWord(const Tokens& tokens, TokenRange range, std::string_view upper_word) {
  for (std::size_t i = range.first; i < range.second; ++i) {
    if (IsWord(tokens[i], upper_word)) return i;
  }
  return kNoToken;
}

// Whether [begin, end) holds PRIMARY KEY.
bool HasPrimaryKey(const Tokens& tokens, TokenRange range) {
  std::size_t primary = FindWord(tokens, range, "PRIMARY");
  // KEY must follow the first PRIMARY directly.
  return primary != kNoToken && primary + 1 < range.second && IsWord(tokens[primary + 1], "KEY");
}

// Items that begin with one of these words are table-level constraints, not columns; an empty item
// is neither.
bool IsTableConstraint(const Tokens& tokens, TokenRange item) {
  if (item.first >= item.second) return false;
  const Token& first = tokens[item.first];
  return IsWord(first, "CONSTRAINT") || IsWord(first, "PRIMARY") || IsWord(first, "UNIQUE") ||
         IsWord(first, "FOREIGN") || IsWord(first, "CHECK");
}

// The keys of the columns a PRIMARY KEY (...) constraint names.
std::vector<std::string> PrimaryKeyColumns(const Tokens& tokens, TokenRange item) {
  std::vector<std::string> columns;
  std::size_t key = FindWord(tokens, item, "KEY");
  // A KEY with no parenthesized list after it names no columns.
  if (key == kNoToken || key + 1 >= item.second || !IsPunct(tokens[key + 1], "(")) {
    return columns;
  }
  std::size_t close = MatchingClose(tokens, key + 1);
  if (close == kNoToken) return columns;
  for (auto [begin, end] : ListItems(tokens, key + 2, close)) {
    // Only single-token entries count as column names.
    if (end == begin + 1) columns.push_back(NameKey(tokens[begin]));
  }
  return columns;
}

// A column definition: name, Jet type (with its size) and the constraints after it.
struct ColumnDefinition {
  // Exactly one token.
  TokenRange name;
  // Points into kTypeMappings, which lives for the whole program.
  const TypeMapping* type = nullptr;
  std::string size;  // the first number of the type's "(...)", or ""
  // The tokens after the type and its size, such as NOT NULL.
  TokenRange rest;
};

// Example: 'name TEXT(20) NOT NULL' gives the name token, type TEXT, size '20' and rest 'NOT
// NULL'. It fails when the item is shorter than two tokens, does not start with a name, or names
// an unknown type.
bool ReadColumnDefinition(const Tokens& tokens, TokenRange item, ColumnDefinition& column) {
  if (item.second < item.first + 2 || !IsNameLike(tokens[item.first])) return false;
  column.name = {item.first, item.first + 1};
  std::size_t pos = item.first + 1;
  column.type = FindTypeMapping(tokens[pos]);
  if (column.type == nullptr) return false;
  ++pos;
  if (pos < item.second && IsPunct(tokens[pos], "(")) {
    std::size_t close = MatchingClose(tokens, pos);
    // A size list must close inside the item, or the item is not read.
    if (close == kNoToken || close >= item.second) return false;
    // Only a leading number is kept; in 'DECIMAL(10, 2)' the size '10' is read, and for a kPlain
    // type AppendColumn drops it.
    if (pos + 1 < close && tokens[pos + 1].kind == TokenKind::kNumber) {
      column.size = tokens[pos + 1].text;
    }
    pos = close + 1;
  }
  column.rest = {pos, item.second};
  return true;
}

// Drops "[CONSTRAINT name] PRIMARY KEY" from a column's constraints.
void AppendWithoutPrimaryKey(Tokens& out, const Tokens& tokens, TokenRange rest) {
  for (std::size_t i = rest.first; i < rest.second; ++i) {
    if (IsWord(tokens[i], "CONSTRAINT") && i + 3 < rest.second &&
        IsWord(tokens[i + 2], "PRIMARY")) {
      // Together with the loop's step this skips four tokens: CONSTRAINT, its name, PRIMARY and
      // KEY.
      i += 3;
      continue;
    }
    if (IsWord(tokens[i], "PRIMARY") && i + 1 < rest.second && IsWord(tokens[i + 1], "KEY")) {
      ++i;
      continue;
    }
    out.push_back(tokens[i]);
  }
}

// The column in SQLite's terms. `counter_is_key`: an autoincrement column becomes the
// table's INTEGER PRIMARY KEY AUTOINCREMENT; otherwise a plain INTEGER.
void AppendColumn(Tokens& out, const Tokens& tokens, const ColumnDefinition& column,
                  bool counter_is_key) {
  std::size_t first = out.size();
  AppendTokens(out, tokens, column.name);
  // The column's first token gets a leading blank to follow ', ' in the output;
  // TranslateCreateTable removes the blank for the first item.
  out[first].space_before = true;
  const TypeMapping& type = *column.type;
  out.push_back(Word(std::string(type.sqlite)));
  switch (type.type_class) {
    case TypeClass::kText:
    case TypeClass::kBinary:
      out.push_back(Punct("("));
      // Example: TEXT with no size becomes TEXT(255).
      out.push_back(Number(column.size.empty() ? "255" : column.size, false));
      out.push_back(Punct(")"));
      break;
    case TypeClass::kCounter:
      if (counter_is_key) {
        for (const char* word : {"PRIMARY", "KEY", "AUTOINCREMENT"}) out.push_back(Word(word));
        // The column's own PRIMARY KEY is dropped so the key is not stated twice. The early return
        // skips COLLATE, which does not apply to an integer.
        AppendWithoutPrimaryKey(out, tokens, column.rest);
        return;
      }
      break;
    case TypeClass::kPlain:
    case TypeClass::kMemo:
      break;
  }
  // Text and memo columns compare through the Jet NOCASE collation; the column's constraints
  // follow the collation.
  if (type.type_class == TypeClass::kText || type.type_class == TypeClass::kMemo) {
    out.push_back(Word("COLLATE"));
    out.push_back(Word("NOCASE"));
  }
  AppendTokens(out, tokens, column.rest);
}

void TranslateCreateTable(Tokens& tokens) {
  // CREATE TABLE name ( items )
  if (tokens.size() < 5 || !IsPunct(tokens[3], "(")) return;
  std::size_t close = MatchingClose(tokens, 3);
  if (close == kNoToken) return;
  std::vector<TokenRange> items = ListItems(tokens, 4, close);

  // Indexed like items; only entries marked in is_column are filled.
  std::vector<ColumnDefinition> columns(items.size());
  std::vector<bool> is_column(items.size(), false);
  std::string counter;                      // key of the autoincrement column
  bool other_key = false;                   // a primary key on another column
  std::size_t counter_key_item = kNoToken;  // the constraint that names the counter alone
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (IsTableConstraint(tokens, items[i])) continue;
    if (!ReadColumnDefinition(tokens, items[i], columns[i])) continue;
    is_column[i] = true;
    bool counter_column = columns[i].type->type_class == TypeClass::kCounter;
    // Only the first counter column becomes the candidate key.
    if (counter_column && counter.empty()) counter = NameKey(tokens[items[i].first]);
    // A key on any other column means the counter cannot be the table's key.
    if (!counter_column && HasPrimaryKey(tokens, columns[i].rest)) other_key = true;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Second pass over table constraints that contain PRIMARY KEY. One that names the counter
    // alone is marked for dropping; any other counts as another key.
    if (!IsTableConstraint(tokens, items[i]) || !HasPrimaryKey(tokens, items[i])) continue;
    std::vector<std::string> key = PrimaryKeyColumns(tokens, items[i]);
    if (!counter.empty() && key.size() == 1 && key[0] == counter) {
      counter_key_item = i;
    } else {
      other_key = true;
    }
  }
  // Example: 'id COUNTER, name TEXT, CONSTRAINT pk PRIMARY KEY (id)' becomes 'id INTEGER PRIMARY
  // KEY AUTOINCREMENT, name TEXT(255) COLLATE NOCASE'. With PRIMARY KEY (id, name) the counter
  // stays a plain INTEGER and the constraint is kept.
  bool counter_is_key = !counter.empty() && !other_key;

  // Keeps CREATE TABLE name and '('.
  Tokens out(tokens.begin(), tokens.begin() + 4);
  bool first = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The flag at 'first' places commas only between emitted items, so dropping an item leaves no
    // stray comma.
    if (counter_is_key && i == counter_key_item) continue;
    if (!first) out.push_back(Punct(","));
    first = false;
    if (is_column[i]) {
      AppendColumn(out, tokens, columns[i], counter_is_key);
    } else {
      // Table constraints and items that do not read as columns are copied unchanged.
      AppendTokens(out, tokens, items[i]);
    }
  }
  if (out.size() > 4) out[4].space_before = false;
  // Copies ')' and everything after it.
  AppendTokens(out, tokens, {close, tokens.size()});
  tokens = std::move(out);
}

void TranslateAlterTable(Tokens& tokens) {
  // ALTER TABLE name ADD [COLUMN] definition
  if (tokens.size() < 5 || !IsWord(tokens[3], "ADD")) return;
  std::size_t pos = IsWord(tokens[4], "COLUMN") ? 5 : 4;
  ColumnDefinition column;
  std::size_t end = ScopeEnd(tokens, pos);
  // ADD CONSTRAINT and definitions with unknown types are left unchanged.
  if (IsTableConstraint(tokens, {pos, end}) || !ReadColumnDefinition(tokens, {pos, end}, column)) {
    return;
  }
  Tokens out(tokens.begin(), tokens.begin() + 4);
  // COLUMN is written whether or not the source had it.
  out.push_back(Word("COLUMN"));
  AppendColumn(out, tokens, column, false);  // SQLite adds no key columns to a table
  AppendTokens(out, tokens, {end, tokens.size()});
  tokens = std::move(out);
}

// Jet names an index within its table, SQLite within the database: the name becomes
// "<table>_<index>".
Token IndexName(const Token& table, const Token& index) {
  // Example: index ix on table [Order] is named [Order_ix].
  return Token{TokenKind::kName, "[" + NameText(table) + "_" + NameText(index) + "]", true};
}

void TranslateCreateIndex(Tokens& tokens) {
  // CREATE [UNIQUE] INDEX name ON table (columns) [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
  std::size_t index_at = IsWord(tokens[1], "UNIQUE") ? 2 : 1;
  // The layout from index_at on is name, ON, table, then '(' at index_at + 4.
  if (tokens.size() < index_at + 5 || !IsWord(tokens[index_at + 2], "ON")) return;
  std::size_t open = index_at + 4;
  if (!IsPunct(tokens[open], "(")) return;
  std::size_t close = MatchingClose(tokens, open);
  if (close == kNoToken) return;
  std::size_t with = FindWord(tokens, {close + 1, tokens.size()}, "WITH");
  // WITH PRIMARY makes the index UNIQUE; the other WITH options are simply dropped.
  bool primary = with != kNoToken && FindWord(tokens, {with, tokens.size()}, "PRIMARY") != kNoToken;

  Tokens out{tokens[0]};
  if (index_at == 2 || primary) out.push_back(Word("UNIQUE"));
  out.push_back(Word("INDEX"));
  out.push_back(IndexName(tokens[index_at + 3], tokens[index_at + 1]));
  // Copies from ON through the closing ')'.
  AppendTokens(out, tokens, {index_at + 2, close + 1});
  if (with == kNoToken) {
    AppendTokens(out, tokens, {close + 1, tokens.size()});
  } else {
    // Removes the WITH clause up to where ScopeEnd finds its end, then keeps the rest.
    std::size_t end = ScopeEnd(tokens, with);
    AppendTokens(out, tokens, {end, tokens.size()});
  }
  tokens = std::move(out);
}

void TranslateDropIndex(Tokens& tokens) {
  // DROP INDEX name ON table
  if (tokens.size() < 5 || !IsWord(tokens[3], "ON")) return;
  // Uses the same naming as CREATE INDEX, so 'DROP INDEX ix ON t' finds [t_ix].
  Tokens out{tokens[0], tokens[1], IndexName(tokens[4], tokens[2])};
  AppendTokens(out, tokens, {5, tokens.size()});
  tokens = std::move(out);
}

}  // namespace

bool IsDataDefinition(const Tokens& tokens) {
  // Statements that match here skip all of Translate's expression rewrites.
  return !tokens.empty() &&
         (IsWord(tokens[0], "CREATE") || IsWord(tokens[0], "ALTER") || IsWord(tokens[0], "DROP"));
}

void TranslateDataDefinition(Tokens& tokens) {
  // Other CREATE, ALTER and DROP forms, and texts shorter than three tokens, are left unchanged.
  if (tokens.size() < 3) return;
  bool create = IsWord(tokens[0], "CREATE");
  if (create && IsWord(tokens[1], "TABLE")) {
    TranslateCreateTable(tokens);
  } else if (create && (IsWord(tokens[1], "INDEX") ||
                        (IsWord(tokens[1], "UNIQUE") && IsWord(tokens[2], "INDEX")))) {
    TranslateCreateIndex(tokens);
  } else if (IsWord(tokens[0], "ALTER") && IsWord(tokens[1], "TABLE")) {
    TranslateAlterTable(tokens);
  } else if (IsWord(tokens[0], "DROP") && IsWord(tokens[1], "INDEX")) {
    TranslateDropIndex(tokens);
  }
}

}  // namespace platform::db::jet
