/*
 * Holds the shared state of one open session. It keeps a per-dialect cache of prepared statements,
 * capped at 64 in total and evicting the one used longest ago, and per-table key and id facts read
 * once. It also keeps the list of open cursors. ForgetTables clears both caches after a schema
 * change. Close closes the cursors, clears the caches, rolls back an open transaction and drops
 * the session, in that order.
 */
#include "platform/db/connection_core.h"

#include <algorithm>

#include "platform/db/cursor.h"
#include "platform/fs/path_map.h"
#include "platform/vb/strings.h"

namespace platform::db {
namespace {
constexpr size_t kKeptStatements = 64;
}  // namespace

// session_ is declared before jet_, so it has already been moved in when jet_ reads it; a null
// session gives false.
ConnectionCore::ConnectionCore(std::unique_ptr<Session> session)
    : session_(std::move(session)), jet_(session_ && session_->Kind() == EngineKind::kJet) {}

ConnectionCore::~ConnectionCore() { Close(); }

Statement& ConnectionCore::Cached(const std::string& sql, SqlDialect dialect) {
  auto& statements = statements_[static_cast<int>(dialect)];
  auto found = statements.find(sql);
  if (found != statements.end()) {
    found->second.last_use = ++clock_;
    return *found->second.statement;
  }
  // Example: with 64 statements kept, a 65th new text scans all three maps and evicts the entry
  // with the lowest last_use, which may belong to another dialect.
  if (statement_count_ >= kKeptStatements) {
    // Drop the statement used longest ago, whatever its dialect.
    std::unordered_map<std::string, CachedStatement>* oldest_map = nullptr;
    std::unordered_map<std::string, CachedStatement>::iterator oldest;
    for (auto& map : statements_) {
      for (auto it = map.begin(); it != map.end(); ++it) {
        if (!oldest_map || it->second.last_use < oldest->second.last_use) {
          oldest_map = &map;
          oldest = it;
        }
      }
    }
    oldest_map->erase(oldest);
    --statement_count_;
  }
  CachedStatement entry{session_->Prepare(sql, dialect), ++clock_};
  ++statement_count_;
  return *statements.emplace(sql, std::move(entry)).first->second.statement;
}

const TableInfo& ConnectionCore::Table(const std::string& name) {
  // The key is upper-cased, so "Orders" and "ORDERS" share one entry.
  std::string key = vb::UCase(name);
  auto found = tables_.find(key);
  if (found != tables_.end()) return found->second;
  TableInfo info;
  info.key = session_->PrimaryKey(name);
  for (const ColumnInfo& column : session_->Columns(name)) {
    if (column.autoincrement) info.autoincrement_column = column.name;
    if (column.type == adSingle) info.single_columns.push_back(column.name);
  }
  info.id_column = session_->RowIdColumn();
  // The session's row id column is used when it names one; otherwise the last autoincrement column
  // found, or "".
  if (info.id_column.empty()) info.id_column = info.autoincrement_column;
  return tables_.emplace(key, std::move(info)).first->second;
}

void ConnectionCore::ForgetTables() {
  tables_.clear();
  for (auto& map : statements_) map.clear();
  statement_count_ = 0;
}

void ConnectionCore::Register(Cursor* cursor) { cursors_.push_back(cursor); }

void ConnectionCore::Unregister(Cursor* cursor) {
  cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), cursor), cursors_.end());
}

void ConnectionCore::Close() {
  // Closing a cursor unregisters it: work on a copy.
  std::vector<Cursor*> open = cursors_;
  for (Cursor* cursor : open) cursor->Close();
  cursors_.clear();
  ForgetTables();
  if (session_ && session_->InTransaction()) {
    try {
      session_->Rollback();
    } catch (...) {
      // Closing goes on; the engine drops the transaction with the session anyway.
    }
  }
  session_.reset();
}

}  // namespace platform::db
