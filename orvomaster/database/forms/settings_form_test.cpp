/*
 * Runs the settings dialog offscreen against a temporary folder holding Orvo.INI for Mandant 005
 * and an Access base database opened through ADO. Each test opens a fresh form, finds controls by
 * their design objectNames and clicks them. It then checks the box texts, the written INI, the
 * global paths and the connection state. Message boxes are answered OK and recorded; the file and
 * folder choosers are replaced per test. TearDown deletes any form still alive and resets all
 * three hooks.
 */
#include "orvomaster/database/forms/settings_form.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/database/failed_start.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/file_dialogs.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_system.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

// The settings form of Mandant 005 on the offscreen platform: the start folder holds Orvo.INI
// and .\DB005\basis.mdb, open through DAO and ADO. Message boxes are recorded.
class SettingsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "-M005" selects Mandant 005, which the INI keys as DBPATH005 and the [005] section.
    Kommandozeile = "-M005";
    AktVerzeichnis = folder_.path();
    // The INI gives relative database and data folders and no OrvoProgDir entry. The first test
    // then expects the program folder "c:\Orvo\Programme\", and the save test can look for the
    // entry being added.
    folder_.WriteFile("Orvo.INI", "[Orvo]\r\nDBPATH005=.\\DB005\r\n[005]\r\nDatenPath=.\\\r\n");
    BasisDBName = "basis.mdb";
    // The base must be open, so that saving can be seen to close it.
    ASSERT_TRUE(ADO_OeffneMDB(adobasis, ".\\DB005\\basis.mdb"));
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      messages_.push_back(prompt);
      return platform::ui::vbOK;
    });
  }
  void TearDown() override {
    // A form that cmdClose has already deleted leaves the QPointer null, and deleting null does
    // nothing.
    delete form_.data();
    platform::ui::SetMsgBoxAnswerer({});
    SetFileChooser({});
    SetFolderChooser({});
  }

  frmEinstellungen& Open() {
    form_ = new frmEinstellungen;
    form_->show();
    // The offscreen window must be exposed before mouse events are sent to its boxes.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.data()));
    return *form_;
  }
  template <typename T>
  T* Control(const char* name) {
    // findChild searches all descendants, so boxes inside Frame1 and buttons inside Frame2 are
    // found by name alone.
    T* control = form_->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QLineEdit* Box(int i) { return Control<QLineEdit>(QString("Text1(%1)").arg(i).toUtf8()); }
  std::string Text(int i) { return Box(i)->text().toStdString(); }
  void Click(const char* button) { Control<QPushButton>(button)->click(); }
  // Shown unless hidden, also while the window itself is hidden.
  bool Shown(const char* button) { return !Control<QPushButton>(button)->isHidden(); }

  DaoBasisFolder folder_;
  QPointer<frmEinstellungen> form_;
  std::vector<std::string> messages_;
};

TEST_F(SettingsFormTest, OpensOffscreenInViewModeWithTheMandantsFolders) {
  frmEinstellungen& form = Open();
  EXPECT_EQ(form.windowTitle().toStdString(), "Einstellungen V4.99 (Rev. 0)");
  EXPECT_EQ(Text(0), "005");
  // The INI's ".\DB005" comes back with a trailing backslash.
  EXPECT_EQ(Text(1), ".\\DB005\\");
  EXPECT_EQ(Text(2), ".\\");
  EXPECT_EQ(Text(3), "c:\\Orvo\\Programme\\");
  EXPECT_FALSE(Control<QGroupBox>("Frame1")->isEnabled());
  EXPECT_FALSE(Box(0)->isEnabled());
  EXPECT_TRUE(Shown("cmdaendern"));
  EXPECT_TRUE(Shown("cmdClose"));
  EXPECT_FALSE(Shown("cmdspeichern"));
  // Frame3's top is 264 pixels (3960 twips), below the form's fixed height of 236 pixels.
  EXPECT_FALSE(Shown("cmdAbbrechen"));
  // The program's own data lie below the visible area.
  EXPECT_GE(Control<QGroupBox>("Frame3")->y(), form.height());
}

