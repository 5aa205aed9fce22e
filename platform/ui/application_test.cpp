#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/flex_grid.h"
#include "platform/ui/unattended.h"
#include "platform/vb/error.h"

namespace platform::ui {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ApplicationTest, OffscreenOnlyWhenNothingNamesADisplayOrPlatform) {
  struct Case {
    const char* qpa_platform;
    const char* display;
    const char* wayland_display;
    bool offscreen;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, true}, {"", "", "", true},  // empty values name nothing
      {nullptr, ":0", nullptr, false},   {nullptr, nullptr, "wayland-0", false},
      {"xcb", nullptr, nullptr, false},  // an explicit choice is kept
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    env.Set("QT_QPA_PLATFORM", c.qpa_platform);
    env.Set("DISPLAY", c.display);
    env.Set("WAYLAND_DISPLAY", c.wayland_display);
    EXPECT_EQ(NeedsOffscreenPlatform(), c.offscreen)
        << (c.qpa_platform ? c.qpa_platform : "-") << " " << (c.display ? c.display : "-") << " "
        << (c.wayland_display ? c.wayland_display : "-");
  }
}

TEST(ApplicationTest, OffscreenApplicationIsHeadless) { EXPECT_TRUE(IsHeadless()); }

// The application object is the safety net of the event loop: an exception that leaves a
// queued slot or a grid's event handler is reported as "Fehler <handler> : <text>" to the
// message log, and exec() goes on until it is told to quit.
TEST(ApplicationTest, AnExceptionLeavingAHandlerIsReportedAndTheLoopGoesOn) {
  ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
  std::vector<std::string> lines;
  SetMessageLogHook([&](const std::string& line) { lines.push_back(line); });
  QObject probe;
  probe.setObjectName("probe");
  FlexGrid grid;
  grid.setObjectName("MSFlexGrid7");
  grid.SetCols(2);
  grid.SetRows(2);
  QObject::connect(&grid, &FlexGrid::DblClick, [] { throw vb::VbError(vb::kErrOverflow); });
  QMetaObject::invokeMethod(
      &probe, [] { throw std::runtime_error("kaputt"); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(
      &probe, [] { throw 42; }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(
      &probe,
      [&] {
        QMouseEvent doppelt(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &doppelt);
        QCoreApplication::quit();
      },
      Qt::QueuedConnection);
  EXPECT_EQ(QApplication::exec(), 0);
  SetMessageLogHook({});
  EXPECT_EQ(lines, (std::vector<std::string>{"Fehler probe_MetaCall : kaputt",
                                             "Fehler probe_MetaCall : unbekannter Fehler",
                                             "Fehler MSFlexGrid7_DblClick : Überlauf"}));
}

}  // namespace
}  // namespace platform::ui
