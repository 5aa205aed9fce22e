/*
 * Reads and writes the connection settings of the DB numbers in the installation's INI file, under
 * section names built from the global MandantSuffix. ADO_GetDBConnectArrays splits the seven-field
 * "txtConnectDBNr" entry into one slot of the global arrays. ADO_DBConnectSpeichern writes the
 * same fields under two keys and then restricts the file's mode. DBConnectFelderLaden and
 * MySqlFelderLaden return the stored fields or fall back to built-in defaults that use DBPath and
 * connection_defaults.h. PasswortFuerIni gives the "&h" form in which every stored password is
 * kept.
 */
#include "orvomaster/database/connection_settings.h"

#include <sys/stat.h>

#include <vector>

#include "orvomaster/database/connection_defaults.h"
#include "orvomaster/foundation/connection_secrets.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_path.h"
#include "platform/text/codepage.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The driver that replaces an empty or unusable MySQL driver name.
constexpr const char* kMySqlTreiber = "MySQL ODBC 5.1 Driver";

// The MySQL settings section of an engine type: "MySQL" & Mandant & "_" & n, n without
// leading zeros.
std::string MySqlSektion(const vb::Variant& n) {
  // CStr leaves the number unpadded, so with MandantSuffix "005" and n 5 the section is
  // "MySQL005_5", unlike the "00" form of DBSektion.
  return "MySQL" + MandantSuffix + "_" + vb::CStr(n);
}

// Slot `nr` as an index of the arrays; the callers pass 0 to 5 only.
size_t Slot(const vb::Variant& nr) { return static_cast<size_t>(vb::CLng(nr)); }

}  // namespace

std::string DBSektion(const vb::Variant& nr) {
  // Format pads to two digits: nr 3 gives "DB005_03", while nr 12 stays "DB005_12".
  return "DB" + MandantSuffix + "_" + vb::Format(nr, "00");
}

std::string DBTypSektion(const vb::Variant& nr, const vb::Variant& typ) {
  return DBSektion(nr) + "_" + vb::Format(typ, "00");
}

int16_t DBTypWert(std::string_view typ) {
  // Val reads the leading number of the text, so "03" gives 3; the cast then truncates toward
  // zero, so "3.7" gives 3.
  const double value = vb::Val(typ);
  // A value outside int16_t is mapped to 0 rather than cast, because casting an out-of-range
  // double is undefined.
  if (value < -32768 || value > 32767) return 0;
  return static_cast<int16_t>(value);
}

int16_t ADO_GetDBConnectArrays(const vb::Variant& nr, std::array<std::string, 6>& typ,
                               std::array<std::string, 6>& user,
                               std::array<std::string, 6>& passwort,
                               std::array<std::string, 6>& server, std::array<std::string, 6>& port,
                               std::array<std::string, 6>& dbname,
                               std::array<std::string, 6>& treiber) {
  const std::string section = DBSektion(nr);
  const std::string value = GetIniWert(section, "txtConnectDBNr", kOrvoIni);
  // The pointers follow the order of the stored text, type first: the entry "01;;;path;;;;" puts
  // "01" in typ, empty user and password, and the path in server.
  std::array<std::string, 6>* fields[] = {&typ,  &user,   &passwort, &server,
                                          &port, &dbname, &treiber};
  const size_t slot = Slot(nr);
  if (value.empty()) {
    // Clearing the slot keeps values from an earlier read of this DB number from surviving a
    // removed entry.
    for (auto* field : fields) field->at(slot).clear();
    LetzterFehler = "Keinen Eintrag Für DB Nr " + vb::CStr(nr) + " gefunden : " + section;
    return -2;
  }
  // The password lands in its slot as stored, still an "&h" text; nothing here decodes it.
  for (int16_t i = 0; i < 7; ++i) fields[i]->at(slot) = TextFieldGet(value, i, ";");
  return 0;
}

void ADO_InitDatenbanktxtArrays() {
  // The results are ignored, so a missing entry only clears its slot, and LetzterFehler names the
  // last missing DB number.
  for (int32_t nr = 0; nr <= 3; ++nr) ADO_GetDBConnectArrays(vb::Variant::Long(nr));
}

int16_t ADO_DBConnectSpeichern(const vb::Variant& nr, const vb::Variant& typ,
                               const std::string& user, const std::string& passwort,
                               const std::string& server, const std::string& port,
                               const std::string& dbname, const std::string& treiber) {
  // The password is encoded once, so both keys receive the same "&h" text; the trailing ";" ends
  // the driver field.
  const std::string fields = user + ";" + PasswortFuerIni(passwort) + ";" + server + ";" + port +
                             ";" + dbname + ";" + treiber + ";";
  // This write's result is not checked; only the "txtConnectDBNr" write decides the return value.
  platform::ini::WritePrivateProfileString(DBTypSektion(nr, typ), "txtConnect", fields, kOrvoIni);
  const bool written = platform::ini::WritePrivateProfileString(
      DBSektion(nr), "txtConnectDBNr", vb::Format(typ, "00") + ";" + fields, kOrvoIni);
  // Runs after both writes, so the file as rewritten ends up with mode 0600.
  PasswortDateiSchuetzen(kOrvoIni);
  return written ? 1 : 0;
}

