// The portal's meter list on the embedded engine, whose text compare is the program's own.
#include "orvomaster/portal/portal_list_grids.h"

#include <gtest/gtest.h>

#include "orvomaster/portal/testing/meter_list_names.h"
#include "orvomaster/portal/testing/portal_embedded.h"
#include "orvomaster/portal/testing/portal_schema.h"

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

}  // namespace
}  // namespace orvo
