#include "platform/ui/application.h"

#include <QtWidgets/QApplication>
#include <clocale>
#include <cstdlib>

namespace platform::ui {
namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool NeedsOffscreenPlatform() {
  return !EnvironmentSet("QT_QPA_PLATFORM") && !EnvironmentSet("DISPLAY") &&
         !EnvironmentSet("WAYLAND_DISPLAY");
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  // Qt reads the platform from the environment when the application is constructed. Setting it
  // here also hands it to child programs, which have no display either.
  if (NeedsOffscreenPlatform()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto app = std::make_unique<QApplication>(argc, argv);
  // Qt hands the desktop locale to the whole process; under de_DE.UTF-8 printf and strtod
  // would then write and read "1,5". Numbers in files, SQL and telegrams are written with a
  // point, and the VB layer has its own regional settings, so numbers stay in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  return app;
}

bool IsHeadless() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return true;
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace platform::ui
