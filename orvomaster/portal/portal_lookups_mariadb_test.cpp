#include <gtest/gtest.h>

#include "orvomaster/database/state.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/testing/portal_feed_mariadb.h"

namespace orvo {
namespace {

// The databox of a collector on the portal server: customers 5 (id 50) and 8190 (id 81), with
// the databoxes "S1" and "S12" of customer 50 and another "S1" of customer 81.
class DataboxLookupMariaDbTest : public PortalFeedMariaDbTest {
 protected:
  void SetUp() override {
    PortalFeedMariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Portal(
        {"INSERT INTO lumio_databoxes VALUES (12, 50, 'S12', ''), (10, 50, 'S1', ''), "
         "(20, 81, 'S1', '')"});
  }
};

TEST_F(DataboxLookupMariaDbTest, TheNameMustMatchWholeWithinTheCustomer) {
  struct Fall {
    const char* name;
    int32_t customer;
    const char* mandant;
    double databox;
    int32_t customerAfter;
  };
  const Fall faelle[] = {
      {"S1", 0, "005", 10, 50},  // customer looked up from the Mandant
      {"S12", 0, "005", 12, 50},
      {"S1", 81, "005", 20, 81},  // a given customer is kept
      {"S", 50, "005", 0, 50},    // a part of a name finds nothing
      {"S1", 0, "777", 0, 0},     // no customer for the Mandant
      {"S1' OR '1'='1", 50, "005", 0, 50},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    int32_t customer = fall.customer;
    EXPECT_EQ(LumioGetDatabox_ID_AusNrUName(adoExport, customer, fall.name, fall.mandant),
              fall.databox);
    EXPECT_EQ(customer, fall.customerAfter);
  }
}

}  // namespace
}  // namespace orvo
