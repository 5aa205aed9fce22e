#include "orvomaster/portal/databox_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/testing/portal_feed_basis.h"
#include "platform/fs/path_map.h"
#include "platform/text/text_file.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// A fresh record (its customer cache empty, as every run builds it) looks the customer up and
// writes in the same call: the databox's connection number follows the configured address,
// each change noted in the day's "Test_IP.log" beside the daily log; a databox without a
// number is -3; a Mandant without a portal customer is -1 and nothing is read.
TEST(DataboxAddressTest, KeepsTheConnectionNumberEqualToTheConfiguredAddress) {
  PortalFeedBasis b;
  TolvTyp record;
  record.iername = "Z8195";
  record.Databox_id = 5;
  record.MODEMNR = "10.0.0.7:4001";
  const std::string number = "SELECT databox_connection_number FROM lumio_databoxes";

  EXPECT_EQ(Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(adoExport, record), -3);
  EXPECT_EQ(record.Customer_id, 50);
  EXPECT_EQ(RawRows(adoExport, number), Rows{""});

  PortalFeedBasis::Portal({"UPDATE lumio_databoxes SET databox_connection_number = '0171 555'"});
  TolvTyp fresh = record;
  fresh.Customer_id = 0;
  EXPECT_EQ(Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(adoExport, fresh), 0);
  EXPECT_EQ(RawRows(adoExport, number), Rows{"10.0.0.7:4001"});
  EXPECT_EQ(Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(adoExport, record), 0);
  EXPECT_EQ(RawRows(adoExport, number), Rows{"10.0.0.7:4001"});

  const std::string file =
      platform::fs::ResolvePath(DBPath + "LOG" + MandantSuffix + "\\261210Test_IP.log");
  const auto lines = platform::text::ReadTextLines(file);
  ASSERT_TRUE(lines.has_value()) << file;
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_NE(lines->front().find("\t005 Z8195 Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen :  SELECT "
                                "databox_connection_number from lumio_databoxes where "
                                "databox_id = 5"),
            std::string::npos)
      << lines->front();

  record.Databox_id = 6;
  EXPECT_EQ(Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(adoExport, record), -3);

  PortalFeedBasis::Portal({"DELETE FROM lumio_customers WHERE customer_id = 50"});
  fresh.Customer_id = 0;
  fresh.MODEMNR = "10.0.0.8";
  EXPECT_EQ(Lumio_Databox_TCPIP_IP_in_Lumio_Eintragen(adoExport, fresh), -1);
  EXPECT_EQ(fresh.Customer_id, 0);
  EXPECT_EQ(RawRows(adoExport, number), Rows{"10.0.0.7:4001"});
}

}  // namespace
}  // namespace orvo
