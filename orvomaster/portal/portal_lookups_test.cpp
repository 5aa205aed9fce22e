// The portal lookups on the embedded engine, whose text compare is the program's own.
#include "orvomaster/portal/portal_lookups.h"

#include <gtest/gtest.h>

#include "orvomaster/portal/testing/accented_names.h"
#include "orvomaster/portal/testing/name_rule_paths.h"
#include "orvomaster/portal/testing/portal_embedded.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "orvomaster/portal/testing/trailing_blank_names.h"

namespace orvo {
namespace {

using PortalLookupsEmbeddedTest = PortalEmbeddedTest;

TEST_F(PortalLookupsEmbeddedTest, AccentedNamesAreTwoNamesForEveryLookup) {
  testing::ExpectEveryLookupOfANameFindsOneRow();
}

// The engine compares "S01" and "S01 " as two texts; the lookups take them for one name.
TEST_F(PortalLookupsEmbeddedTest, TrailingBlanksOfANameDoNotCount) {
  testing::ExpectTrailingBlanksDoNotCountForAnyLookup();
}

// The engine compares "M01" and "M01 " as two texts; the meter number is one name.
TEST_F(PortalLookupsEmbeddedTest, MeterNumberFollowsTheNameRule) {
  testing::ExpectMeterNumberFollowsTheNameRule();
}

TEST_F(PortalLookupsEmbeddedTest, VirtualDataboxFollowsTheNameRule) {
  testing::ExpectVirtualDataboxFollowsTheNameRule();
}

// The same answers where the engine finds the names through indexes.
TEST_F(PortalLookupsEmbeddedTest, IndexedPortalGivesTheSameAnswers) {
  testing::CreateServerIndexes(adoExport);
  testing::ExpectTrailingBlanksDoNotCountForAnyLookup();
  testing::ExpectMeterNumberFollowsTheNameRule();
  testing::ExpectVirtualDataboxFollowsTheNameRule();
}

TEST_F(PortalLookupsEmbeddedTest, ReadTimeReachesTheDataboxWhoseNameEndsInABlank) {
  testing::ExpectReadTimeReachesDataboxWithTrailingBlank(*folder_ / "DB001/raw.mdb");
}

// A databox that only contains the collector's name is never taken.
TEST_F(PortalLookupsEmbeddedTest, OnlyTheCollectorsOwnDataboxCounts) {
  int32_t customer = 1;
  EXPECT_EQ(LumioGetDatabox_ID_AusNrUName(adoExport, customer, "z25", "001"), 5);
  EXPECT_EQ(LumioGetDatabox_ID_AusNrUName(adoExport, customer, "Z251", "001"), 0);
  EXPECT_NE(Log().find("Datensammler Z251 nicht in der Lumio gefunden! Nicht genommen: Z2519"),
            std::string::npos)
      << Log();
}

}  // namespace
}  // namespace orvo
