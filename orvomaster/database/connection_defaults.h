#pragma once

#include <string>

// The built-in values of the connection settings that are credentials or site facts: read
// from the environment on every use (UTF-8; a variable that is unset or empty leaves the
// default, which is the value the program always had).
//   ORVO_DB_DEFAULT_USER      user proposed for a DB number without settings, "csqfamtms"
//   ORVO_DB_DEFAULT_PASSWORD  password proposed with it, "kqv275"
//   ORVO_SQLSERVER_USER       user of the main window's SQL Server settings, "sa"
//   ORVO_MYSQL_USER           user of the main window's MySQL settings, "root"
//   ORVO_KUNDENDATEN_ORDNER   name of the customer-data folder whose base database is
//                             "basis32.mdb" (Mandants 6000 and 1450); empty: no such folder
// The portal database override of engine 5 applies to the first and the fourth user.
namespace orvo {

std::string StandardDBBenutzer();
std::string StandardDBPasswort();
std::string StandardSqlServerBenutzer();
std::string StandardMySqlBenutzer();
std::string KundendatenOrdner();

}  // namespace orvo
