/*
 * Keeps an ADO connection's settings in one shared Data block, so copies of a Connection see the
 * same provider, properties and open database. Settings change only while the connection is
 * closed. Open reads them to pick an engine by provider kind and wraps the session in a
 * ConnectionCore, which Execute, the transaction calls and OpenSchema then use. The connection
 * text is stored without its Provider part, which goes to the provider field instead. Reading the
 * text back rebuilds it with passwords dropped or masked. Engine errors are turned into ADO
 * errors, and the core's Jet flag chooses the numbers.
 */
#include "platform/db/connection.h"

#include <utility>
#include <vector>

#include "platform/db/backend.h"
#include "platform/db/command_text.h"
#include "platform/db/connection_core.h"
#include "platform/db/connection_string.h"
#include "platform/db/cursor.h"
#include "platform/db/db_errors.h"
#include "platform/db/odbc_backend.h"
#include "platform/db/odbc_connection_text.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace platform::db {
namespace {

// The property names the providers know, in the spelling ADO shows them.
constexpr const char* kPropertyNames[] = {
    "Data Source",
    "Initial Catalog",
    "User ID",
    "Password",
    "Persist Security Info",
    "Extended Properties",
    "Location",
    "Prompt",
    "Connect Timeout",
    "Jet OLEDB:Database Password",
    "Jet OLEDB:Engine Type",
    "Jet OLEDB:System database",
    "Jet OLEDB:Database Locking Mode",
};

// Matches, ignoring case, the two property names whose values ReadBack leaves out or masks.
bool IsPassword(std::string_view name) {
  return fs::NamesEqualIgnoringCase(name, "Password") ||
         fs::NamesEqualIgnoringCase(name, "Jet OLEDB:Database Password");
}

// Returns the spelling from kPropertyNames, so a property set as "data source" is stored as "Data
// Source". Any other name gives null.
const char* KnownProperty(std::string_view name) {
  for (const char* known : kPropertyNames) {
    if (fs::NamesEqualIgnoringCase(name, known)) return known;
  }
  return nullptr;
}

// A value holding ";" is wrapped in double quotes so it reads back as one value; any other value
// stays as it is.
std::string Quoted(const std::string& value) {
  return value.find(';') == std::string::npos ? value : "\"" + value + "\"";
}

}  // namespace

// The settings of a connection object and, while it is open, its database.
struct Connection::Data {
  std::string provider = "MSDASQL";
  // Each name appears once here, because SetProperty replaces the value of a name already present.
  std::vector<std::pair<std::string, vb::Variant>> properties;  // in the order set
  std::string connection_string;                                // as set, without its Provider part
  int mode = adModeUnknown;
  int cursor_location = adUseServer;
  std::shared_ptr<ConnectionCore> core;  // while open

  bool open() const { return core && core->open(); }

  // A property set by name wins, with Null or Empty giving "". Otherwise the value comes from that
  // key in the stored connection text, and is "" when the key is absent.
  std::string Text(std::string_view name) const {
    for (const auto& [key, value] : properties) {
      if (fs::NamesEqualIgnoringCase(key, name)) {
        return value.IsNull() || value.IsEmpty() ? "" : vb::CStr(value);
      }
    }
    return ConnectionValue(ParseConnectionString(connection_string), name);
  }

  // The connection text read back: the provider, then the text as set or the properties. A
  // password is left out, or with `mask` kept as its key with a non-empty value shown as "***".
  std::string ReadBack(bool mask) const {
    std::string text = "Provider=" + provider + ";";
    // A text set through ConnectionString takes precedence, and the properties are then not shown
    // at all.
    if (!connection_string.empty()) {
      return text +
             (mask ? PasswordsMasked(connection_string) : WithoutPasswords(connection_string));
    }
    for (const auto& [key, value] : properties) {
      const std::string wert = value.IsNull() || value.IsEmpty() ? "" : vb::CStr(value);
      if (!IsPassword(key)) {
        text += key + "=" + Quoted(wert) + ";";
      } else if (mask) {
        // Example: Password set to "abc" reads back as "Password=***;" when masked and is left out
        // otherwise; an empty password shows as "Password=;" when masked.
        text += key + "=" + (wert.empty() ? "" : "***") + ";";
      }
    }
    return text;
  }

