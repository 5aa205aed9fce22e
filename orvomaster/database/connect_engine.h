#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// Turning the connection fields of a DB number into an open connection on one of the five
// engine types: 1 a Jet file (SQLite here), 2 and 3 SQL Server, 4 Oracle, 5 MySQL, the
// server engines through ODBC. Every operation reports through its result and LetzterFehler
// and never raises. No password and no connection text reaches LetzterFehler or the log.
namespace orvo {

// The ODBC connection text of engines 2, 3 and 5:
// "DRIVER={d}; DATABASE=db; SERVER=s; Port=p; UID=u; PWD=pw; Option=3". A value that would
// break the text (one holding ";", "{" or "}") is put in braces, with "}" doubled.
std::string OdbcVerbindungsText(const std::string& treiber, const std::string& dbname,
                                const std::string& server, const std::string& port,
                                const std::string& user, const std::string& passwort);

// Sets up and opens `conn` for engine type `typ`. An empty server fails first ("dbDataSource
// = ''"); typ 0 with "MDB" in the server becomes 1 (written back); a password starting with
// "&h" is descrambled. Engine 1 opens the file named by the server (never created) and
// writes the provider into `treiber`; engines 2, 3 and 5 open the ODBC text (engine 5 with
// a client-side cursor, and the database "lu~mio" for the default users outside Mandant
// 2230, written back into `dbname`); engine 4 opens by the Oracle properties and fails
// without an Oracle driver. -1 when open, 0 otherwise ("DB Flag nicht bekannt..." for an
// unknown type). With `anlegen`, a failed MySQL open creates the database `dbname` and leaves
// the connection on it (LetzterFehler "Neuanlage", result -1).
int16_t ADO_ConnectDB(platform::db::Connection& conn, int16_t& typ, const std::string& user,
                      const std::string& passwort, const std::string& server,
                      const std::string& port, std::string& dbname, std::string& treiber,
                      bool anlegen);

// The start-up's open: -1 at once for an open connection; engine 1 the Jet file, engines 2
// to 4 by properties, engine 5 the ODBC text with the driver AktMySQLTreiber; passwords used
// as they are. Another type shows "Keine gültige Datenbank!" and gives 0.
int16_t ADO_ConnectDBStart(platform::db::Connection& conn, int16_t typ, const std::string& user,
                           const std::string& passwort, const std::string& server,
                           const std::string& dbname, const std::string& port);

// Opens the ODBC text of the fields ("MySQL bereits verbunden" and -1 when already open).
// -1 when open, 0 otherwise.
int16_t ADO_ConnectMySQL(platform::db::Connection& conn, const std::string& user,
                         const std::string& passwort, const std::string& server,
                         const std::string& port, const std::string& dbname,
                         const std::string& treiber);

// Opens a Jet file; true when the connection is then open.
bool ADO_OeffneMDB(platform::db::Connection& conn, const std::string& pfad);

// Connects to the portal database "Lu~mio" (closing `conn` first) and reads the portal's
// customer number of MandantNr from Lumio_customers into LumioKundenID (0 when none).
// False when the connection fails, with "Fehler Lumio Connect " & server, port and user &
// "errorcode : " & the error text in LetzterFehler.
bool ADO_LumioKundenDBNrLesen(platform::db::Connection& conn, const std::string& server,
                              const std::string& port, const std::string& user,
                              const std::string& passwort, const std::string& treiber);

// Compacts a database file in place (database_compaction.h): 0 done; on failure the step
// reached, the file as it was and "FehlerADO_CompressDB : " & LetzterFehler in the log:
// -1 the file is missing or another process of the installation holds its folder, -2 the
// backup copy failed, -3 compacting failed, -4 the compacted copy could not take the file's
// place. The connections of the program that were open on the file are open again after.
int16_t ADO_CompressDB(const std::string& pfad);

}  // namespace orvo
