#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <string>
#include <vector>

#include "orvomaster/foundation/form_position.h"
#include "orvomaster/foundation/ini_paths.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

// The place and size of a window as it stands on the screen, frame included, in twips; a
// window opened later gets them back with the frame the program's windows have.
TEST(FormPositionWidgetTest, AWidgetsPositionGoesToTheIniInTwipsAndBack) {
  platform::fs::TempFolder start(/*enter=*/true);
  QWidget hauptfenster;
  hauptfenster.show();
  QApplication::processEvents();
  QWidget form;
  form.setGeometry(40, 30, 600, 400);
  FormPositionSpeichern("frmTest", form);
  EXPECT_EQ(GetIniWert("Allgemein", "frmTest", ".\\Orvo.INI"), "450;600;9000;6000;0;");

  QWidget restored;
  restored.setGeometry(0, 0, 100, 100);
  FormPositionLaden("frmTest", restored);
  restored.show();
  QApplication::processEvents();
  EXPECT_EQ(restored.frameGeometry(), QRect(40, 30, 600, 400));
  EXPECT_EQ(restored.windowState(), Qt::WindowNoState);
}

// A window opened again gets its stored place and size before the window manager has put its
// frame around it (as the forms do when they load): the stored outer size must come back as
// the outer size, so that five closes and opens leave the window as it was.
TEST(FormPositionWidgetTest, AWindowOpenedAgainKeepsItsSizeAndPlace) {
  platform::fs::TempFolder start(/*enter=*/true);
  // The program's main window stands framed on the screen all the while.
  QWidget hauptfenster;
  hauptfenster.setGeometry(20, 20, 300, 200);
  hauptfenster.show();
  QApplication::processEvents();
  std::vector<std::string> geoeffnet;
  for (int mal = 0; mal < 6; ++mal) {
    QWidget form;
    form.setGeometry(40, 30, 600, 400);
    FormPositionLaden("frmListe", form);
    form.show();
    QApplication::processEvents();
    const QRect ort = form.frameGeometry();
    geoeffnet.push_back(std::to_string(ort.x()) + "," + std::to_string(ort.y()) + " " +
                        std::to_string(ort.width()) + "x" + std::to_string(ort.height()));
    FormPositionSpeichern("frmListe", form);
  }
  for (size_t i = 1; i < geoeffnet.size(); ++i) EXPECT_EQ(geoeffnet[i], geoeffnet[0]) << i;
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
