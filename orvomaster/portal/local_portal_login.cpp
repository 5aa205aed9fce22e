/*
 * Builds the local portal database login from section "LumioLokal" of Orvo.INI and opens the
 * connection with it. Each key that is missing or empty falls back to its default. The password is
 * the built-in one when empty, is decoded with PasswortCodieren when it starts with "&h", and is
 * otherwise taken as written.
 */
#include "orvomaster/portal/local_portal_login.h"

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/connection_defaults.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/password_text.h"

namespace orvo {

namespace {

constexpr const char* kSektion = "LumioLokal";

// An empty value counts as missing, so a key written without a value still takes the default.
std::string Wert(const char* key, const std::string& vorgabe) {
  const std::string wert = GetIniWert(kSektion, key, kOrvoIni);
  return wert.empty() ? vorgabe : wert;
}

}  // namespace

LumioLokalZugang LumioLokalZugangLesen() {
  LumioLokalZugang zugang;
  zugang.server = Wert("Server", "127.0.0.1");
  zugang.port = Wert("Port", "3306");
  zugang.user = Wert("User", "quelmroot");
  zugang.treiber = Wert("Treiber", "MySQL ODBC 5.1 Driver");
  // The password is read without Wert because its default is computed and because it may need
  // decoding.
  std::string passwort = GetIniWert(kSektion, "PWD", kOrvoIni);
  if (passwort.empty()) {
    zugang.passwort = StandardDBPasswort();
  } else if (passwort.rfind("&h", 0) == 0) {
    PasswortCodieren(passwort, zugang.passwort);
  } else {
    zugang.passwort = passwort;
  }
  return zugang;
}

bool LumioLokalVerbinden(platform::db::Connection& conn) {
  const LumioLokalZugang z = LumioLokalZugangLesen();
  return ADO_LumioKundenDBNrLesen(conn, z.server, z.port, z.user, z.passwort, z.treiber);
}

}  // namespace orvo
