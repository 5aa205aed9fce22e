#include "orvomaster/database/system_connections.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/connection_defaults.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/failed_start.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_log.h"
#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/connection_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/system_services.h"
#include "platform/db/dao_engine.h"
#include "platform/ui/message_box.h"
#include "platform/ui/unattended.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;
namespace ui = platform::ui;

// Runs one step whose failure the caller ignores.
void Try(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// Connects `conn` with the settings of slot `nr` through ADO_ConnectDB (anlegen False) and,
// on success, sets `typ_global` from the configured type field.
bool ConnectSlot(db::Connection& conn, size_t nr, uint8_t& typ_global) {
  int16_t typ = DBTypWert(DBTyp[nr]);
  if (ADO_ConnectDB(conn, typ, DBUser[nr], DBPasswort[nr], DBServer[nr], DBPort[nr], DBName[nr],
                    DBTreiber[nr], false) != -1) {
    return false;
  }
  typ_global = static_cast<uint8_t>(DBTypWert(DBTyp[nr]));
  return true;
}

// Closes a connection and starts afresh with a closed one.
void Release(db::Connection& conn) {
  Try([&] { conn.Close(); });
  conn = db::Connection();
}

// Line `i` of the connection file, the list made long enough first.
std::string& ZantLine(size_t i) {
  if (DBVerbindungZant.size() <= i) DBVerbindungZant.resize(i + 1);
  return DBVerbindungZant[i];
}

// True when DBPath lies in the customer-data folder of the setting (none when unset).
bool InKundendatenOrdner() {
  const std::string folder = KundendatenOrdner();
  return !folder.empty() && vb::InStr(vb::UCase(DBPath), vb::UCase("\\" + folder + "\\")) > 0;
}

// The message of a database that cannot be opened at start: its file or server and the
// connection text of adobasis, its password shown as "***", never in clear.
std::string OpenFailure(const std::string& where) {
  return "Fehler beim öffnen der Datenbank " + where + "\r" + adobasis.ConnectionStringMasked() +
         "\r";
}

// Shows the failure, then the settings form when an operator can answer it, and ends.
void FailStart(const std::string& where) {
  const std::string message = OpenFailure(where);
  ui::MsgBox(message, ui::vbOKOnly);
  if (ActionAfterFailedStart() == FailedStartAction::kShowSettings) EinstellungenZeigen();
  EndAfterFailedStart(ui::OneLine(message));
}

}  // namespace

bool ADO_ConnectBasis() {
  ADO_GetDBConnectArrays(vb::Variant::Long(0));
  Release(adobasis);
  if (DBServer[0].empty()) DBServer[0] = DBPath + BasisDBName;
  return ConnectSlot(adobasis, 0, adobasisTyp);
}

bool ADO_ConnectZStaende(int32_t nebenMandant) {
  ADO_GetDBConnectArrays(vb::Variant::Long(1));
  Release(ado_ZStaende);
  const double mandant = MandantSuffix.empty() ? -1 : vb::Val(MandantSuffix);
  if (mandant == 9000 && nebenMandant != 0) {
    if (nebenMandant == 9001) DBName[1] = "_mirv";
    if (nebenMandant == 9002) DBName[1] = "_mirv2";
    if (nebenMandant == 9003) DBName[1] = "_mirv3";
  }
  if (mandant == 9004) DBName[1] = "_mirv4";
  if (mandant == 9006) DBName[1] = "_mirv6";
  bool connected = false;
  if (DBServer[1].empty()) {
    LetzterFehler = "Keine IP bzw. kein DBName angegeben.";
  } else {
    connected = ConnectSlot(ado_ZStaende, 1, ado_ZStaendeTyp);
  }
  if (!connected) LogSchreiben("Fehler Connect to Lumio errorcoe = " + LetzterFehler);
  return connected;
}

bool ADO_ConnectRohdaten(const std::string& pfad) {
  ADO_GetDBConnectArrays(vb::Variant::Long(2));
  if (!pfad.empty()) DBServer[2] = pfad;
  Try([] { rohdaten.Close(); });
  if (DBServer[2].empty()) {
    if (RohdatenDBName.empty()) RohdatenDBName = "rohdaten.mdb";
    DBServer[2] = DBPath + RohdatenDBName;
    DBTyp[2] = "1";
  }
  return ConnectSlot(rohdaten, 2, rohdatenTyp);
}

bool ADO_ConnectExport() {
  ADO_GetDBConnectArrays(vb::Variant::Long(3));
  if (DBName[3].empty() && MandantNr != "600") {
    // The export goes to the portal database on the readings database's server.
    DBName[3] = "Lu~mio";
    DBTyp[3] = DBTyp[1];
    DBUser[3] = DBUser[1];
    DBPasswort[3] = DBPasswort[1];
    DBServer[3] = DBServer[1];
    DBPort[3] = DBPort[1];
    DBTreiber[3] = DBTreiber[1];
    Try([] {
      ADO_DBConnectSpeichern(vb::Variant::Long(3), DBTyp[3], DBUser[3], DBPasswort[3], DBServer[3],
                             DBPort[3], DBName[3], DBTreiber[3]);
    });
  }
  if (MandantNr == "600" && DBTypWert(DBTyp[3]) == 0) DBTyp[3] = "3";
  adoExport = db::Connection();
  LetzterFehler = "";
  if (ConnectSlot(adoExport, 3, adoExportTyp)) return true;
  LogSchreiben("Connect DB :");
  LogSchreiben("DB Typ : " + DBTyp[3]);
  LogSchreiben("DB txt_User : " + DBUser[3]);
  LogSchreiben("DB txt_IP : " + DBServer[3]);
  LogSchreiben("DB txt_Port : " + DBPort[3]);
  LogSchreiben("DB txt_DB : " + DBName[3]);
  LogSchreiben("DB txt_Treiber : " + DBTreiber[3]);
  LogSchreiben("Errorcode = " + LetzterFehler);
  return false;
}

