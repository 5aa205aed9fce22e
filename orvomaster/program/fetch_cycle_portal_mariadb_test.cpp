// The fetch cycle over peers of every family with the portal on the private MariaDB server:
// the read times of the databoxes, their addresses and a station's output history.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "orvomaster/program/fetch_cycle.h"
#include "orvomaster/program/single_run.h"
#include "orvomaster/program/testing/fetch_cycle_peers.h"
#include "platform/db/ado_enums.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ini/ini_file.h"

namespace orvo {
namespace {

// The peers' collectors of Mandant 005 with the portal open as adoExport: customer 4 ("005")
// with the databoxes 1 "T12", 2 "S20", 3 "T13", 4 "T14" and 5 "Z0007", each at the stale
// address "alt"; station Z0007 holds two switching actions in memory file 1 of its raw table.
class FetchCyclePortalTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    p = std::make_unique<testing::FetchCyclePeers>();
    p->Load(/*databoxes=*/true);
    // The portal's settings as DB number 3, since the readings entry connects it anew.
    const std::string fields = "05;" + server_.user + ";" + PasswortFuerIni(server_.password) +
                               ";" + server_.host + ";" + server_.port + ";" + database_->name() +
                               ";MySQL ODBC 5.1 Driver;";
    for (const char* mandant : {"005", "9004"}) {
      ASSERT_TRUE(platform::ini::WritePrivateProfileString(std::string("DB") + mandant + "_03",
                                                           "txtConnectDBNr", fields, kOrvoIni));
    }
    ADO_InitDatenbanktxtArrays();
    adoExport.SetCursorLocation(platform::db::adUseClient);
    adoExport.Open(ConnectionText());
    testing::LoadPortalSchema(adoExport);
    adoExport.Execute(
        "INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number, "
        "customer_last_action) VALUES (4, 'Werke', '005', 99)");
    adoExport.Execute(
        "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name, "
        "databox_connection_number) VALUES (1, 4, 'T12', 'alt'), (2, 4, 'S20', 'alt'), "
        "(3, 4, 'T13', 'alt'), (4, 4, 'T14', 'alt'), (5, 4, 'Z0007', 'alt')");
    // The station's raw table as wide as its output history's records.
    for (const char* column : {"E003", "E004", "E005", "E006", "E007", "E008"}) {
      rohdaten.Execute(std::string("ALTER TABLE Z0007 ADD COLUMN ") + column + " DOUBLE");
    }
    rohdaten.Execute(
        "INSERT INTO Z0007 (DateiNr, SatzNr, TM, E001, E002, E003, E004, E005, E006, E007, "
        "E008) VALUES (1, 1, 1000, 1, 1234, 50, 70, 30, 60, 500, 2), "
        "(1, 2, 1900, 0, 10, 0, 0, 0, 0, 0, 3)");
  }
  void TearDown() override {
    if (adoExport.State() != platform::db::adStateClosed) adoExport.Close();
    p.reset();
    MariaDbTest::TearDown();
  }

  // "databox=read time|address" of every databox.
  static std::vector<std::string> Databoxes() {
    return RawRows(adoExport,
                   "SELECT databox_id, databox_last_successful_read, databox_connection_number "
                   "FROM lumio_databoxes ORDER BY databox_id");
  }

  std::unique_ptr<testing::FetchCyclePeers> p;
};

// The newest record of T12 and S20 less the hour from standard time to UTC.
const std::string kReadTime = std::to_string(testing::kFirstRecordTm + 900 * 4 - 3600);

TEST_F(FetchCyclePortalTest, TheCycleWritesTheReadTimesAddressesAndOutputHistory) {
  cmdASCIIDatenholenAlle(p->d, p->f, p->z);

  EXPECT_EQ(p->Marks(),
            (std::vector<std::string>{"S20=Ok", "T12=Ok", "T13=", "T14=OK", "Z0007=Ok"}))
      << p->z.txtMasterMail;
  EXPECT_EQ(Databoxes(), (std::vector<std::string>{"1|" + kReadTime + "|127.0.0.1",
                                                   "2|" + kReadTime + "|127.0.0.1", "3|NULL|alt",
                                                   "4|NULL|alt", "5|" + kReadTime + "|127.0.0.1"}));
  EXPECT_EQ(RawRows(adoExport, "SELECT customer_last_action FROM lumio_customers"),
            std::vector<std::string>{"0"});
  // The station's switching actions, in UTC.
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT databox_id, TmUTC, Status FROM lumio_quelm_output_historie_005 "
                    "ORDER BY TmUTC"),
            (std::vector<std::string>{"5|4600|1", "5|5500|0"}));
  EXPECT_TRUE(p->Logged("Ok Übertragen SH in Lumio Anz = 0  Z0007"));
}

// "Alle Abbrechen" during the first collector's read (where the read lets the event loop
// run): no other collector is read, the virtual meters are skipped, and the portal still gets
// the read time of the collector that was read.
TEST_F(FetchCyclePortalTest, AfterAlleAbbrechenTheReadTimesAreStillWritten) {
  bool first = true;
  p->d.ModemFrameAus = [&] {
    if (!first) return;
    first = false;
    AbbruchAlle = "AbbrechenAlle";  // what the button sets
    p->z.VBZNichtberechnen = -1;
  };
  cmdASCIIDatenholenAlle(p->d, p->f, p->z);

  EXPECT_EQ(p->Marks(), (std::vector<std::string>{"S20=Ok", "T12=", "T13=", "T14=", "Z0007="}));
  EXPECT_EQ(Databoxes()[0], "1|NULL|alt");
  EXPECT_EQ(Databoxes()[1], "2|" + kReadTime + "|127.0.0.1");
  EXPECT_EQ(RawRows(adoExport, "SELECT customer_last_action FROM lumio_customers"),
            std::vector<std::string>{"0"});
  EXPECT_TRUE(p->Logged("VBZ NICHT berechnen"));
  EXPECT_EQ(p->z.txtMasterMailFehler, "");
}

// The single run of S20 writes the read times as well; Mandant 9004 is customer 9000 of the
// portal.
TEST_F(FetchCyclePortalTest, TheSingleRunWritesTheReadTimesOfTheMandantsCustomer) {
  const std::string mandant = MandantNr;
  const struct {
    const char* mandant;
    const char* customer;
  } cases[] = {{"005", "005"}, {"9004", "9000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mandant);
    adoExport.Execute(std::string("UPDATE lumio_customers SET customer_last_action = 99, "
                                  "customer_db_number = '") +
                      c.customer + "'");
    adoExport.Execute("UPDATE lumio_databoxes SET databox_last_successful_read = NULL");
    MandantNr = c.mandant;
    p->f.AktTolvZeile = 1;
    cmdASCIIDatenholen(p->d, p->f, p->z);
    MandantNr = mandant;
    EXPECT_TRUE(p->Logged("Starte Lumio_Alle_TabellenMaxTmEintragen S20"));
    EXPECT_EQ(Databoxes()[1], "2|" + kReadTime + "|127.0.0.1");
    EXPECT_EQ(RawRows(adoExport, "SELECT customer_last_action FROM lumio_customers"),
              std::vector<std::string>{"0"});
  }
}

}  // namespace
}  // namespace orvo
