/*
 * Lists the program's top-level Qt widgets as TopLevelWindow entries, each keyed by the widget's
 * address, and closes them all at the end. Both the title search and the title lookup go through
 * Lister, a function-local static that holds ProgramWindows until SetWindowLister replaces it. A
 * replacement holds for every later call, so tests can present any list of windows. The lists are
 * built afresh on each call.
 */
#include "orvomaster/foundation/window_services.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

std::vector<TopLevelWindow> ProgramWindows() {
  std::vector<TopLevelWindow> windows;
  // With no QApplication there are no widgets, so the list stays empty.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = widget->windowType();
    // Only plain windows and dialogs without FramelessWindowHint count as bordered; every other
    // window type counts as having no border.
    const bool framed = (type == Qt::Window || type == Qt::Dialog) &&
                        !widget->windowFlags().testFlag(Qt::FramelessWindowHint);
    // The handle is the widget's address as an integer, which is what FensterTitel compares
    // against.
    windows.push_back({reinterpret_cast<intptr_t>(widget), widget->windowTitle().toStdString(),
                       widget->isVisible(), framed});
  }
  return windows;
}

WindowLister& Lister() {
  static WindowLister lister = ProgramWindows;
  return lister;
}

}  // namespace

void AlleFormsEntladen() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // A window closed by an earlier one's close handler is no longer listed.
    if (QApplication::topLevelWidgets().contains(widget)) widget->close();
  }
}

void SetWindowLister(WindowLister lister) {
  // An empty function puts ProgramWindows back.
  Lister() = lister ? std::move(lister) : ProgramWindows;
}

bool FensterMitTitelSuchen(QWidget* /*form*/, std::string_view titelTeil, intptr_t& fenster) {
  const std::vector<TopLevelWindow> windows = Lister()();
  for (size_t i = 0; i < windows.size(); ++i) {
    // The 3 ms wait applies to every listed window, including the ones skipped below.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const TopLevelWindow& window = windows[i];
    if (!window.visible || !window.bordered) continue;
    fenster = window.handle;
    // fenster is written before the title test, which is why it holds the last visible bordered
    // window after a failed walk. i > 0 excludes the first entry of the list, whether or not that
    // entry is visible.
    if (i > 0 && vb::InStr(1, window.title, titelTeil, vb::vbTextCompare) > 0) return true;
  }
  return false;
}

std::string FensterTitel(intptr_t handle) {
  for (const TopLevelWindow& window : Lister()()) {
    if (window.handle == handle) return window.title;
  }
  return "";
}

}  // namespace orvo
