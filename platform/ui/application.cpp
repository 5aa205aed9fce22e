#include "platform/ui/application.h"

#include <QtCore/QEvent>
#include <QtCore/QMetaEnum>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/ui/handler_errors.h"

namespace platform::ui {
namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The handler an event was going to: the receiver's objectName (its class when it has none),
// "_Click" for a button's release, else the event's type ("Timer", "MetaCall" for a queued
// slot, ...).
std::string HandlerName(const QObject* receiver, const QEvent* event) {
  std::string name = receiver == nullptr ? std::string("?") : receiver->objectName().toStdString();
  if (name.empty() && receiver != nullptr) name = receiver->metaObject()->className();
  if (event == nullptr) return name;
  const QEvent::Type type = event->type();
  if (qobject_cast<const QAbstractButton*>(receiver) != nullptr &&
      (type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease)) {
    return name + "_Click";
  }
  const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
  return name + "_" + (key != nullptr ? key : std::to_string(static_cast<int>(type)));
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportHandlerError(HandlerName(receiver, event), error.what());
  } catch (...) {
    ReportHandlerError(HandlerName(receiver, event), "unbekannter Fehler");
  }
  return false;
}

bool NeedsOffscreenPlatform() {
  return !EnvironmentSet("QT_QPA_PLATFORM") && !EnvironmentSet("DISPLAY") &&
         !EnvironmentSet("WAYLAND_DISPLAY");
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  // Qt reads the platform from the environment when the application is constructed. Setting it
  // here also hands it to child programs, which have no display either.
  if (NeedsOffscreenPlatform()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto app = std::make_unique<Application>(argc, argv);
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
