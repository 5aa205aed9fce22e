#pragma once

#include <string>
#include <string_view>

namespace platform::db {

// How long a server engine may keep the program waiting, in seconds; 0 means no limit.
// The ODBC time-out attributes are only requests that a driver may ignore: the MariaDB
// driver does, and a server that stops answering then holds a call for minutes. That
// driver's own socket options in the connection text make it give up instead.
struct OdbcTimeouts {
  unsigned connect_seconds = 15;  // ADO's ConnectionTimeout
  unsigned command_seconds = 30;  // ADO's CommandTimeout
};

// The program's time-outs: connecting 15 s; a statement ORVO_DB_COMMAND_TIMEOUT seconds,
// 30 when the setting is missing or no whole number.
OdbcTimeouts ProgramOdbcTimeouts();

// True when a driver library (the path odbcinst.ini names) is the MariaDB Connector/ODBC.
bool IsMariaDbDriverLibrary(std::string_view library);

// The connection text with the MariaDB driver's time-outs added: CONN_TIMEOUT for
// connecting (the server's first answer included), READ_TIMEOUT and WRITE_TIMEOUT for each
// answer a statement waits for and each request it sends. A time-out of 0 adds nothing, so
// the driver waits without limit.
std::string WithMariaDbTimeouts(std::string_view connection_text, const OdbcTimeouts& timeouts);

}  // namespace platform::db
