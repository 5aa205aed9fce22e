// The station M-Bus tables and the store run with the raw-data database on the private MariaDB
// server (engine 5); the basis with the meters and their index lists stays on SQLite.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/mbus/station_tables.h"
#include "orvomaster/mbus/testing/mbus_control_registry.h"
#include "platform/db/testing/mariadb_test_database.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// Runs the creation and store paths against a MariaDB raw-data connection, while the meter basis
// stays on its own database.
class StationTablesMariaDbTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    // A skipped or failed base setup leaves the shared state untouched.
    if (IsSkipped() || HasFatalFailure()) return;
    ResetMBusState();
    basis_ = std::make_unique<MeterBasis>("001");
    // The global rohdaten is replaced by a connection to the test server, so the code under test
    // reaches it without being passed it.
    rohdaten.Close();
    rohdaten = platform::db::Connection();
    rohdaten.Open(ConnectionText());
    // With engine 5 here, Quelm_MBusTabelle_ErzeugenADO called with its default 0 picks engine 5.
    rohdatenTyp = 5;
    // Row 0 stays an empty header; "z4712" is skipped for its lower-case letter, and Z4799 is
    // pre-created as an older table.
    liste_.resize(1);
    for (const char* name : {"Z4711", "z4712", "Z4799"}) {
      TolvTyp t;
      t.iername = name;
      liste_.push_back(t);
    }
  }
  void TearDown() override {
    basis_.reset();
    ResetMBusState();
    MariaDbTest::TearDown();
  }
  // The server's columns of a table in their order.
  static Rows Columns(const std::string& table) {
    // Column names are lowered and the table name is compared as given, so callers pass lower-case
    // names.
    return RawRows(rohdaten,
                   "SELECT lower(column_name) FROM information_schema.columns WHERE table_schema "
                   "= DATABASE() AND table_name = '" +
                       table + "' ORDER BY ordinal_position");
  }

  std::unique_ptr<MeterBasis> basis_;
  std::vector<TolvTyp> liste_;
  PlainStatusLabel label_;
};

TEST_F(StationTablesMariaDbTest, TablesOnTheServerAndTheStoreRun) {
  // An older table with two columns: the extension branch appends lznr and mb_id after them.
  rohdaten.Execute("CREATE TABLE Z4799_MB (nr INT AUTO_INCREMENT PRIMARY KEY, KanalNr INT)");
  Quelm_MBusTabelle_ErzeugenADO(liste_);
  EXPECT_EQ(Columns("z4711_mb"), (Rows{"nr", "kanalnr", "mb_id", "lznr", "mb_tmread", "anz",
                                       "mb_tmread_datum", "mb_txt"}));
  EXPECT_TRUE(Columns("z4712_mb").empty());
  EXPECT_EQ(Columns("z4799_mb"), (Rows{"nr", "kanalnr", "lznr", "mb_id"}));
  // A second run must leave the full table at 8 columns.
  Quelm_MBusTabelle_ErzeugenADO(liste_);
  EXPECT_EQ(Columns("z4711_mb").size(), 8u);

  testing::MBusControlRegistry registry;
  basis_->Basis({"INSERT INTO zaehler (LZNR, ZNAME, MB_Id) VALUES (17, 'Wärme', '44493951')"});
  std::vector<std::string> texte = {testing::MBusFrameHex("ELS_Elster-F96-Plus"),
                                    testing::MBusFrameHex("EMU_EMU-Professional-375-M-Bus"), "E5"};
  // "E5" in the third channel is skipped, so 2 rows are expected.
  std::vector<int32_t> zeiten = {1700000000, 1700000100, 1700000200};
  // liste_[1] is Z4711, the table the rows land in.
  TolvTyp station = liste_[1];
  EXPECT_EQ(
      Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(rohdaten, station, texte, zeiten, label_), 2)
      << LetzterFehler;
  // The second frame's ident has no meter, so lznr is 0. The last two columns are 1 for a matching
  // text and a set store time.
  EXPECT_EQ(RawRows(rohdaten, "SELECT KanalNr, MB_Id, lznr, MB_TmRead, Anz, MB_txt = '" + texte[0] +
                                  "', MB_TmRead_Datum IS NOT NULL FROM Z4711_MB ORDER BY nr"),
            (Rows{"1|44493951|17|1700000000|1|1|1", "2|32629|0|1700000100|1|0|1"}));
  const std::string index_rows = RawRows(adobasis, "SELECT Count(*) FROM MB_IndexListe")[0];
  EXPECT_NE(index_rows, "0");
  // Again: two rows more with Anz 1, no index row.
  EXPECT_EQ(
      Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(rohdaten, station, texte, zeiten, label_), 2);
  // The repeated run adds two new rows, each with Anz 1, and no index rows.
  EXPECT_EQ(RawRows(rohdaten, "SELECT Count(*), Max(Anz) FROM Z4711_MB"), (Rows{"4|1"}));
  EXPECT_EQ(RawRows(adobasis, "SELECT Count(*) FROM MB_IndexListe")[0], index_rows);
}

}  // namespace
}  // namespace orvo
