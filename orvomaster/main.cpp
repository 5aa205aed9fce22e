// Entry point of OrvoMaster: the window program that also runs unattended.
#include <QApplication>
#include <iostream>
#include <string>

#include "orvomaster/acquisition/collector_check.h"
#include "orvomaster/acquisition/station_values_connection.h"
#include "orvomaster/database/forms/settings_form.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/schema/basis_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/installation_lock.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/basis_start.h"
#include "orvomaster/readings/readings_entry_connection.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"
#include "platform/ui/application.h"
#include "platform/ui/unattended.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace {

// The command line as the program reads it: the arguments joined by single blanks.
std::string JoinedCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// The settings of the run, in the order the rest of the program relies on: start folder,
// connection file, Mandant, folders from the INI file and the connection of the base
// database. From then on the process holds the lock of its database folder, so that no other
// process of the installation replaces a database file under it.
void ReadRunSettings() {
  orvo::AktVerzeichnis = orvo::GetAktuellesVerzeichnis();
  orvo::ReadStartConnection();
  orvo::TakeSharedInstallationLock(orvo::DBPath);
}

// The layout version of the basis database this program works on.
constexpr const char* kBasisVersion = "4.65";

// "<name> offen", or "<name> nicht offen: <reason>" after a failed connect.
std::string OpenState(const std::string& name, bool open) {
  return name + (open ? " offen" : " nicht offen: " + orvo::LetzterFehler);
}

// Opens the system's connections: the basis database through DAO, brought to the layout of
// this program version, then the base and raw-data databases by the start's connection
// (when either cannot be opened the start ends, after the settings form when an operator is
// there), then the readings and export databases from the settings of their DB numbers. The
// readings database has no default settings: without them it stays closed.
std::string OpenDatabases() {
  orvo::InstallDatabaseHooks();
  orvo::InstallEinstellungenZeigen();
  orvo::OeffneBasisMDBStart(orvo::BasisDBName);
  orvo::BasisdatenbankUpdate("OrvoVersionmaster", platform::vb::Variant(kBasisVersion), false);
  orvo::OpenStartDatabases();
  std::string states = "Basis offen";
  states += ", " + OpenState("Zählerstände", orvo::ADO_ConnectZStaende(0));
  states += ", Rohdaten offen";
  orvo::ADO_RohdatenbankUpdate(orvo::rohdaten, true);
  states += ", " + OpenState("Export", orvo::ADO_ConnectExport());
  return states;
}

}  // namespace

int main(int argc, char** argv) {
  orvo::Kommandozeile = JoinedCommandLine(argc, argv);
  auto app = platform::ui::StartApplication(argc, argv);
  // Message boxes that nobody sees are kept in the daily log.
  platform::ui::SetMessageLogHook([](const std::string& line) { orvo::LogSchreiben(line); });
  const bool unattended = platform::vb::InStr(" " + orvo::Kommandozeile + " ", " AUTO ") > 0;
  platform::ui::SetUnattended(unattended);

  // The online pass hands its trends to the virtual-meter computation's working table.
  orvo::ZaehlerWerteAnbinden();
  // The counter-file buttons reach the readings entry through their seam.
  orvo::ConnectReadingsEntry();
  orvo::ConnectStationValuesReader();
  ReadRunSettings();
  orvo::LogSchreiben("Start OrvoMaster " + orvo::Kommandozeile);
  const std::string databases = OpenDatabases();

  std::cout << "OrvoMaster gestartet in " << orvo::AktVerzeichnis << " mit \""
            << orvo::Kommandozeile << "\"" << (unattended ? " (unbeaufsichtigt)" : "")
            << ", Plattform " << QApplication::platformName().toStdString() << "\n"
            << "  Mandant        " << orvo::MandantNr << "\n"
            << "  DB-Ordner      " << orvo::DBPath << "\n"
            << "  Daten          " << orvo::DatenPath << "\n"
            << "  Datenbanken    " << databases << "\n"
            << "  Tagesprotokoll " << orvo::DBPath << "LOG" << orvo::MandantSuffix << "\\"
            << platform::vb::Format(platform::vb::Now(), "yymmdd") << "ed.log\n"
            << std::flush;
  if (unattended) orvo::CheckTolvCollectors(std::cout);
  orvo::ProgrammBeenden();
  return 0;
}
