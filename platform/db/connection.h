#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/ado_enums.h"
#include "platform/vb/variant.h"

namespace platform::db {

class ConnectionCore;
class Recordset;

// The provider text of the Jet engine type, as the program sets it and reads it back.
inline constexpr const char* kJetProvider = "Microsoft.Jet.OLEDB.4.0";

// An ADO Connection. Like a VB object variable it is a reference: copies share one
// connection, and the connection stays alive while a recordset opened on it is.
//
// The provider decides the engine: "Microsoft.Jet.OLEDB.4.0" opens the SQLite file named by
// the property "Data Source" (the file must exist); "MSDASQL" (the default) passes the
// ODBC connection text to unixODBC; "SQLNCLI.1", "SQLOLEDB" and "OraOLEDB.Oracle.1" go
// through ODBC as well, with the connection text or with one built from the properties.
// Errors raise platform::vb::VbError: 3705 when a property is changed on an open
// connection, 3704 when a closed one is used, 80004005 when opening fails (with the
// driver's text), the statement errors of db_errors.h otherwise.
class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = default;
  Connection& operator=(const Connection&) = default;

  std::string Provider() const;
  void SetProvider(std::string_view provider);

  // Properties("name"): "Data Source", "Initial Catalog", "User ID", "Password",
  // "Persist Security Info", "Jet OLEDB:Database Password" and the other names the
  // providers know. An unknown name raises 3265. The Jet database password is kept but not
  // used (SQLite files carry none).
  vb::Variant Property(std::string_view name) const;
  void SetProperty(std::string_view name, const vb::Variant& value);

  // The connection text: as set, or made of the provider and its properties; passwords
  // are left out when reading it back. Setting a text with "Provider=" sets the provider.
  std::string ConnectionString() const;
  // The same text with the passwords kept as keys and every non-empty value shown as "***",
  // for messages that name the connection.
  std::string ConnectionStringMasked() const;
  void SetConnectionString(std::string_view text);

  // The current database: the server's schema, "" on the Jet engine type and when closed.
  std::string DefaultDatabase() const;

  int Mode() const;
  void SetMode(int mode);
  int CursorLocation() const;
  void SetCursorLocation(int location);

  int State() const;  // adStateClosed or adStateOpen

  // Opens with the connection text given here or set before. User and password, when
  // given, are added to an ODBC text. Raises 3705 when already open.
  void Open(std::string_view connection_string = {}, std::string_view user = {},
            std::string_view password = {}, int options = -1);
  // Closes the connection and every recordset open on it; closing a closed one is allowed.
  void Close();

  // Runs a statement. A query returns an open recordset (read-only; forward-only with
  // RecordCount -1, or with its count on a client-side connection); any other statement a
  // closed one, and the number of rows it changed in `records_affected`. A bare table name
  // reads the whole table.
  Recordset Execute(std::string_view command_text, vb::Variant* records_affected = nullptr,
                    int options = adCmdUnspecified);

  // Transactions; BeginTrans returns the level (1).
  int BeginTrans();
  void CommitTrans();
  void RollbackTrans();

  // The tables schema rowset (adSchemaTables) with TABLE_CATALOG, TABLE_SCHEMA,
  // TABLE_NAME, TABLE_TYPE and DESCRIPTION; other schemas raise 3251.
  Recordset OpenSchema(int schema);

  // For the objects of this layer: the open database, or null when closed.
  std::shared_ptr<ConnectionCore> core() const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

}  // namespace platform::db
