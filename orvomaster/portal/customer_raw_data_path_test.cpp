#include "orvomaster/portal/customer_raw_data_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/testing/portal_feed_basis.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// The portal's customers know no raw-data path yet: the column is added; a default of three
// characters writes nothing, a longer one is written ("Neuanlage") and from then on read; an
// empty field is filled; a customer without a row gets the default back, nothing made, and a
// log line.
TEST(CustomerRawDataPathTest, AddsTheColumnAndKeepsThePath) {
  PortalFeedBasis b;
  const std::string paths =
      "SELECT customer_id, coalesce(customer_db_rohdatenpath, 'Null') FROM lumio_customers "
      "ORDER BY customer_id";
  int32_t customer = 50;
  EXPECT_EQ(LumioGetCustomer_db_RohdatenPath(adoExport, customer, "C:\\"), "");
  EXPECT_EQ(RawRows(adoExport, paths), (Rows{"50|Null", "81|Null"}));

  const std::string rohdaten = ".\\DB005\\Rohdaten.mdb";
  EXPECT_EQ(LumioGetCustomer_db_RohdatenPath(adoExport, customer, rohdaten), rohdaten);
  EXPECT_EQ(RawRows(adoExport, paths), (Rows{"50|" + rohdaten, "81|Null"}));
  EXPECT_EQ(LumioGetCustomer_db_RohdatenPath(adoExport, customer, "D:\\anders.mdb"), rohdaten);

  PortalFeedBasis::Portal({"ALTER TABLE lumio_customers DROP COLUMN customer_db_rohdatenpath"});
  customer = 81;
  EXPECT_EQ(LumioGetCustomer_db_RohdatenPath(adoExport, customer, rohdaten), rohdaten);
  EXPECT_EQ(LetzterFehler, "Neuanlage");
  EXPECT_EQ(RawRows(adoExport, paths), (Rows{"50|Null", "81|" + rohdaten}));

  customer = 99;
  EXPECT_EQ(LumioGetCustomer_db_RohdatenPath(adoExport, customer, rohdaten), rohdaten);
  EXPECT_EQ(RawRows(adoExport, "SELECT count(*) FROM lumio_customers"), Rows{"2"});
  EXPECT_NE(b.Log().find("Fehler LumioGetCustomer_db_RohdatenPath rc = "), std::string::npos);
}

}  // namespace
}  // namespace orvo
