#include "orvomaster/program/program_start.h"

#include <QApplication>
#include <iostream>
#include <string>

#include "orvomaster/acquisition/collector_check.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/schema/basis_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/installation_lock.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/service_mode.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/basis_start.h"
#include "orvomaster/mbus/forms/last_reading_form.h"
#include "orvomaster/program/connections.h"
#include "platform/ui/application.h"
#include "platform/ui/unattended.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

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
  AktVerzeichnis = GetAktuellesVerzeichnis();
  ReadStartConnection();
  TakeSharedInstallationLock(DBPath);
}

// The layout version of the basis database this program works on.
constexpr const char* kBasisVersion = "4.65";

// "<name> offen", or "<name> nicht offen: <reason>" after a failed connect.
std::string OpenState(const std::string& name, bool open) {
  return name + (open ? " offen" : " nicht offen: " + LetzterFehler);
}

// Opens the system's connections: the basis database through DAO, brought to the layout of
// this program version, then the base and raw-data databases by the start's connection
// (when either cannot be opened the start ends, after the settings form when an operator is
// there), then the readings and export databases from the settings of their DB numbers. The
// readings database has no default settings: without them it stays closed.
std::string OpenDatabases() {
  OeffneBasisMDBStart(BasisDBName);
  BasisdatenbankUpdate("OrvoVersionmaster", platform::vb::Variant(kBasisVersion), false);
  OpenStartDatabases();
  std::string states = "Basis offen";
  states += ", " + OpenState("Zählerstände", ADO_ConnectZStaende(0));
  states += ", Rohdaten offen";
  ADO_RohdatenbankUpdate(rohdaten, true);
  states += ", " + OpenState("Export", ADO_ConnectExport());
  return states;
}

// The start with "-R": the M-Bus last-reading form in place of the main window reads the
// station's last M-Bus telegrams and ends the program itself (status 0 when it stored rows).
// With the service word it stays open until the operator ends it.
int RunStationMBusRead() {
  AktVerzeichnis = GetAktuellesVerzeichnis();
  frmMBusLetzteAuslesung form;
  form.Form_Load();
  if (form.isVisible()) QApplication::exec();
  ProgrammBeenden(form.EndStatus());
  return form.EndStatus();
}

}  // namespace

int RunProgram(int argc, char** argv) {
  Kommandozeile = JoinedCommandLine(argc, argv);
  auto app = platform::ui::StartApplication(argc, argv);
  const bool unattended = platform::vb::InStr(" " + Kommandozeile + " ", " AUTO ") > 0;
  const bool stationsLesen = !GetCommandParameter("-R").IsEmpty();
  // The hidden last-reading form has no operator either: no box may wait for one.
  platform::ui::SetUnattended(unattended || (stationsLesen && !ServiceModus()));

  ConnectProgram(nullptr);
  if (stationsLesen) return RunStationMBusRead();
  ReadRunSettings();
  LogSchreiben("Start OrvoMaster " + Kommandozeile);
  const std::string databases = OpenDatabases();

  std::cout << "OrvoMaster gestartet in " << AktVerzeichnis << " mit \"" << Kommandozeile << "\""
            << (unattended ? " (unbeaufsichtigt)" : "") << ", Plattform "
            << QApplication::platformName().toStdString() << "\n"
            << "  Mandant        " << MandantNr << "\n"
            << "  DB-Ordner      " << DBPath << "\n"
            << "  Daten          " << DatenPath << "\n"
            << "  Datenbanken    " << databases << "\n"
            << "  Tagesprotokoll " << DBPath << "LOG" << MandantSuffix << "\\"
            << platform::vb::Format(platform::vb::Now(), "yymmdd") << "ed.log\n"
            << std::flush;
  if (unattended) CheckTolvCollectors(std::cout);
  ProgrammBeenden();
  return 0;
}

}  // namespace orvo