int16_t DBConnectFelderLaden(const vb::Variant& nr, const vb::Variant& typ,
                             DBConnectFelder& felder) {
  const std::string value = GetIniWert(DBTypSektion(nr, typ), "txtConnect", kOrvoIni);
  if (!value.empty()) {
    felder.user = TextFieldGet(value, 0, ";");
    felder.passwort = TextFieldGet(value, 1, ";");
    felder.server = TextFieldGet(value, 2, ";");
    felder.port = TextFieldGet(value, 3, ";");
    felder.dbname = TextFieldGet(value, 4, ";");
    felder.treiber = TextFieldGet(value, 5, ";");
    return 0;
  }
  // typ may arrive as a number or as a text such as "03"; both give the same engine number here.
  const int16_t engine = DBTypWert(vb::CStr(typ));
  felder.user = StandardDBBenutzer();
  felder.passwort = StandardDBPasswort();
  felder.server = "127.0.0.1";
  // Only engine 3 gets "1433"; every other engine, engine 2 included, gets "3306". felder.treiber
  // is never touched, so the caller's driver stays.
  felder.port = engine == 3 ? "1433" : "3306";
  felder.dbname = "_";
  if (engine == 1) {
    felder.user.clear();
    felder.passwort.clear();
    // With no Mandant set the server is left empty, because no Mandant folder path exists.
    felder.server = MandantSuffix.empty() ? "" : DBPath + "basis.mdb";
    felder.port.clear();
    felder.dbname.clear();
  }
  return -1;
}

void ADO_GetMySQLTreiber(std::string& treiber, const vb::Variant& n) {
  const std::string section = MySqlSektion(n);
  const std::string value = GetIniWert(section, "MySQLTreiber", kOrvoIni);
  // The rejected values are replaced and the replacement written back, so the next read takes the
  // first branch.
  if (!value.empty() && value != "Text2" && value != "MySQL ODBC 5.2w Driver") {
    treiber = value;
    return;
  }
  treiber = kMySqlTreiber;
  platform::ini::WritePrivateProfileString(section, "MySQLTreiber", kMySqlTreiber, kOrvoIni);
}

void MySqlFelderLaden(const vb::Variant& n, MySqlFelder& felder) {
  const std::string value = GetIniWert(MySqlSektion(n), "MySQL", kOrvoIni);
  if (!value.empty()) {
    felder = {TextFieldGet(value, 0, ";"), TextFieldGet(value, 1, ";"), TextFieldGet(value, 2, ";"),
              TextFieldGet(value, 3, ";"), TextFieldGet(value, 4, ";")};
    return;
  }
  // Only types 1, 3 and 5 have defaults; any other type returns felder exactly as the caller
  // passed it.
  switch (vb::CLng(n)) {
    case 1:
      felder = {"", "", DBPath + "basis.mdb", "", ""};
      break;
    case 3:
      felder = {StandardSqlServerBenutzer(), "", "127.0.0.1", "1430", "Online"};
      break;
    case 5:
      felder = {StandardMySqlBenutzer(), "", "127.0.0.1", "3306", "_"};
      break;
    default:
      break;
  }
}

std::string PasswortFuerIni(const std::string& passwort) {
  // The prefix test is case-sensitive: a text starting with "&H" is encoded again.
  if (passwort.empty() || passwort.rfind("&h", 0) == 0) return passwort;
  // The "&h" text: every Windows-1252 code XOR the key, used in turn, as two hex digits.
  const std::vector<uint8_t> key = PasswordTextKey();
  // Conversion to Windows-1252 gives one byte per character, so a six-letter password becomes "&h"
  // plus twelve hex digits; the key bytes repeat from the start once i passes the key's length.
  const std::string codes = platform::text::Utf8ToCp1252(passwort);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "&h";
  for (size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<uint8_t>(static_cast<uint8_t>(codes[i]) ^ key[i % key.size()]);
    // High nibble first, in uppercase digits.
    text += kHex[code >> 4];
    text += kHex[code & 0x0F];
  }
  return text;
}

void PasswortDateiSchuetzen(std::string_view datei) {
  const std::optional<std::string> path = platform::ini::ProfileFilePath(datei);
  // chmod's result is ignored; a path that ProfileFilePath cannot resolve leaves the file
  // untouched.
  if (path) ::chmod(path->c_str(), S_IRUSR | S_IWUSR);
}

}  // namespace orvo
