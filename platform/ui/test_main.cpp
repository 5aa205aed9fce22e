// main() of the gui test executables: every test runs inside one QApplication on Qt's
// offscreen platform, whatever display the machine has, so widget tests behave the same on a
// desktop and in CI.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