void ReadStartConnection() {
  if (Computername.empty()) Computername = GetComputername();
  ZantConfLesen();
  KommandozeileAuswerten(MandantNr);
  const bool mandant1450 = MandantNr == "1450";
  if (mandant1450) {
    DBTypBasis = 4;
  } else {
    ZantLine(0) = "0";
    DBTypBasis = 1;
  }
  MandantSuffix = MandantNr;
  BasisDBName = "basis.mdb";
  IniPfadeLesen(".\\orvo.ini", MandantNr, DBPath, DatenPath);
  if (MandantNr == "6000" && InKundendatenOrdner()) BasisDBName = "basis32.mdb";
  if (vb::Val(ZantLine(0)) == 1 && mandant1450 && InKundendatenOrdner()) {
    BasisDBName = "basis32.mdb";
    DBTypBasis = 1;
    ZantLine(0) = "0";
  }
  if (vb::Val(ZantLine(0)) == 0) {
    // The base database is the file in the Mandant's database folder.
    ZantLine(0) = "1";
    ZantLine(2) = "";
    ZantLine(3) = "";
    ZantLine(1) = DBPath + BasisDBName;
    ZantLine(4) = "1";
    DBTypBasis = 1;
    RohdatenDBName = "Rohdaten.mdb";
    RohdatenPfad = DBPath;
  }
}

void ADO_OeffneBasisMDB(bool frageRohdaten, bool weiterBeiFehler) {
  InstallDatabaseHooks();
  ReadStartConnection();
  const bool mandant1450 = MandantNr == "1450";
  const std::string server = ZantLine(1);
  const std::string user = ZantLine(2);
  const std::string passwort = ZantLine(3);
  const std::string katalog = ZantLine(4);
  if (ADO_ConnectDBStart(adobasis, DBTypBasis, user, passwort, server, katalog, "") != -1 &&
      !weiterBeiFehler) {
    FailStart(server);
    return;
  }

  if (!mandant1450) {
    const std::string datei = RohdatenPfad + RohdatenDBName;
    if (ADO_ConnectDBStart(rohdaten, 1, "", "", datei, "1", "") != -1 && frageRohdaten) {
      const int answer =
          ui::MsgBox(OpenFailure(datei) + "\r Soll das Programm beendet werden?", ui::vbYesNo);
      if (answer == ui::vbYes) {
        EndAfterFailedStart(ui::OneLine(OpenFailure(datei)));
      } else {
        EinstellungenZeigen();
      }
    }
    return;
  }
  // The Mandant 1450 keeps its raw data in the base database.
  if (ADO_ConnectDBStart(rohdaten, DBTypBasis, user, passwort, server, katalog, "") != -1 &&
      !weiterBeiFehler) {
    FailStart(server);
  }
}

bool OpenStartDatabases() {
  InstallDatabaseHooks();
  ADO_InitDatenbanktxtArrays();
  const std::string server = ZantLine(1);
  const std::string user = ZantLine(2);
  const std::string passwort = ZantLine(3);
  const std::string katalog = ZantLine(4);
  if (ADO_ConnectDBStart(adobasis, DBTypBasis, user, passwort, server, katalog, "") != -1) {
    FailStart(server);
    return false;
  }
  adobasisTyp = static_cast<uint8_t>(DBTypBasis);
  if (ADO_ConnectRohdaten("")) return false;
  // The settings of DB number 2 do not open: the raw-data file of the database folder, or
  // for the Mandant 1450 its base database, which then holds the raw data.
  rohdaten = db::Connection();
  if (MandantNr == "1450") {
    if (ADO_ConnectDBStart(rohdaten, DBTypBasis, user, passwort, server, katalog, "") != -1) {
      FailStart(server);
      return false;
    }
    rohdatenTyp = static_cast<uint8_t>(DBTypBasis);
    return true;
  }
  const std::string datei = RohdatenPfad + RohdatenDBName;
  if (ADO_ConnectDBStart(rohdaten, 1, "", "", datei, "1", "") != -1) {
    FailStart(datei);
    return false;
  }
  rohdatenTyp = 1;
  return true;
}

void CloseAlleDB() {
  Try([] { LogSchreiben("Close Alle DB "); });
  struct Named {
    db::Connection* connection;
    const char* line;
  };
  for (const Named& named :
       {Named{&adobasis, "Close DB Basis"}, Named{&ado_ZStaende, "Close DB ado_ZStaende"},
        Named{&rohdaten, "Close DB rohdaten"}, Named{&adoExport, "Close DB adoExport"}}) {
    Try([&] {
      if (named.connection->State() == db::adStateClosed) return;
      LogSchreiben(named.line);
      named.connection->Close();
    });
  }
  Try([] { LogSchreiben("Fertig DB Close Alle"); });
  // Everything open in the DAO engine, the newest first.
  Try([] {
    auto workspaces = db::dao::DBEngine().Workspaces();
    for (auto ws = workspaces.rbegin(); ws != workspaces.rend(); ++ws) {
      Try([&] {
        auto databases = ws->Databases();
        for (auto database = databases.rbegin(); database != databases.rend(); ++database) {
          Try([&] {
            auto recordsets = database->Recordsets();
            for (auto rs = recordsets.rbegin(); rs != recordsets.rend(); ++rs) {
              Try([&] { rs->Close(); });
            }
            database->Close();
          });
        }
        ws->Close();
      });
    }
  });
}

void InstallDatabaseHooks() {
  SetCloseAlleDB(CloseAlleDB);
  LogTabelleAnbinden();
}

}  // namespace orvo
