#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/database/state.h"
#include "platform/vb/variant.h"

// The connection settings of the DB numbers 0 to 5: the seven fields of each (engine type,
// user, password, server, port, database, ODBC driver) in Orvo.INI and in the arrays DBTyp ...
// DBTreiber of state.h, and the main window's MySQL settings per engine type. Sections are
// "DB" & MandantSuffix & "_" & nn (key "txtConnectDBNr", seven fields) and the same & "_" & tt
// (key "txtConnect", six fields), nn the DB number and tt the engine type, both as "00".
// Passwords are written as "&h" texts (password_text.h), so a ";" in one cannot shift the
// later fields and the file holds no clear-text password; the file is then made mode 0600.
namespace orvo {

// The installation's INI file that holds the settings.
inline constexpr std::string_view kOrvoIni = ".\\Orvo.INI";

// The engine types as the lists show them (item data 1 to 5).
inline constexpr std::array<const char*, 5> kDBTypNamen = {"MS Access", "SQL Server [Exp]",
                                                           "SQL Server", "Oracle", "MySql"};

// The section of a DB number ("DB005_03"), and of a DB number and engine type ("DB005_03_05").
std::string DBSektion(const platform::vb::Variant& nr);
std::string DBTypSektion(const platform::vb::Variant& nr, const platform::vb::Variant& typ);

// The numeric value of an engine-type field: "3" and "03" give 3, an empty or other text 0.
int16_t DBTypWert(std::string_view typ);

// Fills slot `nr` of the seven arrays from key "txtConnectDBNr" of the DB number's section:
// 0 when there is an entry (missing fields come back empty); -2 when there is none, the slot
// then cleared and LetzterFehler "Keinen Eintrag Für DB Nr " & nr & " gefunden : " & section.
int16_t ADO_GetDBConnectArrays(
    const platform::vb::Variant& nr, std::array<std::string, 6>& typ = DBTyp,
    std::array<std::string, 6>& user = DBUser, std::array<std::string, 6>& passwort = DBPasswort,
    std::array<std::string, 6>& server = DBServer, std::array<std::string, 6>& port = DBPort,
    std::array<std::string, 6>& dbname = DBName, std::array<std::string, 6>& treiber = DBTreiber);

// Fills the arrays for DB numbers 0, 1, 2 and 3, in this order.
void ADO_InitDatenbanktxtArrays();

// Stores the settings of DB number `nr` with engine type `typ`: the six fields as key
// "txtConnect" of the engine type's section, then "tt;" and the six fields as key
// "txtConnectDBNr" of the DB number's section. A password that is not yet an "&h" text is
// stored as one. Returns the second write's result (non-zero when written).
int16_t ADO_DBConnectSpeichern(const platform::vb::Variant& nr, const platform::vb::Variant& typ,
                               const std::string& user, const std::string& passwort,
                               const std::string& server, const std::string& port,
                               const std::string& dbname, const std::string& treiber);

// The six fields of a DB number's settings for one engine type, as the settings boxes show
// them.
struct DBConnectFelder {
  std::string user;
  std::string passwort;
  std::string server;
  std::string port;
  std::string dbname;
  std::string treiber;
};

// What ADO_DBConnectLaden shows for DB number `nr` and engine type `typ`: the stored fields
// (result 0), or the defaults (result -1) written over `felder` while its driver stays: the
// default user and password (connection_defaults.h), server "127.0.0.1", port "3306" ("1433"
// for engine 3), database "_"; for engine 1 everything empty but the server, which is
// DBPath & "basis.mdb" when a Mandant is set.
int16_t DBConnectFelderLaden(const platform::vb::Variant& nr, const platform::vb::Variant& typ,
                             DBConnectFelder& felder);

// The ODBC driver of the main window's MySQL settings for engine type `n` into `treiber`. An
// empty value, "Text2" or "MySQL ODBC 5.2w Driver" gives "MySQL ODBC 5.1 Driver", which is
// then written back.
void ADO_GetMySQLTreiber(std::string& treiber, const platform::vb::Variant& n);

// The five fields of the main window's MySQL settings (user, password, server, port,
// database) for engine type `n`.
struct MySqlFelder {
  std::string user;
  std::string passwort;
  std::string server;
  std::string port;
  std::string dbname;
};

// What ADO_MySQLEinstellungenLaden shows: the stored fields, or the defaults of engine types
// 1, 3 and 5 (the SQL Server port 1430); for other engine types `felder` stays as it was.
void MySqlFelderLaden(const platform::vb::Variant& n, MySqlFelder& felder);

// The "&h" text of a password as it is stored: empty stays empty, a text that already starts
// with "&h" stays as it is, any other is scrambled (PasswortCodieren reads it back).
std::string PasswortFuerIni(const std::string& passwort);

// Makes a file that holds passwords readable and writable by its owner only (mode 0600).
// The file is a stored path; a missing file is left alone.
void PasswortDateiSchuetzen(std::string_view datei);

}  // namespace orvo
