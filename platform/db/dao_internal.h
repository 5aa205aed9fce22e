#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection_core.h"
#include "platform/db/cursor.h"
#include "platform/db/dao_database.h"
#include "platform/db/dao_recordset.h"

// The shared state behind the DAO handles, for the DAO sources only.
namespace platform::db::dao {

struct WorkspaceData;

struct Recordset::Data {
  std::shared_ptr<Cursor> cursor;
  std::string name;
  bool no_match = false;
};

struct Database::Data {
  std::shared_ptr<ConnectionCore> core;  // null once closed
  std::string name;
  int32_t records_affected = 0;
  std::vector<std::weak_ptr<Recordset::Data>> recordsets;
  std::weak_ptr<WorkspaceData> workspace;
};

struct WorkspaceData {
  std::string name;
  std::vector<std::shared_ptr<Database::Data>> databases;  // open, in the order opened
  bool in_transaction = false;
  bool closed = false;
};

// Takes a closed database out of its workspace's list.
void ForgetDatabase(Database::Data& database);

}  // namespace platform::db::dao