  // The ODBC text for the server engines.
  std::string OdbcText(ProviderKind kind, std::string_view user, std::string_view password) const {
    std::vector<ConnectionPart> parts = ParseConnectionString(connection_string);
    // An "Extended Properties" value, when present, is taken as the whole ODBC text; otherwise the
    // stored text without its Provider part is used.
    std::string text = ConnectionValue(parts, "Extended Properties");
    if (text.empty()) text = WithoutProvider(connection_string);
    bool has_driver = !ConnectionValue(ParseConnectionString(text), "DRIVER").empty() ||
                      !ConnectionValue(ParseConnectionString(text), "DSN").empty();
    // A text is built from the properties only for the SQL Server and Oracle kinds, and only when
    // the text names no DRIVER or DSN. Example: Data Source "srv" and Initial Catalog "db" on a
    // SQL Server provider give DRIVER={SQL Server};SERVER=…;DATABASE=…, with each value as
    // QuoteConnectionValue returns it.
    if (!has_driver && kind != ProviderKind::kOdbc) {
      // The OLE DB providers of the servers were set up by properties: the same through
      // the servers' ODBC drivers.
      std::string server = QuoteConnectionValue(Text("Data Source"));
      text = kind == ProviderKind::kOracle
                 ? "DRIVER={Oracle};DBQ=" + server
                 : "DRIVER={SQL Server};SERVER=" + server +
                       ";DATABASE=" + QuoteConnectionValue(Text("Initial Catalog"));
      if (!Text("User ID").empty()) text += ";UID=" + QuoteConnectionValue(Text("User ID"));
      if (!Text("Password").empty()) text += ";PWD=" + QuoteConnectionValue(Text("Password"));
    }
    // The user and password given to Open are appended last, after any UID or PWD the text already
    // holds.
    if (!user.empty()) text += ";UID=" + QuoteConnectionValue(user);
    if (!password.empty()) text += ";PWD=" + QuoteConnectionValue(password);
    return text;
  }

  // Example: "Provider=X;DSN=a" becomes "DSN=" followed by "a" as QuoteConnectionValue returns it.
  // The parts are rejoined, so the input's spacing is not kept.
  static std::string WithoutProvider(std::string_view text) {
    std::string out;
    for (const ConnectionPart& part : ParseConnectionString(text)) {
      if (fs::NamesEqualIgnoringCase(part.key, "Provider")) continue;
      if (!out.empty()) out += ";";
      out += part.key + "=" + QuoteConnectionValue(part.value);
    }
    // A text without a Provider part stays letter for letter.
    return ConnectionValue(ParseConnectionString(text), "Provider").empty() ? std::string(text)
                                                                            : out;
  }
};

// Every Connection starts with its own Data; only copying shares it.
Connection::Connection() : data_(std::make_shared<Data>()) {}
Connection::~Connection() = default;

std::string Connection::Provider() const { return data_->provider; }

void Connection::SetProvider(std::string_view provider) {
  if (data_->open()) vb::Raise(kAdoObjectOpen);
  data_->provider = std::string(provider);
}

// Only the properties list is searched, not the connection text. A known name that was never set
// therefore returns an empty string, even when the text holds that key.
vb::Variant Connection::Property(std::string_view name) const {
  const char* known = KnownProperty(name);
  if (!known) vb::Raise(kAdoItemNotFound);
  for (const auto& [key, value] : data_->properties) {
    if (fs::NamesEqualIgnoringCase(key, name)) return value;
  }
  return vb::Variant(std::string());
}

// The name is checked before the open state, so an unknown name raises 3265 even on an open
// connection.
void Connection::SetProperty(std::string_view name, const vb::Variant& value) {
  const char* known = KnownProperty(name);
  if (!known) vb::Raise(kAdoItemNotFound);
  if (data_->open()) vb::Raise(kAdoObjectOpen);
  for (auto& [key, current] : data_->properties) {
    if (fs::NamesEqualIgnoringCase(key, name)) {
      current = value;
      return;
    }
  }
  data_->properties.emplace_back(known, value);
}

std::string Connection::ConnectionString() const { return data_->ReadBack(false); }

std::string Connection::ConnectionStringMasked() const { return data_->ReadBack(true); }

// A Provider part replaces the provider, and a text without one keeps the provider set before. The
// rest of the text replaces any earlier text as a whole.
void Connection::SetConnectionString(std::string_view text) {
  if (data_->open()) vb::Raise(kAdoObjectOpen);
  std::string provider = ConnectionValue(ParseConnectionString(text), "Provider");
  if (!provider.empty()) data_->provider = provider;
  data_->connection_string = Data::WithoutProvider(text);
}

std::string Connection::DefaultDatabase() const {
  if (!data_->open()) return {};
  try {
    return data_->core->session().DatabaseName();
  } catch (const EngineError& e) {
    RaiseAdo(e, data_->core->jet());
  }
}

int Connection::Mode() const { return data_->mode; }

void Connection::SetMode(int mode) {
  if (data_->open()) vb::Raise(kAdoObjectOpen);
  data_->mode = mode;
}

int Connection::CursorLocation() const { return data_->cursor_location; }

void Connection::SetCursorLocation(int location) {
  // Unlike the other setters, this one also works while the connection is open; Execute reads the
  // value on each call.
  if (location != adUseServer && location != adUseClient) vb::Raise(kAdoArgumentsWrong);
  data_->cursor_location = location;
}

int Connection::State() const { return data_->open() ? adStateOpen : adStateClosed; }

