/*
 * Builds two table listings from a session's Tables(). TablesRowset packs them into a cursor
 * loaded with in-memory rows of five text columns. CatalogTables returns name and type pairs for
 * an open connection.
 */
#include "platform/db/schema.h"

#include "platform/db/backend.h"
#include "platform/db/connection.h"
#include "platform/db/connection_core.h"
#include "platform/db/cursor.h"
#include "platform/db/db_errors.h"
#include "platform/vb/error.h"

namespace platform::db {
namespace {

ColumnInfo TextColumn(const char* name) {
  ColumnInfo column;
  column.name = name;
  column.type = adVarWChar;
  column.size = 128;
  return column;
}

}  // namespace

std::unique_ptr<Cursor> TablesRowset(Session& session) {
  std::vector<ColumnInfo> columns = {TextColumn("TABLE_CATALOG"), TextColumn("TABLE_SCHEMA"),
                                     TextColumn("TABLE_NAME"), TextColumn("TABLE_TYPE"),
                                     TextColumn("DESCRIPTION")};
  std::string catalog = session.DatabaseName();
  std::vector<std::vector<vb::Variant>> rows;
  for (const TableEntry& table : session.Tables()) {
    // An empty database name, as the SQLite session returns, becomes Null in TABLE_CATALOG;
    // TABLE_SCHEMA and DESCRIPTION are always Null.
    rows.push_back({catalog.empty() ? vb::Variant::Null() : vb::Variant(catalog),
                    vb::Variant::Null(), vb::Variant(table.name), vb::Variant(table.type),
                    vb::Variant::Null()});
  }
  auto cursor = std::make_unique<Cursor>(nullptr, CursorOptions{});
  cursor->LoadRows(std::move(columns), std::move(rows));
  return cursor;
}

std::vector<CatalogTable> CatalogTables(const Connection& connection) {
  std::shared_ptr<ConnectionCore> core = connection.core();
  // A connection without a core is closed and raises kAdoObjectClosed.
  if (!core) vb::Raise(kAdoObjectClosed);
  std::vector<CatalogTable> tables;
  try {
    for (const TableEntry& table : core->session().Tables()) {
      tables.push_back({table.name, table.type});
    }
  } catch (const EngineError& e) {
    // Engine errors from listing the tables are re-raised through RaiseAdo.
    RaiseAdo(e, core->jet());
  }
  return tables;
}

}  // namespace platform::db
