#include "orvomaster/program/connections.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/devices/meter_working_table.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/program/forms/main_window.h"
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

}  // namespace
}  // namespace orvo
