// The raw-data viewer in the offscreen main window: "Rohdaten anzeigen", the memory files of a
// clicked collector and "ExportInGrid", through the window's own connections.
#include <gtest/gtest.h>

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/testing/collector_window.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_viewer_panel.h"
#include "orvomaster/rawtools/forms/raw_viewer_tools.h"
#include "platform/fs/path_map.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

// The main window on Mandant 005 with the Tolv collectors S1 (two inputs, memory files
// "Zaehler" and "Analog", rows of file 0 from T0 on) and S12 (one memory file).
class RawViewerWindowTest : public testing::CollectorWindowTest {
 protected:
  void SetUp() override {
    antwort_ = ui::vbYes;
    CollectorWindowTest::SetUp();
    for (int nr : {1, 12}) TolvSammler(nr, "S" + std::to_string(nr), 100 + nr, "TCP", 2);
    FensterOeffnen(3);
    // TolvListe rows 1 and 2 are set up by the collector's name, not by row, so each row gets the
    // files that belong to it.
    for (int zeile = 1; zeile <= 2; ++zeile) {
      TolvTyp& t = TolvListe[static_cast<size_t>(zeile)];
      const bool s1 = t.iername == "S1";
      t.HS_AnzDateien = s1 ? 2 : 1;
      t.HS_Datei[0].HS_DName = s1 ? "Zaehler" : "Minuten";
      // T0 + 1800 is 01.01.2024 00:30, which the viewer later shows as the end of the period in
      // Text2(6).
      t.HS_Datei[0].HS_PosLastReadTm = T0 + 1800;
      t.HS_Datei[1].HS_DName = "Analog";
    }
    // Three rows of file 0 at 00:00, 00:15 and 00:30 (T0 + 900·k), with SatzNr 1 to 3 and E001 10
    // to 12.
    for (int32_t k = 0; k < 3; ++k) {
      rohdaten.Execute("INSERT INTO S1 (TM, DateiNr, SatzNr, E001, E002) VALUES (" +
                       std::to_string(T0 + 900 * k) + ", 0, " + std::to_string(k + 1) + ", " +
                       std::to_string(10 + k) + ", 1)");
    }
    // Any message raised while the window opened is dropped, so the final empty check only covers
    // the test's own clicks.
    meldungen_.clear();
  }
  // Selects the named collector's row in MSFlexGrid1 and runs the grid's click handler, as a
  // user's click would.
  void Klick(const std::string& name) {
    fenster_->MSFlexGrid1->SetRow(Zeile(name));
    fenster_->MSFlexGrid1_Click();
  }
  QPushButton* Taste(const char* name) const { return fenster_->findChild<QPushButton*>(name); }
};

TEST_F(RawViewerWindowTest, ShowingTheRawDataFollowsTheCollectorClicked) {
  Klick("S1");
  Taste("cmdDatenVomTolv")->click();
  EXPECT_FALSE(fenster_->Frame10->isHidden());
  EXPECT_EQ(fenster_->Frame10->title().toStdString(), "Rohdaten S1");
  ui::FlexGrid& dateien = *fenster_->frame10->MSFlexGrid12;
  // The header row plus S1's two memory files; S12 below has one file, hence two rows.
  ASSERT_EQ(dateien.Rows(), 3);
  EXPECT_EQ(dateien.TextMatrix(1, 0), "Zaehler [0]");
  EXPECT_EQ(fenster_->frame10->Text2[6]->text().toStdString(), "  01.01.2024  00:30:00");

  Klick("S12");
  EXPECT_EQ(fenster_->Frame10->title().toStdString(), "Rohdaten S12");
  ASSERT_EQ(dateien.Rows(), 2);
  EXPECT_EQ(dateien.TextMatrix(1, 0), "Minuten [0]");

  Klick("S1");
  fenster_->frame10->Text2[5]->setText("01.01.2024 00:00");
  fenster_->frame10->Text2[6]->setText("01.01.2024 00:30");
  std::filesystem::create_directories(platform::fs::ResolvePath(DatenPath + "S1"));
  Taste("cmdGetExportGrid")->click();
  // Each export kind gives one CSV file, named from the collector, the kind and the period
  // 20240101_0000 to 20240101_0030.
  for (const char* art : {"_kW_", "_kWh_", "_Imp_", "_ZStand_"}) {
    const std::string datei = DatenPath + "S1\\S1" + art + "20240101_0000_20240101_0030.csv";
    EXPECT_TRUE(std::filesystem::exists(platform::fs::ResolvePath(datei))) << datei;
  }

  Taste("cmdZeitRaumAnzeigen")->click();
  // The header row plus all three rows from 00:00 to 00:30, so both ends of the period are
  // included.
  EXPECT_EQ(fenster_->MSFlexGrid13->Rows(), 4);
  fenster_->resize(1100, 760);
  fenster_->show();
  ui::testing::SaveSnapshot(*fenster_, "raw_viewer_main_window");
  EXPECT_TRUE(meldungen_.empty());
}

}  // namespace
}  // namespace orvo
