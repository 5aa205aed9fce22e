#pragma once

#include <QtWidgets/QApplication>
#include <memory>

namespace platform::ui {

// The program's application object. Its event dispatch is the safety net of every event
// handler, timer handler and slot that Qt calls: an exception that leaves one is reported
// (ReportHandlerError, named by the receiver's objectName and the event) instead of unwinding
// out of the event loop, the event counts as not handled, and the program goes on.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

// Creates the program's application object (Application). Without a display (neither DISPLAY nor
// WAYLAND_DISPLAY set) it runs on Qt's "offscreen" platform, so an unattended run on a server
// starts and never waits for a window; a platform already chosen in QT_QPA_PLATFORM is kept. The
// numbers of the process stay in the C locale (LC_NUMERIC), whatever desktop locale Qt takes up.
// `argc` and `argv` must outlive the application, as Qt requires.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// True when the environment names neither a display (DISPLAY, WAYLAND_DISPLAY) nor a Qt platform
// (QT_QPA_PLATFORM): StartApplication then chooses the offscreen platform.
bool NeedsOffscreenPlatform();

// True when no one can see a window: there is no QApplication, or it runs on a platform
// without a screen (offscreen, minimal). Dialogs then answer by themselves.
bool IsHeadless();

}  // namespace platform::ui