TEST_F(SettingsFormTest, CancelKeepsTheTextsUnsavedAndSavingStoresThem) {
  Open();
  Click("cmdaendern");
  EXPECT_TRUE(Control<QGroupBox>("Frame1")->isEnabled());
  EXPECT_FALSE(Box(0)->isEnabled());
  EXPECT_TRUE(Shown("cmdspeichern"));
  EXPECT_FALSE(Shown("cmdClose"));
  Box(3)->setText("E:\\Prog");
  Click("cmdAbbrechen");
  // Cancelling leaves the edited text in the box, yet nothing reaches the INI.
  EXPECT_EQ(Text(3), "E:\\Prog");
  EXPECT_FALSE(Control<QGroupBox>("Frame1")->isEnabled());
  EXPECT_EQ(folder_.ReadFile("Orvo.INI").find("OrvoProgDir"), std::string::npos);

  Click("cmdaendern");
  Box(1)->setText("E:\\Daten\\DB005");
  Click("cmdspeichern");
  // Saving gives the program folder a trailing backslash and shows it in the box.
  EXPECT_EQ(Text(3), "E:\\Prog\\");
  const std::string ini = folder_.ReadFile("Orvo.INI");
  // The INI stores DBPATH005 without a trailing backslash, while the global DBPath gets one.
  EXPECT_NE(ini.find("DBPATH005=E:\\Daten\\DB005\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("OrvoProgDir005=E:\\Prog\\\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ProgDir, "E:\\Prog\\");
  EXPECT_EQ(DBPath, "E:\\Daten\\DB005\\");
  // Hidden, still in edit mode; every connection closed.
  EXPECT_FALSE(form_->isVisible());
  // The window is hidden, but cmdspeichern is only hidden if hidden itself, so edit mode can still
  // be seen.
  EXPECT_TRUE(Shown("cmdspeichern"));
  // ADO state 0 means the connection is closed.
  EXPECT_EQ(adobasis.State(), 0);
  EXPECT_FALSE(daoBasis.IsOpen());
  EXPECT_EQ(BasisOffen, 0);
}

TEST_F(SettingsFormTest, DoubleClicksChooseTheBaseFileAndTheFolders) {
  Open();
  Click("cmdaendern");
  const std::string start_directory = platform::fs::CurDir();
  std::vector<ChooserRequest> requests;
  std::string answer;
  auto chooser = [&](const ChooserRequest& request) {
    requests.push_back(request);
    // Changing the current folder inside the chooser proves that Text1_DblClick restores it.
    platform::fs::ChDir("/");  // the dialogs may move the current folder
    return answer;
  };
  SetFileChooser(chooser);
  SetFolderChooser(chooser);

  answer = "/srv/Werte/DB0001/basis.mdb";
  QTest::mouseDClick(Box(1), Qt::LeftButton);
  // For a chosen base file, the box gets the file's folder and the data box gets the folder above
  // it.
  EXPECT_EQ(Text(1), "/srv/Werte/DB0001");
  EXPECT_EQ(Text(2), "/srv/Werte");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].name_filters.find("*.mdb"), std::string::npos);
  EXPECT_EQ(platform::fs::CurDir(), start_directory);

  answer = "/opt/orvo";
  QTest::mouseDClick(Box(3), Qt::LeftButton);
  EXPECT_EQ(Text(3), "/opt/orvo");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].title, "Bitte Ordner auswählen");
  // The folder chooser starts at AktVerzeichnis and carries the fixed title.
  EXPECT_EQ(requests[1].start_folder, AktVerzeichnis);

  // Cancelled choices and a file without a folder above its own keep the texts.
  answer = "";
  // Cancelled folder and file choices, then a bare file name, must all leave the earlier texts in
  // place.
  QTest::mouseDClick(Box(2), Qt::LeftButton);
  QTest::mouseDClick(Box(1), Qt::LeftButton);
  answer = "basis.mdb";
  QTest::mouseDClick(Box(1), Qt::LeftButton);
  EXPECT_EQ(Text(1), "/srv/Werte/DB0001");
  EXPECT_EQ(Text(2), "/srv/Werte");
  EXPECT_EQ(platform::fs::CurDir(), start_directory);
}

TEST_F(SettingsFormTest, CloseUnloadsTheWindow) {
  Open();
  Click("cmdClose");
  // close() only schedules the deletion; sending the posted DeferredDelete events carries it out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form_.isNull());
}

TEST_F(SettingsFormTest, CompactingFromTheButtonKeepsABackupAndReopens) {
  Open();
  Click("cmdDatenbankkomprimieren");
  EXPECT_EQ(messages_, (std::vector<std::string>{"Datenbank erfolgreich komprimiert."}));
  // The hourglass must be gone once the handler returns.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(daoBasis.IsOpen());
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "DB005")) {
    const std::string name = entry.path().filename().string();
    // A backup is any other file in DB005 whose name ends in "basis.mdb"; exactly one is expected.
    if (name != "basis.mdb" && name.ends_with("basis.mdb")) ++backups;
  }
  EXPECT_EQ(backups, 1);

  Click("cmdDatenbankReparieren");
  EXPECT_EQ(messages_.back(), "Datenbank erfolgreich repariert.");
  EXPECT_TRUE(daoBasis.IsOpen());
}

TEST_F(SettingsFormTest, AFailedStartShowsTheFormModally) {
  InstallEinstellungenZeigen();
  bool shown = false;
  // A zero-delay timer fires inside exec's event loop, once the modal dialog is active.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shown = form->windowTitle().startsWith("Einstellungen");
    // Clicking cmdClose closes the dialog and ends exec, so EinstellungenZeigen returns.
    form->findChild<QPushButton*>("cmdClose")->click();
  });
  // Runs the callback that InstallEinstellungenZeigen registered.
  EinstellungenZeigen();
  // Unregisters the callback so that later tests do not show the form.
  SetEinstellungenZeigen({});
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace orvo
