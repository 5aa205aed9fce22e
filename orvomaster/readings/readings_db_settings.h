#pragma once

#include <cstdint>
#include <string>

// The readings-database panel's own settings in Orvo.INI: the five fields of one engine type
// (key MySQL of section "MySQL" & Mandant & "_" & type), its ODBC driver (key MySQLTreiber),
// the chosen engine (key ListIndex of "MySQL" & Mandant) and the switch chkImportZStand of
// section "ADOMaster" & Mandant. The connection itself takes the settings of DB number 1.
namespace orvo {

// The five text boxes of the panel, as typed.
struct ReadingsDbFelder {
  std::string user;
  std::string passwort;
  std::string server;
  std::string port;
  std::string dbname;
};

// The label of the first of user, server, port and database that holds ";" (which would
// shift the later fields of the stored text); empty when none does. The password is stored
// as an "&h" text and may hold ";".
std::string ReadingsDbFeldMitSemikolon(const ReadingsDbFelder& felder);

// Stores the fields for engine type `typ` (password through PasswortFuerIni), the driver
// `treiber` beside them and `listIndex` as the chosen engine, then makes Orvo.INI readable by
// its owner only. A ";" in another field stores nothing: false, with the reason in
// LetzterFehler.
bool ReadingsDbEinstellungenSpeichern(const ReadingsDbFelder& felder, const std::string& treiber,
                                      int32_t typ, int32_t listIndex);

// Writes the state of chkImportZStand as " 1" or " 0", as the start reads it back.
void ImportZStandSchalterSpeichern(bool eingeschaltet);

// The database name the panel shows for the Mandant 9000 before a connect: by the numeric
// value of the collector's node address 9001 "_Mirv", 9002 "_Mirv2", 9003 "_Mirv3", 9004 or
// more "_Mirv4"; otherwise `aktuell` stays.
std::string ZStaendeDBNameFuerKnoten(const std::string& knotenadr, const std::string& aktuell);

}  // namespace orvo
