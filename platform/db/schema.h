#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::db {

class Connection;
class Cursor;
class Session;

// The tables schema rowset of OpenSchema(adSchemaTables): one row per table and view with
// TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE", "VIEW", "SYSTEM TABLE",
// "LINK") and DESCRIPTION.
std::unique_ptr<Cursor> TablesRowset(Session& session);

// A table of an ADOX catalog: its name and kind ("TABLE", "VIEW", "SYSTEM TABLE", "LINK").
struct CatalogTable {
  std::string Name;
  std::string Type;
};

// The catalog's tables of an open connection in catalog order (by name), as ADOX's
// Catalog.Tables lists them. Raises 3704 when the connection is closed.
std::vector<CatalogTable> CatalogTables(const Connection& connection);

}  // namespace platform::db
