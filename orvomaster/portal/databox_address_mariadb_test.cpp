#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/databox_address.h"
#include "orvomaster/portal/testing/portal_feed_mariadb.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// On the server: the first call on a fresh record looks the customer up and writes the changed
// connection number of its databox (Z8119, id 2) at once; a databox without a number is -3.
TEST_F(PortalFeedMariaDbTest, DataboxAddressOnTheFirstCall) {
  Portal(
      {"UPDATE lumio_databoxes SET databox_connection_number = '0171 555' WHERE "
       "databox_id = 2"});
  TolvTyp record;
  record.iername = "Z8119";
  record.Databox_id = 2;
  record.MODEMNR = "10.0.0.7:4001";
  EXPECT_EQ(Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(adoExport, record), 0) << LetzterFehler;
  EXPECT_EQ(record.Customer_id, 50);
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT databox_id, databox_connection_number FROM "
                    "lumio_databoxes ORDER BY databox_id"),
            (Rows{"2|10.0.0.7:4001", "5|"}));
  record.Databox_id = 5;
  EXPECT_EQ(Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(adoExport, record), -3);
}

}  // namespace
}  // namespace orvo
