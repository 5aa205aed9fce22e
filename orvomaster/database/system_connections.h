#pragma once

#include <cstdint>
#include <string>

// The system's four connections (state.h): adobasis (DB number 0, base database),
// ado_ZStaende (1, meter readings), rohdaten (2, raw data) and adoExport (3, export and
// portal). Each reconnect reloads its DB number's settings from Orvo.INI first, applies the
// Mandant's defaults and sets the connection's engine-type global from the configured type.
// None raises; failures leave the connection closed and the reason in LetzterFehler.
namespace orvo {

// Reconnects adobasis; an empty server is the file DBPath & BasisDBName.
bool ADO_ConnectBasis();

// Reconnects ado_ZStaende. Mandant 9000 with the secondary Mandant 9001, 9002 or 9003 uses
// the database "_mirv", "_mirv2" or "_mirv3", Mandants 9004 and 9006 "_mirv4" and "_mirv6".
// An empty server fails with "Keine IP bzw. kein DBName angegeben."; failures are logged.
bool ADO_ConnectZStaende(int32_t nebenMandant);

// Reconnects rohdaten, on the file `pfad` instead of the configured server when given; an
// empty server is the file DBPath & RohdatenDBName ("rohdaten.mdb") on engine 1.
bool ADO_ConnectRohdaten(const std::string& pfad);

// Reconnects adoExport. Without a configured database (outside Mandant 600) the settings of
// DB number 1 are taken with the database "Lu~mio" and stored as DB number 3; Mandant 600
// without a type uses engine 3. A failure logs the settings (never the password).
bool ADO_ConnectExport();

// The settings the start opens the base database with: the computer's name, zant.conf into
// DBVerbindungZant, the Mandant from the command line (MandantSuffix the same), BasisDBName
// "basis.mdb" (or "basis32.mdb" in the customer-data folder cases) and the folders from
// ".\orvo.ini". Outside the Mandant 1450 the lines of zant.conf are replaced by the file
// DBPath & BasisDBName on engine 1, RohdatenDBName is "Rohdaten.mdb" and RohdatenPfad DBPath;
// the Mandant 1450 keeps the lines of zant.conf on engine 4 (DBTypBasis).
void ReadStartConnection();

// The start's open of the base and raw-data databases, after ReadStartConnection: the
// settings of the DB numbers (ADO_InitDatenbanktxtArrays), adobasis by the lines of
// DBVerbindungZant on DBTypBasis (adobasisTyp the same), rohdaten by the settings of DB number
// 2 (ADO_ConnectRohdaten), else by the file RohdatenPfad & RohdatenDBName on engine 1, for the
// Mandant 1450 by the lines of zant.conf. When either stays closed the failure is shown, then
// the settings form when an operator is there, and the start ends (failed_start.h). Also
// installs the database hooks, so that from the open base database on the Mandant 1450 logs
// into its table. Returns true when rohdaten was opened by the fallback (the file, or the
// Mandant 1450's base server) rather than by the settings of DB number 2.
bool OpenStartDatabases();

// The start-up open of the base and raw-data databases for the forms that can be opened on
// their own: ReadStartConnection, then adobasis and rohdaten by the lines of zant.conf
// (outside the Mandant 1450 the raw-data file). When the base database cannot be opened (and
// not `weiterBeiFehler`) the failure is shown and the start ends (failed_start.h); a raw-data
// failure asks whether to end when `frageRohdaten`. Also installs the database hooks
// (InstallDatabaseHooks).
void ADO_OeffneBasisMDB(bool frageRohdaten, bool weiterBeiFehler);

// Closes every open database connection: the four connections, each with its log line
// between "Close Alle DB " and "Fertig DB Close Alle", then everything open in the DAO
// engine. Never fails.
void CloseAlleDB();

// Installs CloseAlleDB into the program end (ProgrammBeenden) and the OrvoLOG table writer
// into LogSchreiben.
void InstallDatabaseHooks();

}  // namespace orvo
