/*
 * Implements DAO's Workspace and Engine over shared WorkspaceData, which lists the open
 * Database::Data in the order opened and records whether a transaction is pending. OpenDatabase
 * resolves the name to a path, opens a SQLite session inside a new ConnectionCore, links the
 * database back to its workspace by a weak pointer and, when a workspace transaction is pending,
 * begins one on the new session as well. BeginTrans, CommitTrans and Rollback walk that list, so a
 * transaction spans the databases open in the workspace. Database::Close removes its entry through
 * ForgetDatabase. The engine keeps one default workspace, made on first use and again after it is
 * closed.
 */
#include "platform/db/dao_engine.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/db/connection_string.h"
#include "platform/db/dao_internal.h"
#include "platform/db/db_errors.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/path_map.h"
#include "platform/vb/error.h"

namespace platform::db::dao {
namespace {

constexpr int32_t kTooManyTransactions = 3003;
constexpr int32_t kCommitWithoutBegin = 3034;
constexpr int32_t kUnrecognizedFormat = 3343;

// stat succeeding counts as existing, whatever kind of entry the path names.
bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

// A workspace already destroyed leaves nothing to remove; otherwise the entry is matched by the
// address of its Data.
void ForgetDatabase(Database::Data& database) {
  std::shared_ptr<WorkspaceData> workspace = database.workspace.lock();
  if (!workspace) return;
  std::erase_if(workspace->databases,
                [&](const std::shared_ptr<Database::Data>& d) { return d.get() == &database; });
}

Workspace::Workspace() = default;
Workspace::~Workspace() = default;

WorkspaceData& Workspace::Open_() const {
  if (!data_) vb::Raise(vb::kErrObjectVariableNotSet);
  if (data_->closed) vb::Raise(kDaoObjectInvalid);
  return *data_;
}

std::string Workspace::Name() const { return Open_().name; }

Database Workspace::OpenDatabase(std::string_view name, bool /*exclusive*/, bool /*read_only*/,
                                 std::string_view /*connect*/) {
  WorkspaceData& workspace = Open_();
  std::string path = fs::ResolvePath(name);
  if (!FileExists(path)) {
    vb::Raise(kDaoFileNotFound, "Datei '" + std::string(name) + "' nicht gefunden.");
  }
  auto data = std::make_shared<Database::Data>();
  try {
    // Any engine error while opening the session is reported as 3343 with the engine's message.
    data->core = std::make_shared<ConnectionCore>(OpenSqliteSession(path));
  } catch (const EngineError& e) {
    vb::Raise(kUnrecognizedFormat, e.what());
  }
  data->name = std::string(name);
  data->workspace = data_;
  // A database opened inside a pending transaction joins it, so a later CommitTrans or Rollback
  // covers it too.
  if (workspace.in_transaction) {
    try {
      data->core->session().BeginTransaction();
    } catch (const EngineError& e) {
      RaiseDao(e);
    }
  }
  // Listed only after every step succeeded, so a failed open leaves the workspace's list
  // unchanged.
  workspace.databases.push_back(data);
  return Database(std::move(data));
}

std::vector<Database> Workspace::Databases() const {
  std::vector<Database> open;
  for (const auto& data : Open_().databases) open.push_back(Database(data));
  return open;
}

void Workspace::BeginTrans() {
  WorkspaceData& workspace = Open_();
  // Transactions do not nest: a second BeginTrans raises 3003.
  if (workspace.in_transaction) vb::Raise(kTooManyTransactions);
  try {
    for (const auto& database : workspace.databases) database->core->session().BeginTransaction();
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
  // The flag is set only after every session began its transaction.
  workspace.in_transaction = true;
}

void Workspace::CommitTrans() {
  WorkspaceData& workspace = Open_();
  if (!workspace.in_transaction) vb::Raise(kCommitWithoutBegin);
  // The flag is cleared before committing, so the workspace leaves its transaction even when a
  // commit raises.
  workspace.in_transaction = false;
  try {
    for (const auto& database : workspace.databases) {
      // Sessions not in a transaction are skipped.
      if (database->core->session().InTransaction()) database->core->session().Commit();
    }
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
}

void Workspace::Rollback() {
  WorkspaceData& workspace = Open_();
  if (!workspace.in_transaction) vb::Raise(kCommitWithoutBegin);
  workspace.in_transaction = false;
  try {
    for (const auto& database : workspace.databases) {
      if (database->core->session().InTransaction()) database->core->session().Rollback();
      // Every core rereads its tables, since rolled-back statements may have changed the schema.
      database->core->ForgetTables();
    }
  } catch (const EngineError& e) {
    RaiseDao(e);
  }
}

void Workspace::Close() {
  WorkspaceData& workspace = Open_();
  // The list is copied because each Database::Close erases its own entry from workspace.databases
  // through ForgetDatabase.
  std::vector<std::shared_ptr<Database::Data>> open = workspace.databases;
  for (const auto& database : open) Database(database).Close();
  workspace.in_transaction = false;
  workspace.closed = true;
}

Workspace Engine::Workspaces(int index) {
  if (index != 0) vb::Raise(kDaoItemNotFound);
  // After Close a fresh workspace replaces the old data; handles still holding the old data raise
  // kDaoObjectInvalid.
  if (!default_ || default_->closed) {
    default_ = std::make_shared<WorkspaceData>();
    default_->name = "#Default Workspace#";
  }
  return Workspace(default_);
}

std::vector<Workspace> Engine::Workspaces() { return {Workspaces(0)}; }

Database Engine::OpenDatabase(std::string_view name, bool exclusive, bool read_only,
                              std::string_view connect) {
  return Workspaces(0).OpenDatabase(name, exclusive, read_only, connect);
}

void Engine::CompactDatabase(std::string_view source, std::string_view target,
                             std::string_view /*locale*/, int /*options*/,
                             std::string_view /*password*/) {
  // JetFileOf takes a file name or a Jet connection text, so both forms end up as a resolved path.
  std::string from = fs::ResolvePath(JetFileOf(source));
  std::string to = fs::ResolvePath(JetFileOf(target));
  // Both checks run before anything is written, so the source is untouched and an existing target
  // is never overwritten.
  if (!FileExists(from)) vb::Raise(kDaoFileNotFound, "Datei '" + from + "' nicht gefunden.");
  if (FileExists(to)) vb::Raise(kDaoFileExists, "Die Datenbank '" + to + "' existiert bereits.");
  try {
    CompactSqliteDatabase(from, to);
  } catch (const EngineError& e) {
    vb::Raise(kDaoGeneric, e.what());
  }
}

void Engine::RepairDatabase(std::string_view name) {
  std::string path = fs::ResolvePath(JetFileOf(name));
  if (!FileExists(path)) vb::Raise(kDaoFileNotFound, "Datei '" + path + "' nicht gefunden.");
  try {
    RepairSqliteDatabase(path);
  } catch (const EngineError& e) {
    vb::Raise(kDaoGeneric, e.what());
  }
}

Engine& DBEngine() {
  // A function-local static, made on the first call and shared by every caller.
  static Engine engine;
  return engine;
}

}  // namespace platform::db::dao
