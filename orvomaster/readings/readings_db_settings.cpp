/*
 * Stores the readings-database panel's settings in Orvo.INI. The four fields other than the
 * password are first checked for ";", because the stored text is the five fields, each followed by
 * ";". When the check passes, the fields, the driver and the list index are written, and the
 * file's permissions are then tightened. Two further helpers write the import switch and pick a
 * database name from a node address.
 */
#include "orvomaster/readings/readings_db_settings.h"

#include <utility>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"

namespace orvo {

std::string ReadingsDbFeldMitSemikolon(const ReadingsDbFelder& felder) {
  // The order of this table decides which field is reported when several fields hold ";". The
  // password is left out of the check.
  const std::pair<const std::string*, const char*> pruefen[] = {
      {&felder.user, "MySQL User Name"},
      {&felder.server, "IP Addresse MySQL-Server"},
      {&felder.port, "Port MySQL"},
      {&felder.dbname, "MySQL Datenbank"}};
  for (const auto& [text, name] : pruefen) {
    if (text->find(';') != std::string::npos) return name;
  }
  return "";
}

bool ReadingsDbEinstellungenSpeichern(const ReadingsDbFelder& felder, const std::string& treiber,
                                      int32_t typ, int32_t listIndex) {
  const std::string feld = ReadingsDbFeldMitSemikolon(felder);
  if (!feld.empty()) {
    LetzterFehler = "Das Zeichen ; ist im Feld " + feld + " nicht erlaubt.";
    return false;
  }
  // For MandantSuffix "9000" and typ 5 this gives "MySQL9000_5".
  const std::string section = "MySQL" + MandantSuffix + "_" + std::to_string(typ);
  const std::string text = felder.user + ";" + PasswortFuerIni(felder.passwort) + ";" +
                           felder.server + ";" + felder.port + ";" + felder.dbname + ";";
  platform::ini::WritePrivateProfileString(section, "MySQL", text, kOrvoIni);
  platform::ini::WritePrivateProfileString(section, "MySQLTreiber", treiber, kOrvoIni);
  // ListIndex sits in the section without the type, so one value is shared by all engine types.
  platform::ini::WritePrivateProfileString("MySQL" + MandantSuffix, "ListIndex",
                                           std::to_string(listIndex), kOrvoIni);
  // Run after all three writes, so it covers the final file.
  PasswortDateiSchuetzen(kOrvoIni);
  return true;
}

void ImportZStandSchalterSpeichern(bool eingeschaltet) {
  platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, "chkImportZStand",
                                           eingeschaltet ? " 1" : " 0", kOrvoIni);
}

std::string ZStaendeDBNameFuerKnoten(const std::string& knotenadr, const std::string& aktuell) {
  // Val reads only the leading number: "90a1" gives 90 and "" gives 0, so neither matches and
  // `aktuell` is returned.
  const double knoten = platform::vb::Val(knotenadr);
  if (knoten == 9001) return "_Mirv";
  if (knoten == 9002) return "_Mirv2";
  if (knoten == 9003) return "_Mirv3";
  // Every value from 9004 upward, such as 9650, maps to the same name.
  if (knoten >= 9004) return "_Mirv4";
  return aktuell;
}

}  // namespace orvo
