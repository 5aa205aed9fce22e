#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/databox_create.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/testing/accented_names.h"
#include "orvomaster/portal/testing/name_rule_paths.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "orvomaster/portal/testing/trailing_blank_names.h"
#include "platform/text/codepage.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;
using PortalLookupsMariaDbTest = PortalMariaDbTest;

// The customer number is compared as a number: "001" and "1" find the customer stored as "001".
TEST_F(PortalLookupsMariaDbTest, CustomerByNumber) {
  const std::vector<std::pair<std::string, double>> faelle = {
      {"001", 1}, {"1", 1}, {"2500", 25}, {"8190abc", 81}, {"777", 0}, {"abc", 0}};
  for (const auto& [number, id] : faelle) {
    EXPECT_EQ(LumioGetCustomer_ID_AusDbNumber(adoExport, number), id) << number;
  }
}

// Only a databox whose name is the search name counts, within the customer; one that merely
// contains it is never taken (its id would be written to), and the miss is logged with it.
TEST_F(PortalLookupsMariaDbTest, DataboxByName) {
  struct Fall {
    const char* name;
    int32_t customer;
    const char* mandant;
    double databox;
    int32_t customerAfter;
  };
  const Fall faelle[] = {
      {"Z25", 0, "001", 5, 1},  // customer looked up from the number; "Z2519" (id 3) loses
      {"z25", 1, "001", 5, 1},  // names without regard to case
      {"Z2519", 1, "001", 3, 1},
      {"Z25", 25, "001", 7, 25},  // a given customer is kept
      {"Z251", 1, "001", 0, 1},   // only contained in "Z2519"
      {"Halle 1", 1, "001", 0, 1},
      {"Z99", 1, "001", 0, 1},
      {"Z25", 0, "777", 0, 0},  // no customer for the number
      {"Z25' OR '1'='1", 1, "001", 0, 1},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    int32_t customer = fall.customer;
    EXPECT_EQ(LumioGetDatabox_ID_AusNrUName(adoExport, customer, fall.name, fall.mandant),
              fall.databox);
    EXPECT_EQ(customer, fall.customerAfter);
  }
  const std::string log = Log();
  EXPECT_NE(log.find("Fehler LumioGetDatabox_ID_AusNrUName : "), std::string::npos) << log;
  EXPECT_NE(log.find("LumioGetDatabox_ID_AusNrUName : Datensammler Halle 1 nicht in der Lumio "
                     "gefunden! Nicht genommen: Halle 10, Halle 11"),
            std::string::npos)
      << log;
}

// Customer 4650 of a "Quelm2" installation searches "46510", whatever name is passed; the word
// in other letter case does not switch.
TEST_F(PortalLookupsMariaDbTest, QuelmInstallationSearchesItsOwnNumber) {
  Portal({"INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES (46, '4650')",
          "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name) VALUES "
          "(60, 46, 'Station 46510'), (61, 46, 'Z1')"});
  const std::string saved = DBPath;
  for (const auto& [path, expected] :
       std::vector<std::pair<std::string, double>>{{"/srv/Quelm2/DB/", 60}, {"/srv/quelm2/", 61}}) {
    DBPath = path;
    int32_t customer = 0;
    EXPECT_EQ(LumioGetDatabox_ID_AusNrUName(adoExport, customer, "Z1", "4650"), expected) << path;
  }
  DBPath = saved;
}

