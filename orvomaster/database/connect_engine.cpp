/*
 * Builds and opens database connections for engine types 1 to 5, either from Jet properties,
 * provider properties or an ODBC connection text. ADO_ConnectDB is the general entry point: when
 * creation is allowed and the open fails, it hands over to CreateMySqlDatabase, which uses
 * ADO_ConnectMySQL twice. Failures are caught and reported through the return value and the shared
 * LetzterFehler, with password fields masked by ErrorText. ADO_CompressDB records in a step
 * counter how far it got before a failure.
 */
#include "orvomaster/database/connect_engine.h"

#include <exception>
#include <filesystem>

#include "orvomaster/database/connection_defaults.h"
#include "orvomaster/database/database_compaction.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/password_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "platform/db/connection_string.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/fs/path_map.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// A value of an ODBC connection text: as it is, or in braces when it would break the text. A
// value that starts with a quote mark is braced too: read back (the masking of the password,
// the parse of the text) the quote would open a value that runs past the next ";".
std::string OdbcValue(const std::string& value) {
  // Leading blanks and tabs are skipped, so the quote test looks at the first visible character.
  // For example, ' "x' counts as starting with a quote.
  const std::size_t first = value.find_first_not_of(" \t");
  const bool quote = first != std::string::npos && (value[first] == '"' || value[first] == '\'');
  // Values without a quote, ";", "{" or "}" pass unchanged. For example, "a;b" becomes "{a;b}" and
  // "x}y" becomes "{x}}y}".
  if (!quote && value.find_first_of(";{}") == std::string::npos) return value;
  std::string quoted = value;
  // The limit of size + 1 exceeds the number of "}" the value can hold, so every one of them is
  // doubled.
  ReplaceText(quoted, "}", "}}", static_cast<int32_t>(quoted.size()) + 1);
  return "{" + quoted + "}";
}

// The error text of an exception with the password field masked where it stands, should a
// driver repeat the connection text. The password's letters elsewhere stay: replacing them
// everywhere would show which letters it has.
std::string ErrorText(const std::exception& e) { return db::PasswordFieldsMasked(e.what()); }

// The number of a VB error, 0 for any other exception.
int32_t ErrorNumber(const std::exception& e) {
  // Only VbError carries a number; this is what ADO_ConnectDB compares against the two error codes
  // that allow creating the database.
  const auto* error = dynamic_cast<const vb::VbError*>(&e);
  return error ? error->Number() : 0;
}

// The Jet settings of engine 1 on `conn`: the file, its database password, read and write.
void SetJet(db::Connection& conn, const std::string& server, const std::string& passwort) {
  // The password goes into the Jet database-password property. The connection opens read and
  // write, with security info not persisted.
  conn.SetProvider(db::kJetProvider);
  conn.SetProperty("Data Source", server);
  conn.SetProperty("Jet OLEDB:Database Password", passwort);
  conn.SetProperty("Persist Security Info", false);
  conn.SetMode(db::adModeReadWrite);
}

// The server settings of engines 2 to 4 by properties.
void SetServerProperties(db::Connection& conn, const std::string& server, const std::string& user,
                         const std::string& passwort) {
  conn.SetProperty("Data Source", server);
  conn.SetProperty("User ID", user);
  conn.SetProperty("Password", passwort);
  conn.SetProperty("Persist Security Info", false);
}

// The provider of a server engine type; "" for another type.
const char* ServerProvider(int16_t typ) {
  // Type 1 gets "" here; the callers set its provider through SetJet and kJetProvider instead.
  switch (typ) {
    case 2:
      return "SQLNCLI.1";
    case 3:
      return "SQLOLEDB";
    case 4:
      return "OraOLEDB.Oracle.1";
    case 5:
      return "MSDASQL";
    default:
      return "";
  }
}

// The name of a database in MySQL's backticks, a backtick inside doubled.
std::string BacktickName(const std::string& name) {
  std::string quoted = name;
  // For example, the name a`b becomes `a``b`, so a backtick cannot end the identifier early.
  ReplaceText(quoted, "`", "``", static_cast<int32_t>(quoted.size()) + 1);
  return "`" + quoted + "`";
}

