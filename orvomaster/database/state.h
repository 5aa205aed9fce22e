#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/dao_database.h"

// The program-wide state of the database access: the connection settings of the DB numbers,
// the system's connections with their engine types, and the start-up names of the base and
// raw-data databases. Tests reset what they touch (ResetDatabaseState).
namespace orvo {

// --- Connection settings, one slot per DB number 0 to 5 ---------------------------------

// The seven connection fields of every DB number, filled from Orvo.INI before each connect:
// engine type as text, user, password (plain or "&h" text), server (for engine 1 the file
// path), port, database name, ODBC driver name.
inline std::array<std::string, 6> DBTyp;
inline std::array<std::string, 6> DBUser;
inline std::array<std::string, 6> DBPasswort;
inline std::array<std::string, 6> DBServer;
inline std::array<std::string, 6> DBPort;
inline std::array<std::string, 6> DBName;
inline std::array<std::string, 6> DBTreiber;

// The ODBC driver name of the MySQL settings of the main window (ADO_GetMySQLTreiber).
inline std::string AktMySQLTreiber;
// The engine type selected in the main window's engine list.
inline uint8_t AktMySQLTyp = 0;

// --- The system's connections ------------------------------------------------------------

// Base database (DB number 0), meter readings (1), raw data (2), export and portal (3).
// A default-constructed connection is closed; "release" means assigning a fresh one.
inline platform::db::Connection adobasis;
inline platform::db::Connection ado_ZStaende;
inline platform::db::Connection rohdaten;
inline platform::db::Connection adoExport;

// The configured engine type of each connection after its last successful reconnect; 0
// until then.
inline uint8_t adobasisTyp = 0;
inline uint8_t ado_ZStaendeTyp = 0;
inline uint8_t rohdatenTyp = 0;
inline uint8_t adoExportTyp = 0;

// The engine type the base database is opened with at start: 1, or 4 for Mandant 1450.
inline int16_t DBTypBasis = 0;
// The DB number (0 to 3) whose settings the database manager form is editing.
inline int16_t AktDBNr = 0;

// File name and folder of the raw-data database ("Rohdaten.mdb" and a copy of DBPath at
// start).
inline std::string RohdatenDBName;
inline std::string RohdatenPfad;
// This computer's name, filled at start when still empty.
inline std::string Computername;
// The portal's customer number of this Mandant (ADO_LumioKundenDBNrLesen); 0 when unknown.
inline int32_t LumioKundenID = 0;

// --- The basis database through DAO -------------------------------------------------------

// The base database opened a second time, through DAO; not open until an open succeeded.
inline platform::db::dao::Database daoBasis;
// -1 while daoBasis is open, 0 otherwise; kept by the DAO open and close operations.
inline int16_t BasisOffen = 0;

// Puts every global above back to its start value; open connections are closed first.
void ResetDatabaseState();

}  // namespace orvo
