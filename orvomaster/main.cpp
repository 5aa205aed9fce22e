// Entry point of OrvoMaster: the window program that also runs unattended.
#include <QApplication>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/unattended.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::string command_line = JoinedCommandLine(argc, argv);
  auto app = platform::ui::StartApplication(argc, argv);
  const bool unattended = (" " + command_line + " ").find(" AUTO ") != std::string::npos;
  platform::ui::SetUnattended(unattended);

  std::cout << "OrvoMaster gestartet in " << std::filesystem::current_path().string()
            << " mit \"" << command_line << "\"" << (unattended ? " (unbeaufsichtigt)" : "")
            << ", Plattform " << QApplication::platformName().toStdString() << "\n";
  std::cout << "OrvoMaster beendet\n";
  return 0;
}
