// The portal's meter list on the embedded engine, whose text compare is the program's own.
#include "orvomaster/portal/portal_list_grids.h"

#include <gtest/gtest.h>

#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/testing/meter_list_names.h"
#include "orvomaster/portal/testing/portal_embedded.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using MeterListNamesEmbeddedTest = PortalEmbeddedTest;

// The customer number "001" is stored as text and compared as a number; the engine compares
// "S01" and "S01 " as two texts, the list takes them for one name.
TEST_F(MeterListNamesEmbeddedTest, DataboxNamesFollowTheNameRule) {
  testing::ExpectMeterListFollowsTheNameRule();
}

TEST_F(MeterListNamesEmbeddedTest, IndexedPortalListsTheSameRows) {
  testing::CreateServerIndexes(adoExport);
  testing::ExpectMeterListFollowsTheNameRule();
}

// A databox table that cannot be read leaves the grid as it was, with the reason, instead of
// showing the customer without meters.
TEST_F(MeterListNamesEmbeddedTest, AFailedLookupLeavesTheGridAsItWas) {
  adoExport.Execute("DROP TABLE lumio_databoxes");
  platform::ui::FlexGrid grid;
  grid.SetCols(2);
  grid.SetRows(2);
  grid.SetTextMatrix(1, 0, "alt");
  LetzterFehler.clear();
  Lumio_DataboxMeterListeInGrid(adoExport, "001", "S01", grid);
  EXPECT_EQ(grid.Cols(), 2);
  EXPECT_EQ(grid.TextMatrix(1, 0), "alt");
  EXPECT_FALSE(LetzterFehler.empty());
}

}  // namespace
}  // namespace orvo
