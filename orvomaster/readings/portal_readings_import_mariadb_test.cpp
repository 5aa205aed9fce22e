#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/portal_readings_import.h"
#include "orvomaster/readings/portal_style_import.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/testing/mariadb_test_database.h"

namespace orvo {
namespace {

namespace db = platform::db;
using Rows = std::vector<std::string>;

// Raw rows of station "Z12" on SQLite, the portal of customer 5 on the private MariaDB server:
// databoxes "Z12" (meter 12) and "Z123" (meter 123), both with a meter on input 1, and a
// readings table with a unique key per meter and tm.
class PortalReadingsMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    b_ = std::make_unique<ReadingsBasis>();
    adoExport.Close();
    adoExport = db::Connection();
    adoExport.SetCursorLocation(db::adUseClient);
    adoExport.Open(ConnectionText());
    ReadingsBasis::Portal(
        {"CREATE TABLE lumio_customers (customer_id INT, customer_db_number INT)",
         "CREATE TABLE lumio_databoxes (databox_id INT, databox_customer_id INT, "
         "databox_name VARCHAR(50))",
         "CREATE TABLE lumio_meters (meter_id INT, meter_databox_id INT, meter_io_nr INT)",
         "CREATE TABLE lumio_meter_readings_005 (meter_id INT, index_id INT, tm INT, "
         "value DOUBLE, UNIQUE KEY one_tm (meter_id, tm))",
         "INSERT INTO lumio_customers VALUES (50, 5)"});
    ReadingsBasis::PortalMeter(1, "Z123", 123, 1);
    ReadingsBasis::PortalMeter(2, "Z12", 12, 1);
    testing::CreateRawTable("Z12", 1, false);
    b_->record.iername = "Z12";
    b_->record.ZStandAbsolut = true;
    for (int32_t k = 0; k < 3; ++k) {
      b_->Raw({"INSERT INTO Z12 (TM, MEZ, DateiNr, E001, Databox_ID) VALUES (" +
               std::to_string(10000 + 900 * k) + ", 1, 0, " + std::to_string(1234.5 + k) + ", 0)"});
    }
  }
  void TearDown() override {
    b_.reset();
    MariaDbTest::TearDown();
  }

  std::unique_ptr<ReadingsBasis> b_;
};

// Readings of "Z12" reach "Z12"'s meter only, with a decimal point; a batch refused for a
// duplicate key is resent row by row and the duplicate skipped uncounted.
TEST_F(PortalReadingsMariaDbTest, ExactDataboxAndDuplicateKeys) {
  ReadingsBasis::Portal({"INSERT INTO lumio_meter_readings_005 VALUES (12, 2, 7300, 1)"});
  EXPECT_EQ(LumioZaehlerstaendeAusRohdatenImportierenEingangV2(rohdaten, adoExport, b_->record,
                                                               b_->log_grid, 1, 0, 0, b_->label),
            2)
      << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_id, tm, CAST(value AS CHAR) FROM lumio_meter_readings_005 "
                    "WHERE index_id = 1 ORDER BY tm"),
            (Rows{"12|6400|1234.5", "12|8200|1236.5"}));
}

// V3 into a portal-style table of the INI on the server, for the same exact databox.
TEST_F(PortalReadingsMariaDbTest, PortalStyleTable) {
  ReadingsBasis::SetIni("005", "ExportZaehlerStaendeTabelle", "zst_export");
  ReadingsBasis::Portal(
      {"CREATE TABLE zst_export (Meter_id INT, Value DOUBLE, Index_id INT, tm INT)"});
  EXPECT_EQ(ZaehlerstaendeAusRohdatenImportierenEingangV3(rohdaten, adoExport, b_->record, 1, 0, 0,
                                                          b_->label),
            3)
      << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport, "SELECT DISTINCT Meter_id FROM zst_export"), Rows{"12"});
}

