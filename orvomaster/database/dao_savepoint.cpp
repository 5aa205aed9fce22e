#include "orvomaster/database/dao_savepoint.h"

#include <exception>
#include <utility>

namespace orvo {

DaoSavepoint::DaoSavepoint(platform::db::dao::Database& database, std::string name)
    : database_(database), name_(std::move(name)) {
  database_.Execute("SAVEPOINT " + name_);
}

DaoSavepoint::~DaoSavepoint() {
  if (!open_) return;
  try {
    Rollback();
  } catch (const std::exception&) {
  }
}

void DaoSavepoint::Release() {
  open_ = false;
  database_.Execute("RELEASE " + name_);
}

void DaoSavepoint::Rollback() {
  open_ = false;
  // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then ends it.
  database_.Execute("ROLLBACK TO " + name_);
  database_.Execute("RELEASE " + name_);
}

void InSavepoint(platform::db::dao::Database& database, const std::string& name,
                 const std::function<void()>& work) {
  DaoSavepoint savepoint(database, name);
  try {
    work();
  } catch (...) {
    try {
      savepoint.Rollback();
    } catch (const std::exception&) {
      // The engine may have dropped the transaction itself; the first error is the one told.
    }
    throw;
  }
  savepoint.Release();
}

}  // namespace orvo
