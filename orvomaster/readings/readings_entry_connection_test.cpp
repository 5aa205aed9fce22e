/*
 * Checks that ConnectReadingsEntry fills all three seam slots, and that a call through
 * WerteAusRohdatenUeberSeam reaches RB6_WerteAus_tbTolv and returns that routine's -1 for an input
 * without a meter.
 */
#include "orvomaster/readings/readings_entry_connection.h"

#include <gtest/gtest.h>

#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid_model.h"

namespace orvo {
namespace {

TEST(ReadingsEntryConnectionTest, TheButtonsReachTheReadingsRoutines) {
  // Starting from an empty seam makes the three checks show what ConnectReadingsEntry itself set.
  ReadingsEntry = ReadingsEntrySeam{};
  ConnectReadingsEntry();
  EXPECT_TRUE(ReadingsEntry.Tolv_ZaehlerstaendeEintragen);
  EXPECT_TRUE(ReadingsEntry.RB6_WerteAus_tbTolv);
  EXPECT_TRUE(ReadingsEntry.ADO_RB6DateiInZaehlerstaendeImportieren);
  // An input without a meter has no raw series: the routine's own -1 comes back.
  TolvTyp tolv;
  tolv.iername = "S1";
  platform::ui::FlexGridModel grid;
  EXPECT_EQ(WerteAusRohdatenUeberSeam(rohdaten, tolv, 1, 0, 0, grid, 0), -1);
  // Restores the empty seam and the shared state so that later tests start clean.
  ReadingsEntry = ReadingsEntrySeam{};
  ResetDatabaseState();
  ResetFoundationState();
}

}  // namespace
}  // namespace orvo
