#include "platform/ui/application.h"

#include <QtWidgets/QApplication>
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
  return std::make_unique<QApplication>(argc, argv);
}

bool IsHeadless() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return true;
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace platform::ui