TEST_F(PortalLookupsMariaDbTest, BranchDataboxDataTypeAndTariff) {
  // Branches: the customer's first, or the databox's own.
  for (const auto& [box, customer, branch] : std::vector<std::tuple<int32_t, int32_t, double>>{
           {-1, 1, 11}, {-1, 25, 21}, {-1, 99, 0}, {3, 0, 11}, {5, 0, 12}, {77, 0, 0}}) {
    EXPECT_EQ(LumioGetBranch_ID(adoExport, box, customer), branch) << box << " " << customer;
  }

  struct Daten {
    const char* name;
    int32_t customer;
    int16_t result;
    int32_t box, customerAfter, branch;
  };
  for (const Daten& d :
       {Daten{"Z25", 1, 0, 5, 1, 12}, Daten{"Z25", 25, 0, 7, 25, 21}, Daten{"Z25", 0, 0, 5, 1, 12},
        Daten{"Alle", 1, 0, 8, 1, 11}, Daten{"Nix", 1, -1, -5, 1, -5}}) {
    SCOPED_TRACE(d.name);
    int32_t box = -5, customer = d.customer, branch = -5;
    EXPECT_EQ(LumioGetDataboxDaten(adoExport, d.name, box, customer, branch), d.result);
    EXPECT_EQ(std::vector<int32_t>({box, customer, branch}),
              std::vector<int32_t>({d.box, d.customerAfter, d.branch}));
  }
  EXPECT_EQ(LetzterFehler, "Datensammler Nix nicht in der Lumio gefunden!");

  bool missing = false;
  EXPECT_EQ(LumioGetDataboxTyp_ID(adoExport, "M-Bus", missing), 2);
  EXPECT_EQ(LumioGetDataboxTyp_ID(adoExport, "m-bus", missing), 2);
  EXPECT_FALSE(missing);
  EXPECT_EQ(LumioGetDataboxTyp_ID(adoExport, "Kesk", missing), -1);
  EXPECT_TRUE(missing);

  std::string data;
  EXPECT_EQ(LumioGetTarifDaten(adoExport, 3, data), 0);
  EXPECT_EQ(data, "13;23;#000003;");
  EXPECT_EQ(LumioGetTarifDaten(adoExport, 99, data), -2);
  EXPECT_EQ(LetzterFehler, "Tarif nicht in der Lumio gefunden! 99");

  // An equal tariff name before the lowest id containing it.
  for (const auto& [name, id] : std::vector<std::pair<std::string, double>>{
           {"Wasser", 3}, {"wasser", 3}, {"asser", 2}, {"Strom", 1}, {"Öl", 0}}) {
    EXPECT_EQ(LumioGetTarif_ID_AusName(adoExport, name), id) << name;
  }
}

// A meter by customer number, databox name and input: only on the customer's databox of that
// name, never on one that contains it.
TEST_F(PortalLookupsMariaDbTest, MeterByDataboxAndInput) {
  Portal(
      {"INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES "
       "(100, 3, 1), (101, 5, 1), (102, 7, 1), (103, 9, 2)"});
  struct Fall {
    const char* number;
    const char* box;
    int32_t input;
    const char* meter;
  };
  for (const Fall& f :
       {Fall{"001", "Z25", 1, "101"}, Fall{"1", "Z25", 1, "101"}, Fall{"2500", "Z25", 1, "102"},
        Fall{"001", "Z2519", 1, "100"}, Fall{"001", "Z251", 1, ""}, Fall{"001", "Z25", 2, ""},
        Fall{"001", "Halle", 2, ""}, Fall{"001", "halle 11", 2, "103"},
        Fall{"8190", "Z25", 1, ""}}) {
    EXPECT_EQ(LumioGetMeter_ID_AusDataboxUIoNr(f.number, f.box, f.input), f.meter)
        << f.number << " " << f.box << " " << f.input;
  }
}

// The server's collation takes "Süd" for "Sud"; the lookups do not.
TEST_F(PortalLookupsMariaDbTest, AccentedNamesAreTwoNamesForEveryLookup) {
  testing::ExpectEveryLookupOfANameFindsOneRow();
}

// The server's collation ignores blanks at the end of a name; the lookups do so too, on
// either side, and nowhere else.
TEST_F(PortalLookupsMariaDbTest, TrailingBlanksOfANameDoNotCount) {
  testing::ExpectTrailingBlanksDoNotCountForAnyLookup();
}

TEST_F(PortalLookupsMariaDbTest, ReadTimeReachesTheDataboxWhoseNameEndsInABlank) {
  testing::ExpectReadTimeReachesDataboxWithTrailingBlank(*folder_ / "DB001/raw.mdb");
}

// "LUMIO_DATABOXES", "Lumio_Databoxes" and "lumio_databoxes" are one table on the server.
TEST_F(PortalLookupsMariaDbTest, TableNamesWithoutRegardToCase) {
  const Rows lower = RawRows(adoExport, "SELECT count(*) FROM lumio_databoxes");
  EXPECT_EQ(RawRows(adoExport, "SELECT count(*) FROM LUMIO_DATABOXES"), lower);
  EXPECT_EQ(RawRows(adoExport, "SELECT count(*) FROM Lumio_Databoxes"), lower);
  EXPECT_EQ(lower, Rows{"5"});
}

