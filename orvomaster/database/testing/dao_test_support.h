#pragma once

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/dao_engine.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/codepage.h"

// For tests: a start folder of Mandant 005 whose database folder holds an empty basis
// database (a SQLite file), opened into daoBasis with BasisOffen -1. Everything open in the
// DAO engine is closed again and the database globals are reset when the object goes.
namespace orvo {

class DaoBasisFolder : public MandantStartFolder {
 public:
  explicit DaoBasisFolder(bool open = true) : MandantStartFolder("005") {
    ResetDatabaseState();
    platform::db::OpenSqliteSession(BasisFile(), /*create=*/true);
    if (open) {
      daoBasis = platform::db::dao::DBEngine().OpenDatabase(BasisFile());
      BasisOffen = -1;
    }
  }
  ~DaoBasisFolder() {
    ResetDatabaseState();
    platform::db::dao::DBEngine().Workspaces(0).Close();
  }

  // The basis file as this machine names it.
  std::string BasisFile() const { return *this / "DB005/basis.mdb"; }

  // The daily log of the day as UTF-8 text.
  std::string LogText() const { return platform::text::Cp1252ToUtf8(Log()); }

  // Runs Jet SQL statements on daoBasis, one after another.
  void Execute(std::initializer_list<std::string> statements) const {
    for (const std::string& sql : statements) daoBasis.Execute(sql);
  }
};

}  // namespace orvo
