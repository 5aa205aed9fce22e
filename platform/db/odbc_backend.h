#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/db/backend.h"
#include "platform/db/odbc_timeouts.h"

namespace platform::db {

// The server engines (SQL Server, Oracle, MySQL/MariaDB) through unixODBC. The session
// speaks to the driver through the wide (UTF-16) calls only; SQL reaches the server as the
// program wrote it (the program writes each server's own dialect), with "?" parameters bound.
// The engine kind comes from the DBMS name the driver reports. Results are read row by row
// into Variants; dates arrive as Date, DECIMAL as Double. LOAD XML LOCAL INFILE works over
// the MariaDB driver, which allows local files unless the text says NOLOCALINFILE=1.

// Opens a session with a connection text as the program builds it
// ("DRIVER={MySQL ODBC 5.1 Driver}; DATABASE=...; SERVER=...; Port=...; UID=...; PWD=...;
// Option=3"). Fails with an EngineError of class kConnection and the driver's text; a
// DRIVER that odbcinst.ini does not list fails with a text that names it. Connecting and
// each statement are bounded by the program's time-outs (ProgramOdbcTimeouts); a server
// that does not answer in time fails the call with a kConnection error, and that session
// is then lost.
std::unique_ptr<Session> OpenOdbcSession(std::string_view connection_text);
// The same with other time-outs.
std::unique_ptr<Session> OpenOdbcSession(std::string_view connection_text,
                                         const OdbcTimeouts& timeouts);

// True when odbcinst.ini lists a driver of this name (without regard to case).
bool OdbcDriverInstalled(std::string_view driver_name);

}  // namespace platform::db
