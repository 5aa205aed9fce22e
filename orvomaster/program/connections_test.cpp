#include "orvomaster/program/connections.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <memory>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/meter_working_table.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/rawtools/forms/import_panel.h"
#include "orvomaster/readings/mbus_transfer_seam.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"
#include "platform/ui/unattended.h"

namespace orvo {
namespace {

// Empties the seams that ConnectProgram fills, so each case sees only its own connection.
void CutSeams() {
  ReadingsEntry = ReadingsEntrySeam{};
  StationLink = StationLinkSeam{};
  MBusZaehlerstaendeUebertragung = nullptr;
  ResetVirtualMeterState();
  platform::ui::SetMessageLogHook(nullptr);
}

class ConnectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { CutSeams(); }
  void TearDown() override { CutSeams(); }
};

TEST_F(ConnectionsTest, EverySeamOfTheProgramIsConnected) {
  ConnectProgram(nullptr);
  EXPECT_TRUE(ReadingsEntry.Tolv_ZaehlerstaendeEintragen);
  EXPECT_TRUE(ReadingsEntry.RB6_WerteAus_tbTolv);
  EXPECT_TRUE(ReadingsEntry.ADO_RB6DateiInZaehlerstaendeImportieren);
  EXPECT_TRUE(ZaehlerWerteZugang().period);
  EXPECT_TRUE(ZaehlerWerteZugang().set_trend);
  EXPECT_TRUE(StationLink.ADO_Tolv_Connect);
  EXPECT_TRUE(StationLink.ADO_Tolv_Close);
  EXPECT_TRUE(StationLink.ADO_Tolv_GetInfoAll);
  EXPECT_TRUE(StationLink.Winsock1);
  EXPECT_TRUE(StationLink.Comm1);
  EXPECT_TRUE(MBusZaehlerstaendeUebertragung);
}

TEST_F(ConnectionsTest, AMessageNobodySeesGoesToTheDailyLog) {
  MandantStartFolder folder;
  ConnectProgram(nullptr);
  platform::ui::WriteMessageLog("Meldung ohne Bediener", false);
  EXPECT_NE(folder.Log().find("Meldung ohne Bediener"), std::string::npos);
}

TEST_F(ConnectionsTest, AWindowIsConnectedWithTheSeams) {
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());
  EXPECT_TRUE(ReadingsEntry.Tolv_ZaehlerstaendeEintragen);
  // Connecting again leaves everything connected.
  ConnectProgram(window.get());
  EXPECT_TRUE(ZaehlerWerteZugang().period);
}

// The raw-data tools through the window: "&Import" shows the import panel, whose "Zaehlerstaende
// schreiben" writes the selected collector's raw rows into its meter's counter file; "Alle
// Datensammler löschen vor " cuts the listed collectors' raw tables before the date of Text20.
TEST_F(ConnectionsTest, TheRawDataToolsAreReachedThroughTheWindow) {
  testing::MeterListWindow basis;  // Mandant 005, collector S0012 in row 1 of its list
  basis.Meter(1, 1, "M-Bus");
  orvo::testing::CreateRawTable("S0012", 1, false);
  for (int i = 1; i <= 4; ++i) {
    basis.Raw({"INSERT INTO S0012 (TM, DateiNr, SatzNr, MEZ, E001) VALUES (" +
               std::to_string(testing::T0 + 900 * i) + ", 0, " + std::to_string(i) + ", 2, " +
               std::to_string(10 * i) + ")"});
  }
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());
  AktTolv = TolvListe[1];
  AktTolv.AnzEing = 1;

  ASSERT_TRUE(window->frame6->isHidden());
  window->mnuImport->trigger();
  ASSERT_FALSE(window->frame6->isHidden());
  window->frame6->cmdZaehlerstaendeAusTolvTabelleeintragen->click();
  EXPECT_EQ(window->frame6->lbStatusEinlesen->text().toStdString(),
            "Fertig mit Zählerstände einlesen");
  // The input's last-read time is read back from the counter file's header after the write.
  EXPECT_EQ(AktTolv.Eing[1].PeakLastReadTm, testing::T0 + 3600);

  window->MSFlexGrid1->SetCols(3);
  window->MSFlexGrid1->SetRows(2);
  window->MSFlexGrid1->SetTextMatrix(1, 1, "S0012");
  window->MSFlexGrid1->SetRow(1);
  window->frame25->Text20->setText("01.01.2024 00:30");
  window->cmdDatenSammlerLoeschenVorDatum->click();
  EXPECT_EQ(RawRows(rohdaten, "SELECT SatzNr FROM S0012 ORDER BY TM"),
            (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(window->lbstatus->text().toStdString(), "Fertig mit Rücksetzen");
}

}  // namespace
}  // namespace orvo
