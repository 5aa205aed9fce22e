#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dao_database.h"

namespace platform::db::dao {

struct WorkspaceData;

// DAO's Workspace: the session that opens databases and brackets their changes in one
// transaction. Transactions do not nest (3003). Like a VB object variable it is a reference.
class Workspace {
 public:
  Workspace();
  ~Workspace();

  std::string Name() const;
  // Opens a Jet database file (a stored path: "\" and the letter case of Windows work).
  // 3024 when it is missing (it is never created), 3343 when it is no database.
  Database OpenDatabase(std::string_view name, bool exclusive = false, bool read_only = false,
                        std::string_view connect = {});
  // The databases open in the workspace.
  std::vector<Database> Databases() const;

  // One transaction over every database open in the workspace.
  void BeginTrans();
  void CommitTrans();
  void Rollback();

  // Closes the databases (a pending transaction is rolled back).
  void Close();

 private:
  friend class Engine;
  explicit Workspace(std::shared_ptr<WorkspaceData> data) : data_(std::move(data)) {}
  WorkspaceData& Open_() const;
  std::shared_ptr<WorkspaceData> data_;
};

// DAO's DBEngine: the default workspace and the Jet file operations.
class Engine {
 public:
  // Workspaces(0) is the default workspace ("#Default Workspace#"), made anew after it was
  // closed; other indexes raise 3265.
  Workspace Workspaces(int index);
  std::vector<Workspace> Workspaces();
  // OpenDatabase of the default workspace.
  Database OpenDatabase(std::string_view name, bool exclusive = false, bool read_only = false,
                        std::string_view connect = {});

  // Compacts a database into a new file: source and target are file names or Jet
  // connection texts ("Provider=...;Data Source=..."). 3204 when the target exists, 3024
  // when the source is missing; the source stays as it was.
  void CompactDatabase(std::string_view source, std::string_view target,
                       std::string_view locale = {}, int options = 0,
                       std::string_view password = {});
  // Checks and repairs a database file in place (integrity check, REINDEX, compaction).
  void RepairDatabase(std::string_view name);

 private:
  std::shared_ptr<WorkspaceData> default_;
};

// The one DBEngine of the program.
Engine& DBEngine();

}  // namespace platform::db::dao
