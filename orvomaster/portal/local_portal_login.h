#pragma once

#include <string>

#include "platform/db/connection.h"

// The login of the portal database on this machine's MySQL server, to which the formula export
// writes whatever the export database's settings say: section "LumioLokal" of Orvo.INI, keys
// "Server", "Port", "User", "PWD" (an "&h" text, as the connection settings keep passwords)
// and "Treiber". Read here and nowhere else.
namespace orvo {

struct LumioLokalZugang {
  std::string server;    // default "127.0.0.1"
  std::string port;      // default "3306"
  std::string user;      // default "quelmroot"
  std::string passwort;  // plain; default the built-in password (StandardDBPasswort)
  std::string treiber;   // default "MySQL ODBC 5.1 Driver"
};

// The login as the settings give it; an empty or missing key takes its default.
LumioLokalZugang LumioLokalZugangLesen();

// Opens `conn` on the portal database "Lu~mio" with that login and looks up the Mandant's
// customer (ADO_LumioKundenDBNrLesen). False when it fails, its reason in LetzterFehler,
// which never holds the password.
bool LumioLokalVerbinden(platform::db::Connection& conn);

}  // namespace orvo
