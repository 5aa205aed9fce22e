#include "orvomaster/program/forms/export_mail_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/exports/csv_export.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

std::string Ini(const std::string& key) {
  return platform::ini::ReadIniString("ADOMaster005", key, kOrvoIni, "<fehlt>");
}

// The panel in the start folder of Mandant 005, whose Orvo.INI starts empty.
class ExportMailPanelTest : public ::testing::Test {
 protected:
  MandantStartFolder folder_{"005"};
  Frame7 panel_;
};

// Each box writes its own key, "1" when ticked and "0" when cleared, and no other key; the
// last box starts ticked.
TEST_F(ExportMailPanelTest, EachCheckBoxStoresItsKeyAtOnce) {
  struct Case {
    int index;
    const char* key;
    const char* caption;
  };
  const Case cases[] = {
      {0, "eMailSendLPEX", "LPEXV3 Daten senden"},
      {1, "eMailSendStatus", "Status Senden"},
      {2, "ftpExportSendStatus", "Export FTP-Server"},
      {3, "eMailSendIntervall", "nicht bei Intervall-Start stündlich und kleiner."},
  };
  EXPECT_TRUE(panel_.Check3[3]->isChecked());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    QCheckBox* box = panel_.findChild<QCheckBox*>(QString("Check3(%1)").arg(c.index));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), c.caption);
    const bool before = box->isChecked();
    box->click();
    EXPECT_EQ(Ini(c.key), before ? "0" : "1");
    box->click();
    EXPECT_EQ(Ini(c.key), before ? "1" : "0");
    for (const Case& other : cases) {
      if (other.index > c.index) {
        EXPECT_EQ(Ini(other.key), "<fehlt>") << other.key;
      }
    }
  }
  // A value set by the program is stored as well, as start-up's restoring of the boxes expects.
  panel_.Check3[2]->setChecked(true);
  EXPECT_EQ(Ini("ftpExportSendStatus"), "1");
}

// The boxes carry the design's names, the password box hides what is typed, and the panel,
// hidden at first, is hidden again by "&Zurück".
TEST_F(ExportMailPanelTest, PasswordMaskedAndBackHides) {
  EXPECT_TRUE(panel_.isHidden());
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(panel_.findChild<QLineEdit*>(QString("Text10(%1)").arg(i)), panel_.Text10[i]) << i;
  }
  EXPECT_EQ(panel_.Text10[6]->echoMode(), QLineEdit::Password);
  panel_.Text10[6]->setText("geheim");
  EXPECT_EQ(panel_.Text10[6]->displayText().toStdString().find("geheim"), std::string::npos);

  panel_.show();
  panel_.findChild<QPushButton*>("cmdEinstZurueck")->click();
  EXPECT_FALSE(panel_.isVisible());
}

// "Exportdatei erzeugen" with empty fields shows why nothing is written: first the missing
// date of "Last Send : ", then, with a date, the missing export folder.
TEST_F(ExportMailPanelTest, ExportWithEmptyFieldsShowsTheRefusal) {
  std::vector<std::string> meldungen;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& text, int, const std::string&) {
    meldungen.push_back(text);
    return platform::ui::vbOK;
  });
  ResetExportsState();
  panel_.Text10[9]->setText("");
  panel_.cmdExportErzeugen->click();
  panel_.Text10[9]->setText("01.03.2024");
  panel_.cmdExportErzeugen->click();
  platform::ui::SetMsgBoxAnswerer(nullptr);
  EXPECT_EQ(meldungen, (std::vector<std::string>{kLastSendKeinDatum, kKeinExportPfad}));
  EXPECT_EQ(panel_.Text10[9]->text().toStdString(), "01.03.2024");
  EXPECT_EQ(Ini("ftpExportLastSendTag"), "<fehlt>");
}

// The panel as its user sees it, for a look at the layout.
TEST_F(ExportMailPanelTest, Snapshot) {
  panel_.Text10[0]->setText("zentrale@example.org");
  panel_.Text10[1]->setText("a@example.org;b@example.org");
  panel_.Text10[4]->setText("ftp.example.org");
  panel_.Text10[5]->setText("export");
  panel_.Text10[6]->setText("geheim");
  panel_.Text10[7]->setText("C:\\Export\\");
  panel_.Text10[8]->setText("Export_20240301.csv");
  panel_.Text10[9]->setText("01.03.2024");
  EXPECT_NE(platform::ui::testing::SaveSnapshot(panel_, "export_mail_panel"), "");
}

}  // namespace
}  // namespace orvo
