#include "orvomaster/program/program_start.h"

#include <QApplication>
#include <string>

#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/service_mode.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/forms/last_reading_form.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/startup_clock.h"
#include "orvomaster/program/startup_sequence.h"
#include "orvomaster/program/startup_words.h"
#include "platform/ui/application.h"
#include "platform/ui/unattended.h"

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
  StartUhrAusUmgebung();
  auto app = platform::ui::StartApplication(argc, argv);
  const bool stationsLesen = !GetCommandParameter("-R").IsEmpty();
  // Unattended roads and the hidden last-reading form have no operator: no box may wait.
  platform::ui::SetUnattended(AutoStart() || NurZStaende() || (stationsLesen && !ServiceModus()));

  ConnectProgram(nullptr);
  if (stationsLesen) return RunStationMBusRead();
  frmZuvereDirere fenster;
  ConnectProgram(&fenster);
  StartZustand zustand;
  HauptfensterLaden(fenster, zustand);
  // The interactive road: the window stays open until the operator ends the program.
  return QApplication::exec();
}

}  // namespace orvo
