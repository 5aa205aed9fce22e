#pragma once

#include <string>
#include <string_view>

namespace platform::db {

// ODBC connection texts ("DRIVER={...}; DATABASE=...; ...") as the program builds them for
// the server engines. Reading them back is ParseConnectionString (connection_string.h).

// A value for a connection text: a value holding ";", "{" or "}" is put in braces with every
// "}" doubled ("p;w{x}" -> "{p;w{x}}}"), so that a password with those characters reaches
// the driver whole. Any other value comes back unchanged.
std::string QuoteConnectionValue(std::string_view value);

// The fields of the program's ODBC connection text for the MySQL driver.
struct OdbcConnectionFields {
  std::string driver;  // the name registered in odbcinst.ini ("MySQL ODBC 5.1 Driver")
  std::string database;
  std::string server;
  std::string port;
  std::string user;
  std::string password;
};

// "DRIVER={driver}; DATABASE=d; SERVER=s; Port=p; UID=u; PWD=w; Option=3", the program's own
// text letter for letter, with each value quoted by QuoteConnectionValue.
std::string OdbcConnectionText(const OdbcConnectionFields& fields);

}  // namespace platform::db
