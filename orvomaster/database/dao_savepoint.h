#pragma once

#include <functional>
#include <string>

#include "platform/db/dao_database.h"

// A unit of changes on a DAO database that joins whatever transaction is open on it: inside an
// open transaction it is a savepoint that can be undone alone, outside one it is a transaction
// of its own. Procedures that the basis update calls use it in place of the workspace
// transaction, which does not nest, so that their changes commit together with the update's
// step around them.
namespace orvo {

class DaoSavepoint {
 public:
  // Opens the savepoint `name` on `database` (raises what the engine raises). The name is
  // this program's own constant, never outside input.
  DaoSavepoint(platform::db::dao::Database& database, std::string name);
  // An unfinished savepoint is rolled back quietly.
  ~DaoSavepoint();
  DaoSavepoint(const DaoSavepoint&) = delete;
  DaoSavepoint& operator=(const DaoSavepoint&) = delete;

  // Keeps the changes: they become part of the enclosing transaction, or are committed when
  // there is none. Raises when the engine has dropped the transaction meanwhile.
  void Release();
  // Undoes the changes since the savepoint was opened and ends it.
  void Rollback();

 private:
  platform::db::dao::Database& database_;
  std::string name_;
  bool open_ = true;
};

// Runs `work` inside a savepoint named `name`; an error undoes its changes and goes on to the
// caller.
void InSavepoint(platform::db::dao::Database& database, const std::string& name,
                 const std::function<void()>& work);

}  // namespace orvo
