#pragma once

#include <string>

#include "platform/db/connection.h"

// Loading a file of rows in ADO's XML rowset format into a table of the MySQL server behind a
// connection, with one LOAD XML statement.
namespace orvo {

// Turns the backslashes of the stored path `file` into "/" (in the caller's variable) and
// loads the file's <z:row> elements into `table`, each attribute into the column of its name.
// Only a file that the XML export wrote inside the database folder (DBPath) is loaded, and
// only on the portal connection adoExport. A path holding ".dat" (that letter case) asks for
// an ADTG load, which the MySQL server refuses. True when the statement ran; False after an
// error (LetzterFehler), for a refused file, connection or table name that is not plain
// (letters, digits, "_"; LetzterFehler), or for an empty table name after the message
// "Tabellen Name in der Zieldatenbank nicht eingegeben.".
bool Lumio_XMLDateiInTabelleLaden(platform::db::Connection& connection, std::string& file,
                                  const std::string& table);

}  // namespace orvo
