// "Daten Nachtragen" of the gap tools in the offscreen main window: the button reaches the
// import panel's readings entry through the window's own connections, and the readings of
// the loaded collector are entered again from the chosen row's time on.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/raw_tables.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/rawtools/forms/gap_tools_panel.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_viewer_tools.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Rows = std::vector<std::string>;

std::string N(int64_t v) { return std::to_string(v); }

// The main window on Mandant 005 (ReadingsBasis) with the collector S0012 on TCP, meter 11 on
// its input 1 and meter 12 on input 3, and four raw rows of memory file 0 a quarter hour apart
// from 10.01.2026 00:15 on; every meter's values go to its counter file. Message boxes are
// answered Yes and their texts kept.
class GapToolsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return ui::vbYes;
    });
    rohdatenTyp = 1;
    b_.Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')", "DELETE FROM tagrp",
              "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (1, 'Strom')",
              "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
              "IERTyp, IP_POrt, ERFASSUNGAB) VALUES (1, 'S0012', '0012', 'TCP', '127.0.0.1', 3, "
              "'Tolv', 10000, '01.03.2011')"});
    for (const auto& [lznr, eingang] : std::vector<std::pair<int, int>>{{11, 1}, {12, 3}}) {
      b_.Basis(
          {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, ZNR, ZNAME, STUFE, FAKTOR, "
           "IMPULSE, TARIFGRP, TARIFGRUPPE, TARIF, TaGemessen, OFFSET, QuelmTyp) VALUES (" +
           N(lznr) + ", 'S0012', " + N(eingang) + ", 'N" + N(lznr) + "', 'Zaehler " + N(lznr) +
           "', 1, 1, 1, 1, 'Strom', '1;', 1, 0, 0)"});
    }
    FirmenSpMo = 2;
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
    fenster_->DatensammlerListeLaden();
    ASSERT_EQ(fenster_->MSFlexGrid1->TextMatrix(1, 1), "S0012");
    TolvTyp& s = TolvListe[1];
    ASSERT_EQ(ADO_CreateTolvTabelle(rohdaten, s, 0), 0) << LetzterFehler;
    t0_ = ReadingsBasis::At("10.01.2026 00:00:00");
    for (int k = 1; k <= 4; ++k) {
      b_.Raw({"INSERT INTO S0012 (DateiNr, Tm, SatzNr, MEZ, E001, E002, E003) VALUES (0, " +
              N(t0_ + 900 * k) + ", " + N(k) + ", 1, " + N(10 + k) + ", 0, " + N(100 + k) + ")"});
    }
    s.HS_AnzDateien = 1;
    s.HS_Datei[0].HS_DName = "Zaehler";
    s.HS_Datei[0].HS_PosLastReadTm = t0_ + 3600;
  }
  void TearDown() override {
    fenster_.reset();
    ui::SetMsgBoxAnswerer({});
    ReadingsEntry = {};
    Beschaeftigt = 0;
    FirmenSpMo = 0;
  }

  // The records of the counter file of meter `lznr` at the raw rows' times, as
  // "<Tm - t0>|<reading>", each once.
  Rows Saetze(int32_t lznr) const {
    int32_t von = 0;
    int32_t bis = 0;
    std::string pfad;
    if (RB6_TmVonBisLesen(lznr, von, bis, 1, pfad) != 0) return {};
    Rows saetze;
    for (int k = 1; k <= 4; ++k) {
      int32_t tm = 0;
      int32_t pos = -1;
      double wert = 0;
      double vorher = 0;
      RB6_WertZuTmLesen(pfad, t0_ + 900 * k, tm, wert, pos, vorher);
      const std::string satz = N(tm - t0_) + "|" + N(static_cast<int64_t>(wert));
      if (tm == t0_ + 900 * k) saetze.push_back(satz);
    }
    return saetze;
  }

  ReadingsBasis b_;
  std::unique_ptr<frmZuvereDirere> fenster_;
  std::vector<std::string> meldungen_;
  int32_t t0_ = 0;
};

TEST_F(GapToolsWindowTest, EnteringAgainWritesTheReadingsFromTheChosenRowsTimeOn) {
  // The collector chosen, its raw data shown and the period loaded, all with the window's
  // buttons.
  fenster_->MSFlexGrid1->SetRow(1);
  fenster_->MSFlexGrid1_Click();
  fenster_->findChild<QPushButton*>("cmdDatenVomTolv")->click();
  Frame10& panel = *fenster_->frame10;
  panel.Text2[5]->setText("10.01.2026 00:00");
  panel.Text2[6]->setText("10.01.2026 01:00");
  fenster_->findChild<QPushButton*>("cmdZeitRaumAnzeigen")->click();
  ui::FlexGrid& grid = *panel.MSFlexGrid13;
  ASSERT_EQ(grid.Rows(), 5);
  ASSERT_EQ(grid.TextMatrix(3, 3), N(t0_ + 2700));
  // Both meters were entered up to the first raw row (00:15) with the reading 1000.
  for (int32_t lznr : {11, 12}) ReadingsBasis::CounterFile(lznr, 1, t0_, t0_ + 900, 1000);
  for (int32_t e : {1, 3}) TolvListe[1].Eing[e].PeakLastReadZStand = 1000;

  // From 00:45 on (grid row 3): only the row after it is entered, its impulses added to the
  // reading; 00:30 and 00:45 stay out of the files.
  grid.SetRow(3);
  fenster_->rohdatenWerkzeuge->luecken->cmdNachtragen->click();
  EXPECT_EQ(Saetze(11), (Rows{"900|1000", "3600|1014"}));
  EXPECT_EQ(Saetze(12), (Rows{"900|1000", "3600|1104"}));
  EXPECT_EQ(TolvListe[1].Eing[1].PeakLastReadTm, t0_ + 3600);
  EXPECT_EQ(TolvListe[1].Eing[3].PeakLastReadZStand, 1104);
  EXPECT_TRUE(meldungen_.empty()) << meldungen_.front();
}

}  // namespace
}  // namespace orvo
