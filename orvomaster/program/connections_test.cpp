#include "orvomaster/program/connections.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/devices/meter_working_table.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/readings/mbus_transfer_seam.h"
#include "orvomaster/readings/testing/readings_basis.h"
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

// After the start's connections, a click on "MB übertragen in ZStaende" of the readings-database
// panel writes the counter files that the index list names into zaehlerstaende.
TEST_F(ConnectionsTest, TheMBusTransferButtonRunsTheTransfer) {
  ReadingsBasis basis;
  constexpr int32_t kT = 1780000200;
  ASSERT_EQ(RB6_CreateDatei(DBPath, 17, 2, 1, 0, 0, 0, 0), 0);
  const std::string pfad = RB6_DateiName(DBPath, 17, 2);
  RB6Header header;
  header.Kennung = {1, 1.0};
  header.Letzter = {kT + 1800, 12};
  header.Kapazitaet = {100, 0};
  header.Erster = {kT, 100};
  ASSERT_EQ(RB6_HeaderSchreiben(pfad, header), 0);
  const std::vector<double> werte = {100, 105, 112};
  for (size_t i = 0; i < werte.size(); ++i) {
    RB6_WertSchreiben(pfad, 10 + i, kT + 900 * static_cast<int32_t>(i), werte[i]);
  }
  adobasis.Execute(
      "INSERT INTO MB_IndexListe (Lznr, MBIndex, Einheit, Anzeigen) VALUES (17, 2, 'kWh', 1)");
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());
  auto* button =
      window->findChild<QPushButton*>("cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen");
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT lznr, idx, tm - " + std::to_string(kT) +
                                      ", zstand, impulse FROM zaehlerstaende ORDER BY tm"),
            (std::vector<std::string>{"17|2|-3600|100|100", "17|2|-2700|5|-95", "17|2|-1800|7|2"}));
  EXPECT_EQ(window->lbstatus->text().toStdString(), "Fertig mit übertragen!");
  EXPECT_EQ(basis.LogText().find("nicht vorhanden"), std::string::npos) << basis.LogText();
}

}  // namespace
}  // namespace orvo