// The create path of ADO_ConnectDB: connects to the server without a database, creates
// `dbname` and reconnects on it.
int16_t CreateMySqlDatabase(db::Connection& conn, const std::string& user,
                            const std::string& passwort, const std::string& server,
                            const std::string& port, const std::string& dbname,
                            const std::string& treiber) {
  // Opens the connection with an empty database name, because the target database does not exist
  // yet. Any result other than -1 stops here with a fixed error text.
  if (ADO_ConnectMySQL(conn, user, passwort, server, port, "", treiber) != -1) {
    LetzterFehler = "Fehler Connect to Lumio";
    LogSchreiben("Fehler Connect to Lumio errorcoe = " + LetzterFehler);
    return 0;
  }
  try {
    conn.Execute("CREATE DATABASE IF NOT EXISTS " + BacktickName(dbname) +
                 " DEFAULT CHARACTER SET utf8 COLLATE utf8_general_ci;");
    // The connection is closed after CREATE so that the reconnect below is not answered with
    // "already connected".
    conn.Close();
  } catch (const std::exception& e) {
    LetzterFehler = ErrorText(e);
    return 0;
  }
  // The second connect names the new database. Only a successful reopen reports -1, with
  // "Neuanlage" as the marker the caller sees.
  if (ADO_ConnectMySQL(conn, user, passwort, server, port, dbname, treiber) != -1) return 0;
  LetzterFehler = "Neuanlage";
  return -1;
}

}  // namespace

std::string OdbcVerbindungsText(const std::string& treiber, const std::string& dbname,
                                const std::string& server, const std::string& port,
                                const std::string& user, const std::string& passwort) {
  std::string driver = treiber;
  // The driver is always braced, unlike the other fields, and any "}" inside it is doubled.
  ReplaceText(driver, "}", "}}", static_cast<int32_t>(driver.size()) + 1);
  return "DRIVER={" + driver + "}; DATABASE=" + OdbcValue(dbname) +
         "; SERVER=" + OdbcValue(server) + "; Port=" + OdbcValue(port) +
         "; UID=" + OdbcValue(user) + "; PWD=" + OdbcValue(passwort) + "; Option=3";
}

int16_t ADO_ConnectDB(db::Connection& conn, int16_t& typ, const std::string& user,
                      const std::string& passwort, const std::string& server,
                      const std::string& port, std::string& dbname, std::string& treiber,
                      bool anlegen) {
  // A missing server fails before any provider is set, so `conn` is left untouched.
  if (server.empty()) {
    LetzterFehler = "dbDataSource = ''";
    return 0;
  }
  // Only an undecided type 0 is guessed, from "MDB" in the server in any case. An explicit type is
  // kept.
  if (typ == 0 && vb::InStr(vb::UCase(server), "MDB") > 0) typ = 1;
  std::string plain = passwort;
  // Only passwords starting with "&h" are descrambled into `plain`. Every other password is used
  // exactly as given.
  if (passwort.rfind("&h", 0) == 0) {
    std::string hex = passwort;
    PasswortCodieren(hex, plain);
  }
  try {
    if (typ == 1) {
      conn.SetProvider(db::kJetProvider);
      // The provider is read back from the connection and written into the caller's `treiber`.
      treiber = conn.Provider();
      SetJet(conn, server, plain);
      conn.Open("", "", "", -1);
      return -1;
    }
    // Types 0, negative values and values above 5 end here, after the Jet branch has handled 1.
    if (typ < 2 || typ > 5) {
      LetzterFehler = "DB Flag nicht bekannt...";
      return 0;
    }
    conn.SetProvider(ServerProvider(typ));
    // Types 2 and 3 receive the database name through the property as well as through the ODBC
    // text built below.
    if (typ == 2 || typ == 3) conn.SetProperty("Initial Catalog", dbname);
    if (typ == 5) {
      conn.SetCursorLocation(db::adUseClient);
      // The default users reach the portal database, except at the Mandant 2230.
      if (dbname != "lu~mio" && vb::Val(MandantNr) != 2230 &&
          (user == StandardDBBenutzer() || user == StandardMySqlBenutzer())) {
        dbname = "lu~mio";
      }
    }
    // Only type 4 opens by properties; types 2, 3 and 5 replace them with the ODBC connection
    // text.
    if (typ == 4) {
      SetServerProperties(conn, server, user, plain);
    } else {
      conn.SetConnectionString(OdbcVerbindungsText(treiber, dbname, server, port, user, plain));
    }
    conn.Open("", "", "", -1);
    return -1;
  } catch (const std::exception& e) {
    LetzterFehler = ErrorText(e);
    const int32_t number = ErrorNumber(e);
    // Creation is attempted only when `anlegen` is set and the error is one of these two numbers.
    // The already-descrambled password is passed on, so it is not decoded a second time.
    if (anlegen && (number == db::kAdoObjectOpen || number == db::kEFail)) {
      return CreateMySqlDatabase(conn, user, plain, server, port, dbname, treiber);
    }
    return 0;
  }
}