// A raw row with the overflow mark is left out on the server as well; a newest reading that
// cannot be read skips the meter with a log line, nothing is sent again.
TEST_F(PortalReadingsMariaDbTest, OverflowMarkAndAnUnreadableNewestReading) {
  b_->Raw(
      {"INSERT INTO Z12 (TM, MEZ, DateiNr, E001, Databox_ID) VALUES (12700, 1, 0, "
       "2147483647, 0)",
       "INSERT INTO Z12 (TM, MEZ, DateiNr, E001, Databox_ID) VALUES (13600, 1, 0, 1240, 0)"});
  auto import = [&] {
    return LumioZaehlerstaendeAusRohdatenImportierenEingangV2(rohdaten, adoExport, b_->record,
                                                              b_->log_grid, 1, 0, 0, b_->label);
  };
  const std::string rows =
      "SELECT tm, CAST(value AS CHAR) FROM lumio_meter_readings_005 WHERE meter_id = 12 "
      "ORDER BY tm";
  EXPECT_EQ(import(), 4) << LetzterFehler;
  const Rows stored{"6400|1234.5", "7300|1235.5", "8200|1236.5", "10000|1240"};
  EXPECT_EQ(RawRows(adoExport, rows), stored);

  ReadingsBasis::Portal({"ALTER TABLE lumio_meter_readings_005 MODIFY tm VARCHAR(20)",
                         "INSERT INTO lumio_meter_readings_005 VALUES (12, 1, 'x', 0)"});
  b_->Raw({"INSERT INTO Z12 (TM, MEZ, DateiNr, E001, Databox_ID) VALUES (14500, 1, 0, 1241, 0)"});
  EXPECT_EQ(import(), -1);
  EXPECT_EQ(RawRows(adoExport, rows + ", value").size(), stored.size() + 1);
  EXPECT_NE(b_->LogText().find("letzter Zählerstand für meter_id 12 nicht lesbar"),
            std::string::npos);
}

// The further indices of an "M20/4" collector go in the transaction of their batch on the
// server too: a refused second batch leaves none of its indices, and the next run writes every
// index of every row once.
TEST_F(PortalReadingsMariaDbTest, M20IndicesGoWithTheirBatch) {
  testing::CreateRawTable("M7", 61, false);
  ReadingsBasis::PortalMeter(3, "M7", 800, 1);
  b_->record.iername = "M7";
  b_->record.IERTyp = "M20/4";
  rohdaten.BeginTrans();
  for (int32_t k = 0; k < 1500; ++k) {
    b_->Raw({"INSERT INTO M7 (TM, MEZ, DateiNr, E001, E021, E041, E061, Databox_ID) VALUES (" +
             std::to_string(10000 + 900 * k) + ", 1, 0, 1, 7, 205, 350, 0)"});
  }
  rohdaten.CommitTrans();
  const int32_t second_batch = 10000 + 900 * 1000 - 3600;
  ReadingsBasis::Portal(
      {"ALTER TABLE lumio_meter_readings_005 DROP INDEX one_tm",
       "CREATE TRIGGER cut BEFORE INSERT ON lumio_meter_readings_005 FOR EACH ROW "
       "IF NEW.index_id = 1 AND NEW.tm >= " +
           std::to_string(second_batch) +
           " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'weg'; END IF"});
  auto import = [&] {
    return LumioZaehlerstaendeAusRohdatenImportierenEingangV2(rohdaten, adoExport, b_->record,
                                                              b_->log_grid, 1, 0, 0, b_->label);
  };
  const std::string per_index =
      "SELECT index_id, COUNT(*), COUNT(DISTINCT tm), MAX(tm) FROM lumio_meter_readings_005 "
      "WHERE meter_id = 800 GROUP BY index_id ORDER BY index_id";
  EXPECT_EQ(import(), -4);
  const std::string first = std::to_string(second_batch - 900);
  EXPECT_EQ(RawRows(adoExport, per_index),
            (Rows{"1|1000|1000|" + first, "2|1000|1000|" + first, "3|1000|1000|" + first,
                  "4|1000|1000|" + first, "5|1000|1000|" + first}));

  ReadingsBasis::Portal({"DROP TRIGGER cut"});
  EXPECT_EQ(import(), 500) << LetzterFehler;
  const std::string last = std::to_string(10000 + 900 * 1499 - 3600);
  EXPECT_EQ(RawRows(adoExport, per_index),
            (Rows{"1|1500|1500|" + last, "2|1500|1500|" + last, "3|1500|1500|" + last,
                  "4|1500|1500|" + last, "5|1500|1500|" + last}));
}