// Find-or-create: 0 on the call that inserts, the new id on the next; the lowest id when two
// clients both inserted; -1 without branch or type; -2 when a statement fails.
TEST_F(PortalLookupsMariaDbTest, DataboxFindOrCreate) {
  int32_t customer = 0, branch = -7;
  EXPECT_EQ(Lumio_Databox_SuchenOderAnlegen(adoExport, customer, branch, "Neu 'A'", 3), 0);
  EXPECT_EQ(customer, 1);
  EXPECT_EQ(branch, 11);
  const double id = Lumio_Databox_SuchenOderAnlegen(adoExport, customer, branch, "Neu 'A'", 3);
  EXPECT_GT(id, 9);
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT databox_customer_id, databox_branch_id, databox_type "
                    "FROM lumio_databoxes WHERE databox_name = 'Neu ''A'''"),
            Rows{"1|11|3"});
  EXPECT_EQ(Lumio_Databox_SuchenOderAnlegen(adoExport, customer, branch, "Z25", 0), -1);

  Portal(
      {"INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name, "
       "databox_type) VALUES (41, 1, 'Doppel', 3), (40, 1, 'Doppel', 3)"});
  EXPECT_EQ(Lumio_Databox_SuchenOderAnlegen(adoExport, customer, branch, "Doppel", 3), 40);

  Portal({"INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES (90, '090')"});
  int32_t without_branch = 90;
  EXPECT_EQ(Lumio_Databox_SuchenOderAnlegen(adoExport, without_branch, branch, "X", 3), -1);

  EXPECT_EQ(Lumio_DataboxAnlegen(adoExport, 2, 1, 12, "M-Bus"), 0);
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT databox_type, databox_branch_id, min_level FROM "
                    "lumio_databoxes WHERE databox_name = 'M-Bus'"),
            Rows{"2|12|99"});

  Portal({"RENAME TABLE lumio_databoxes TO weg"});
  LetzterFehler.clear();
  EXPECT_EQ(Lumio_Databox_SuchenOderAnlegen(adoExport, customer, branch, "Z25", 3), -2);
  EXPECT_FALSE(LetzterFehler.empty());
  LetzterFehler.clear();
  EXPECT_EQ(Lumio_DataboxAnlegen(adoExport, 2, 1, 12, "M-Bus"), -2);
  EXPECT_FALSE(LetzterFehler.empty());
}

// The server's collation finds "M01 " for "M01" but would also find "Süd" for "Sud"; the meter
// number and the virtual databox follow the one rule.
TEST_F(PortalLookupsMariaDbTest, MeterNumberFollowsTheNameRule) {
  testing::ExpectMeterNumberFollowsTheNameRule();
}

TEST_F(PortalLookupsMariaDbTest, VirtualDataboxFollowsTheNameRule) {
  testing::ExpectVirtualDataboxFollowsTheNameRule();
}

// The same answers where the server finds the names through indexes.
TEST_F(PortalLookupsMariaDbTest, IndexedPortalGivesTheSameAnswers) {
  testing::CreateServerIndexes(adoExport);
  testing::ExpectTrailingBlanksDoNotCountForAnyLookup();
  testing::ExpectMeterNumberFollowsTheNameRule();
  testing::ExpectVirtualDataboxFollowsTheNameRule();
}

// A type: 1 when created (no id yet), 2 with the id on the next call; 0 on a closed connection.
TEST_F(PortalLookupsMariaDbTest, DataboxTypeFindOrCreate) {
  int32_t type = -5;
  EXPECT_EQ(Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "Kesk", type), 1);
  EXPECT_EQ(type, -5);
  EXPECT_EQ(Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "Kesk", type), 2);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT min_level FROM lumio_databox_types WHERE "
                    "databox_type_id = 4"),
            Rows{"99"});
  EXPECT_EQ(Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "M-Bus", type), 2);
  EXPECT_EQ(type, 2);
  adoExport.Close();
  EXPECT_EQ(Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "M-Bus", type), 0);
}

}  // namespace
}  // namespace orvo