void Connection::Open(std::string_view connection_string, std::string_view user,
                      std::string_view password, int /*options*/) {
  if (data_->open()) vb::Raise(kAdoObjectOpen);
  // An empty argument opens with the text and properties already set; a non-empty one first
  // replaces the stored text.
  if (!connection_string.empty()) SetConnectionString(connection_string);
  ProviderKind kind = ProviderKindOf(data_->provider);
  std::unique_ptr<Session> session;
  try {
    switch (kind) {
      case ProviderKind::kJet: {
        std::string file = data_->Text("Data Source");
        // The Jet kind opens the file named by Data Source, taken from the properties or the text
        // and passed through fs::ResolvePath.
        session = OpenSqliteSession(fs::ResolvePath(file));
        break;
      }
      case ProviderKind::kOdbc:
      case ProviderKind::kSqlServer:
      case ProviderKind::kOracle:
        session = OpenOdbcSession(data_->OdbcText(kind, user, password));
        break;
      case ProviderKind::kUnknown:
        // vb::Raise does not throw an EngineError, so this error passes the catch below unchanged.
        vb::Raise(kAdoProviderNotFound,
                  "Der Provider '" + data_->provider + "' wurde nicht gefunden.");
    }
  } catch (const EngineError& e) {
    // Whatever the driver's reason, a failed open is E_FAIL with its text.
    vb::Raise(kEFail, e.what());
  }
  // This line is reached only after a session has opened. The core then owns the session.
  data_->core = std::make_shared<ConnectionCore>(std::move(session));
}

void Connection::Close() {
  // The core closes its cursors and its session. Resetting the pointer makes open() false here
  // even while recordsets still hold the core.
  if (data_->core) data_->core->Close();
  data_->core.reset();
}

Recordset Connection::Execute(std::string_view command_text, vb::Variant* records_affected,
                              int options) {
  if (!data_->open()) vb::Raise(kAdoObjectClosed);
  ConnectionCore& core = *data_->core;
  Recordset result;
  try {
    // Clearing the adExecuteNoRecords bit lets adCmdTable combined with it still make SourceText
    // read the whole table. adCmdUnspecified passes unmasked, because clearing a bit would turn it
    // into another value.
    int command_options =
        options == adCmdUnspecified ? adCmdUnspecified : options & ~adExecuteNoRecords;
    std::string sql = SourceText(command_text, command_options);
    // The statement is prepared anew on every call rather than taken from the core's cache, and
    // this call owns it.
    std::unique_ptr<Statement> statement = core.session().Prepare(sql, SqlDialect::kProgramAdo);
    statement->Execute();
    if (statement->ColumnCount() > 0) {
      if (records_affected) *records_affected = vb::Variant::Long(-1);
      result.Load(data_->core, *statement, adOpenForwardOnly, adLockReadOnly,
                  data_->cursor_location);
    } else {
      if (records_affected) {
        *records_affected = vb::Variant::Long(static_cast<int32_t>(statement->RowsAffected()));
      }
      statement.reset();
      // After a CREATE, ALTER, DROP or SELECT … INTO, what was cached about tables is dropped, so
      // later reads work on the changed tables.
      if (ChangesSchema(sql)) core.ForgetTables();
    }
  } catch (const EngineError& e) {
    RaiseAdo(e, core.jet());
  }
  return result;
}

int Connection::BeginTrans() {
  if (!data_->open()) vb::Raise(kAdoObjectClosed);
  try {
    data_->core->session().BeginTransaction();
  } catch (const EngineError& e) {
    RaiseAdo(e, data_->core->jet());
  }
  // Always reports level 1, whatever was begun before.
  return 1;
}

void Connection::CommitTrans() {
  if (!data_->open()) vb::Raise(kAdoObjectClosed);
  try {
    data_->core->session().Commit();
  } catch (const EngineError& e) {
    RaiseAdo(e, data_->core->jet());
  }
}

void Connection::RollbackTrans() {
  if (!data_->open()) vb::Raise(kAdoObjectClosed);
  try {
    data_->core->session().Rollback();
  } catch (const EngineError& e) {
    RaiseAdo(e, data_->core->jet());
  }
}

Recordset Connection::OpenSchema(int schema) {
  if (!data_->open()) vb::Raise(kAdoObjectClosed);
  if (schema != adSchemaTables)
    vb::Raise(kAdoUpdateReadOnly, "Dieses Schema wird nicht unterstützt.");
  Recordset result;
  try {
    result.LoadMade(TablesRowset(data_->core->session()));
  } catch (const EngineError& e) {
    RaiseAdo(e, data_->core->jet());
  }
  return result;
}

// Returns null rather than a closed core, so a caller tests for an open database with one check.
std::shared_ptr<ConnectionCore> Connection::core() const {
  return data_->open() ? data_->core : nullptr;
}

}  // namespace platform::db