// A status label that ends the portal connection's session when the walk asks for a cancel
// after its last row, so that the rows are written and the commit is what fails.
class SessionEndingLabel : public PlainStatusLabel {
 public:
  SessionEndingLabel(std::string connection_text, std::string session, std::string last_row)
      : connection_text_(std::move(connection_text)),
        session_(std::move(session)),
        last_row_(std::move(last_row)) {}
  std::string Caption() const override {
    const std::string caption = PlainStatusLabel::Caption();
    if (!ended_ && caption.ends_with(last_row_)) {
      ended_ = true;
      db::Connection other;
      other.Open(connection_text_);
      other.Execute("KILL CONNECTION " + session_);
      other.Close();
    }
    return caption;
  }

 private:
  std::string connection_text_;
  std::string session_;
  std::string last_row_;
  mutable bool ended_ = false;
};

// A commit that fails on the server (its session ended before the commit) fails V3's import:
// the result is negative and the rows counted are only those committed (none).
TEST_F(PortalReadingsMariaDbTest, AFailedCommitFailsThePortalStyleImport) {
  ReadingsBasis::SetIni("005", "ExportZaehlerStaendeTabelle", "zst_export");
  ReadingsBasis::Portal(
      {"CREATE TABLE zst_export (Meter_id INT, Value DOUBLE, Index_id INT, tm INT)"});
  const Rows session = RawRows(adoExport, "SELECT CONNECTION_ID()");
  ASSERT_EQ(session.size(), 1u);
  SessionEndingLabel label(ConnectionText(), session[0], "Satz 2 von 3");
  LetzterFehler.clear();
  EXPECT_EQ(ZaehlerstaendeAusRohdatenImportierenEingangV3(rohdaten, adoExport, b_->record, 1, 0, 0,
                                                          label),
            -4);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_NE(b_->LogText().find("Fehler ZaehlerstaendeAusRohdatenImportierenEingangV3"),
            std::string::npos);
  db::Connection other;
  other.Open(ConnectionText());
  EXPECT_EQ(RawRows(other, "SELECT COUNT(*) FROM zst_export"), Rows{"0"});
  other.Close();
}

// The portal starts a meter installed after the first raw row with the first raw row after
// its installation (raw rows in standard time, the installation in local time), from 0, in
// winter and in summer.
TEST_F(PortalReadingsMariaDbTest, InstalledAfterTheFirstRawRowInWinterAndSummer) {
  b_->record.ZStandAbsolut = false;
  b_->record.Eing[1].lznr = 12;
  b_->Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (12, 'Z12', 1)"});
  struct Season {
    const char* t0;      // raw Tm of the first row, as a date text
    const char* einbau;  // installation, local time: one hour after T0 in standard time
  };
  for (const Season& season : {Season{"10.01.2026 00:00:00", "10.01.2026 01:00"},
                               Season{"15.07.2026 00:00:00", "15.07.2026 02:00"}}) {
    SCOPED_TRACE(season.t0);
    const int32_t t0 = ReadingsBasis::At(season.t0);
    b_->Basis({"DELETE FROM tbZaehlerPlatzZuOrdnung",
               std::string("INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat) VALUES (12, '") +
                   season.einbau + "')"});
    b_->Raw({"DELETE FROM Z12"});
    ReadingsBasis::Portal({"DELETE FROM lumio_meter_readings_005"});
    for (int32_t k = 1; k <= 8; ++k) {
      b_->Raw({"INSERT INTO Z12 (TM, MEZ, DateiNr, E001, Databox_ID) VALUES (" +
               std::to_string(t0 + 900 * k) + ", 2, 0, 3, 0)"});
    }
    EXPECT_EQ(LumioZaehlerstaendeAusRohdatenImportierenEingangV2(rohdaten, adoExport, b_->record,
                                                                 b_->log_grid, 1, 0, 0, b_->label),
              4)
        << LetzterFehler;
    EXPECT_EQ(
        RawRows(adoExport, "SELECT COUNT(*), MIN(tm), MAX(value) FROM lumio_meter_readings_005"),
        Rows{"4|" + std::to_string(t0 + 900 * 5 - 3600) + "|12"});
  }
}

}  // namespace
}  // namespace orvo
