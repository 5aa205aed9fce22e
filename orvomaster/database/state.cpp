#include "orvomaster/database/state.h"

namespace orvo {

namespace {

// Closes an open connection, ignoring what the engine says, and replaces it by a fresh one.
void Release(platform::db::Connection& connection) {
  try {
    connection.Close();
  } catch (...) {
  }
  connection = platform::db::Connection();
}

}  // namespace

void ResetDatabaseState() {
  for (auto* fields : {&DBTyp, &DBUser, &DBPasswort, &DBServer, &DBPort, &DBName, &DBTreiber}) {
    *fields = {};
  }
  AktMySQLTreiber.clear();
  AktMySQLTyp = 0;
  Release(adobasis);
  Release(ado_ZStaende);
  Release(rohdaten);
  Release(adoExport);
  adobasisTyp = 0;
  ado_ZStaendeTyp = 0;
  rohdatenTyp = 0;
  adoExportTyp = 0;
  DBTypBasis = 0;
  AktDBNr = 0;
  RohdatenDBName.clear();
  RohdatenPfad.clear();
  Computername.clear();
  LumioKundenID = 0;
  try {
    if (daoBasis.IsOpen()) daoBasis.Close();
  } catch (...) {
  }
  daoBasis = platform::db::dao::Database();
  BasisOffen = 0;
}

}  // namespace orvo
