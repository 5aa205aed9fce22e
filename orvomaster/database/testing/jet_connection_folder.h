#pragma once

#include <string>

#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/ado_enums.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/codepage.h"

// For tests: a start folder of Mandant 005 whose database folder holds empty SQLite files,
// each opened as an ADO connection with the Jet provider, as the system opens engine type 1.
namespace orvo {

class JetConnectionFolder : public MandantStartFolder {
 public:
  JetConnectionFolder() : MandantStartFolder("005") {}

  // A new empty database file DB005/<name> and an open connection on it.
  platform::db::Connection Open(const std::string& name) const {
    std::string file = *this / ("DB005/" + name);
    platform::db::OpenSqliteSession(file, /*create=*/true);
    platform::db::Connection connection;
    connection.SetProvider(platform::db::kJetProvider);
    connection.SetProperty("Data Source", platform::vb::Variant(file));
    connection.SetMode(platform::db::adModeReadWrite);
    connection.Open();
    return connection;
  }

  // The daily log of the day as UTF-8 text.
  std::string LogText() const { return platform::text::Cp1252ToUtf8(Log()); }
};

}  // namespace orvo