int16_t ADO_ConnectDBStart(db::Connection& conn, int16_t typ, const std::string& user,
                           const std::string& passwort, const std::string& server,
                           const std::string& dbname, const std::string& port) {
  try {
    // An already open or connecting connection counts as success and is not reconfigured.
    if (conn.State() != db::adStateClosed) return -1;
    if (typ == 1) {
      SetJet(conn, server, passwort);
    } else if (typ >= 2 && typ <= 5) {
      conn.SetProvider(ServerProvider(typ));
      if (typ == 2 || typ == 3) conn.SetProperty("Initial Catalog", dbname);
      if (typ == 5) {
        // Type 5 takes its driver from AktMySQLTreiber rather than from a parameter.
        conn.SetConnectionString(
            OdbcVerbindungsText(AktMySQLTreiber, dbname, server, port, user, passwort));
      } else {
        SetServerProperties(conn, server, user, passwort);
      }
    } else {
      platform::ui::MsgBox("Keine gültige Datenbank!", platform::ui::vbOKOnly);
      return 0;
    }
    conn.Open("", "", "", -1);
    // The result follows the connection's state after Open, not merely the absence of an
    // exception.
    return conn.State() != db::adStateClosed ? -1 : 0;
  } catch (const std::exception& e) {
    LetzterFehler = ErrorText(e);
    return 0;
  }
}

int16_t ADO_ConnectMySQL(db::Connection& conn, const std::string& user, const std::string& passwort,
                         const std::string& server, const std::string& port,
                         const std::string& dbname, const std::string& treiber) {
  try {
    // The -1 for an already open connection is also what CreateMySqlDatabase treats as success.
    if (conn.State() != db::adStateClosed) {
      LetzterFehler = "MySQL bereits verbunden";
      return -1;
    }
    conn.SetProvider("MSDASQL");
    conn.SetConnectionString(OdbcVerbindungsText(treiber, dbname, server, port, user, passwort));
    conn.Open("", "", "", -1);
    return conn.State() != db::adStateClosed ? -1 : 0;
  } catch (const std::exception& e) {
    LetzterFehler = ErrorText(e);
    return 0;
  }
}

bool ADO_OeffneMDB(db::Connection& conn, const std::string& pfad) {
  // Each step on its own: a failing one does not stop the next.
  auto step = [](auto&& action) {
    try {
      action();
    } catch (const std::exception&) {
    }
  };
  step([&] { conn.SetProvider(db::kJetProvider); });
  step([&] { conn.SetProperty("Data Source", pfad); });
  step([&] { conn.SetProperty("Persist Security Info", false); });
  step([&] { conn.SetMode(db::adModeReadWrite); });
  step([&] { conn.Open("", "", "", -1); });
  // Because each step swallows its own exception, the result depends only on the final state.
  return conn.State() == db::adStateOpen;
}

bool ADO_LumioKundenDBNrLesen(db::Connection& conn, const std::string& server,
                              const std::string& port, const std::string& user,
                              const std::string& passwort, const std::string& treiber) {
  try {
    // Closing first lets a previously open `conn` be reused; an error from closing an unopened
    // connection is ignored.
    conn.Close();
  } catch (const std::exception&) {
  }
  try {
    conn.SetProvider("MSDASQL");
    conn.SetCursorLocation(db::adUseClient);
    conn.SetConnectionString(OdbcVerbindungsText(treiber, "Lu~mio", server, port, user, passwort));
    conn.Open("", "", "", -1);
    // When Lumio_customers has no row for MandantNr, the empty result gives 0. The connection
    // stays open on the portal database afterwards.
    const std::string id = ADO_GetTabellenFeld(conn, "Lumio_customers", "customer_db_number",
                                               vb::Variant(MandantNr), "customer_id");
    LumioKundenID = id.empty() ? 0 : vb::CLng(vb::Variant(id));
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = "Fehler Lumio Connect " + server + "  " + port + "  " + user +
                    "errorcode : " + ErrorText(e);
    return false;
  }
}

int16_t ADO_CompressDB(const std::string& pfad) {
  int16_t step = -1;
  try {
    // A missing file raises inside the try, so it reports step -1 like every other failure before
    // the hold is taken.
    if (!std::filesystem::is_regular_file(platform::fs::ResolvePath(pfad))) {
      vb::Raise(vb::kErrFileNotFound, "Die Datei '" + pfad + "' wurde nicht gefunden.");
    }
    // The hold lives until the function returns, covering the backup, the compaction and the
    // replacement.
    const FileReplacementHold hold(pfad);
    // Each step value is set before its action runs, so a throw returns the number of the step
    // that failed. For example, a compaction error returns -3.
    step = -2;
    MakeBackupCopy(pfad);
    step = -3;
    const std::string compacted = CompactToTemporary(pfad);
    step = -4;
    ReplaceWithCompacted(compacted, pfad);
    return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("FehlerADO_CompressDB : " + LetzterFehler);
    return step;
  }
}

}  // namespace orvo
