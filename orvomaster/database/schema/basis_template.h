#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::db::dao {
class Database;
}

// The shipped basis database: the tables that the schema update extends but never creates
// (IER, MODEM, zaehler, ta, tagrp, vk and the others), with the columns that a basis database
// of the oldest supported layout holds. A new Mandant starts from these tables; the schema
// update then adds everything of later layouts. No rows are shipped.
namespace orvo {

// How a template column takes part in its table's primary key.
enum class TemplateKey {
  kNone,
  kKey,         // the table's primary key; the program assigns the values
  kCounterKey,  // the table's primary key, a Long that the database numbers (autoincrement)
};

// One column of a shipped table.
struct TemplateColumn {
  const char* name;
  int type;      // DAO type code (platform::db::dbLong, dbText, ...)
  int32_t size;  // characters of a Text column; 0 for every other type
  TemplateKey key = TemplateKey::kNone;
};

// One shipped table: its name as the program writes it most often, and its columns in order.
struct TemplateTable {
  const char* name;
  std::span<const TemplateColumn> columns;
};

// Every table of the shipped basis database, in the order they are created.
std::span<const TemplateTable> BasisTemplateTables();

// The Jet statements that create one table: "CREATE TABLE [name] ([col] TYPE, ...)", and for
// a key that the program assigns, a unique index WITH PRIMARY on it. (The embedded engine
// would number a plain Long primary key by itself; the index keeps it a Long the program fills.)
std::vector<std::string> CreateTableStatements(const TemplateTable& table);

// Creates every shipped table in `database`. Raises VbError 3010 and creates nothing when a
// table of one of the names exists already.
void CreateBasisTemplate(platform::db::dao::Database& database);

}  // namespace orvo
