#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "orvomaster/foundation/form_position.h"
#include "orvomaster/foundation/ini_paths.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

TEST(FormPositionWidgetTest, AWidgetsPositionGoesToTheIniInTwipsAndBack) {
  platform::fs::TempFolder start(/*enter=*/true);
  QWidget form;
  form.setGeometry(40, 30, 600, 400);
  FormPositionSpeichern("frmTest", form);
  EXPECT_EQ(GetIniWert("Allgemein", "frmTest", ".\\Orvo.INI"), "450;600;9000;6000;0;");

  QWidget restored;
  restored.setGeometry(0, 0, 100, 100);
  FormPositionLaden("frmTest", restored);
  EXPECT_EQ(restored.pos(), QPoint(40, 30));
  EXPECT_EQ(restored.size(), QSize(600, 400));
  EXPECT_EQ(restored.windowState(), Qt::WindowNoState);
}

TEST(FormPositionWidgetTest, BorderStyleComesFromTheWidgetsProperty) {
  platform::fs::TempFolder start(/*enter=*/true);
  start.WriteFile("Orvo.INI", "[Allgemein]\r\nfrmDialog=150;300;9000;6000;0;\r\n");
  QWidget dialog;
  dialog.setProperty("BorderStyle", 3);
  dialog.setGeometry(0, 0, 300, 200);
  FormPositionLaden("frmDialog", dialog);
  EXPECT_EQ(dialog.pos(), QPoint(20, 10));
  EXPECT_EQ(dialog.size(), QSize(300, 200));  // a fixed dialog keeps its size
}

}  // namespace
}  // namespace orvo
