#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/dao_engine.h"
#include "platform/db/data_types.h"
#include "platform/db/sqlite_backend.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

// For tests of the seeders: a fresh basis database in a Mandant start folder, opened into
// daoBasis, with the tables made the way the schema update makes them (a first column, then
// the others appended) and the rows read back as text.
namespace orvo {

class SeedTestDatabase {
 public:
  // One column of a table to create: name, DAO type code, text size (0: the default).
  struct Column {
    std::string name;
    int type;
    int32_t size = 0;
  };

  explicit SeedTestDatabase(platform::vb::VbDate now = MandantStartFolder::DefaultNow())
      : folder_("005", now) {
    std::string path = folder_ / "basis.mdb";
    platform::db::OpenSqliteSession(path, /*create=*/true);
    daoBasis = platform::db::dao::DBEngine().OpenDatabase(path);
  }
  ~SeedTestDatabase() {
    ResetDatabaseState();
    platform::db::dao::DBEngine().Workspaces(0).Close();
  }

  // Creates `table` with an autoincrement Long `key` (or a plain Long when `counter` is
  // false) and then the other columns.
  void CreateTable(const std::string& table, const std::string& key,
                   std::initializer_list<Column> columns, bool counter = true) {
    using namespace platform::db::dao;
    TableDef definition = daoBasis.CreateTableDef(table);
    Field first = definition.CreateField(key, platform::db::dbLong);
    if (counter) first.SetAttributes(platform::db::dbAutoIncrField);
    definition.Fields().Append(first);
    daoBasis.TableDefs().Append(definition);
    AddColumns(table, columns);
  }

  // Appends columns to an existing table, as the schema update's column steps do.
  void AddColumns(const std::string& table, std::initializer_list<Column> columns) {
    platform::db::dao::TableDef definition = daoBasis.TableDefs().Item(table);
    for (const Column& column : columns) {
      definition.Fields().Append(definition.CreateField(column.name, column.type, column.size));
    }
  }

  // The rows of a query, each row's values as text joined by "|", Null as "<Null>".
  std::vector<std::string> Rows(const std::string& sql) {
    platform::db::dao::Recordset rs =
        daoBasis.OpenRecordset(sql, platform::db::dao::dbOpenSnapshot);
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string row;
      for (int i = 0; i < rs.FieldCount(); ++i) {
        platform::vb::Variant value = rs.Fields(i).Value();
        if (i > 0) row += "|";
        row += value.IsNull() ? "<Null>" : platform::vb::CStr(value);
      }
      rows.push_back(row);
    }
    rs.Close();
    return rows;
  }

  // The number of rows of a table.
  int Count(const std::string& table) {
    return static_cast<int>(Rows("SELECT * FROM " + table).size());
  }

  const MandantStartFolder& folder() const { return folder_; }

 private:
  MandantStartFolder folder_;
};

}  // namespace orvo
