// main() of the gui test executables: every test runs inside one QApplication on Qt's
// offscreen platform, whatever display the machine has, so widget tests behave the same on a
// desktop and in CI. The application starts as the program's does.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <cstdlib>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto app = platform::ui::StartApplication(argc, argv);
  return RUN_ALL_TESTS();
}
