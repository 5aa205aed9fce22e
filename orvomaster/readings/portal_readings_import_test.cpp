#include "orvomaster/readings/portal_readings_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/testing/readings_basis.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// Input 1 of "T7" is portal meter 700; the databox "T77" (whose name contains "T7") has
// meter 900 on its input 1.
class PortalReadingsImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadingsBasis::PortalMeter(1, "T77", 900, 1);
    ReadingsBasis::PortalMeter(2, "T7", 700, 1);
  }
  int32_t Import(int32_t input = 1) {
    return LumioZaehlerstaendeAusRohdatenImportierenEingangV2(rohdaten, adoExport, b_.record,
                                                              b_.log_grid, input, 0, 0, b_.label);
  }
  static Rows Portal(const std::string& where = "") {
    return RawRows(adoExport,
                   "SELECT meter_id, index_id, tm, value FROM lumio_meter_readings_005 " + where +
                       " ORDER BY meter_id, index_id, tm");
  }
  bool Logged(const std::string& text) const {
    for (int32_t r = 0; r < b_.log_grid.Rows(); ++r) {
      if (b_.log_grid.TextMatrix(r, 1).find(text) != std::string::npos) return true;
    }
    return false;
  }

  ReadingsBasis b_;
};

// Rows after the newest index-1 reading go to the databox named exactly as the collector,
// in batches; a second row with the same Tm is left out; a second run finds nothing new.
TEST_F(PortalReadingsImportTest, NewRowsGoToTheExactDataboxInBatches) {
  ReadingsBasis::Portal({"INSERT INTO lumio_meter_readings_005 VALUES (700, 1, 6400, 1000)"});
  b_.RawRow(10000, 1, "1");  // tm 6400: stored already
  b_.RawSeries(10900, 900, 2500, "0.5");
  b_.RawRow(10000 + 900 * 2500, 1, "7");  // same Tm as the row before
  EXPECT_EQ(Import(), 2500);
  EXPECT_EQ(Portal("WHERE meter_id = 900").size(), 0u);
  EXPECT_EQ(Portal("WHERE meter_id = 700").size(), 2501u);
  EXPECT_EQ(RawRows(adoExport, "SELECT COUNT(*) FROM lumio_meter_readings_005 WHERE value = 2250"),
            Rows{"1"});
  EXPECT_EQ(Import(), 0);
  EXPECT_TRUE(Logged("Rohdaten keine Daten vorhanden ab "));
}

// A collector whose values are readings gets its flag set; meter 5422 folds readings above
// 1000 by 65536.
TEST_F(PortalReadingsImportTest, ReadingsAndTheFoldingMeter) {
  ReadingsBasis::Portal({"UPDATE lumio_meters SET meter_id = 5422 WHERE meter_id = 700"});
  b_.record.KNOTENADR = "1003";
  b_.RawRow(10000, 1, "66000");
  b_.RawRow(10900, 1, "500");
  EXPECT_EQ(Import(), 2);
  EXPECT_TRUE(b_.record.ZStandAbsolut);
  EXPECT_EQ(Portal(), (Rows{"5422|1|6400|464", "5422|1|7300|500"}));
}

// An "M20/4" collector writes indices 2 to 5 beside each row added.
TEST_F(PortalReadingsImportTest, FourMoreIndicesOfAnM20Collector) {
  testing::CreateRawTable("M7", 61, false);
  ReadingsBasis::PortalMeter(3, "M7", 800, 1);
  b_.record.iername = "M7";
  b_.record.IERTyp = "M20/4";
  b_.record.ZStandAbsolut = true;
  b_.Raw(
      {"INSERT INTO M7 (TM, MEZ, DateiNr, E001, E021, E041, E061, Databox_ID) "
       "VALUES (10000, 1, 0, 12.5, 7, 205, 350, 0)"});
  EXPECT_EQ(Import(), 1);
  EXPECT_EQ(Portal(), (Rows{"800|1|6400|12,5", "800|2|6400|7", "800|3|6400|20,5", "800|4|6400|35",
                            "800|5|6400|14,5"}));
}

// A raw row with the overflow mark is left out and adds nothing to the later readings; a
// newest reading that cannot be read (a tm that is no number) skips the meter with a log line
// instead of sending its whole history again.
TEST_F(PortalReadingsImportTest, OverflowMarkAndAnUnreadableNewestReading) {
  b_.RawRow(10000, 1, "5");
  b_.RawRow(10900, 1, "2147483647");
  b_.RawRow(11800, 1, "3");
  EXPECT_EQ(Import(), 2);
  EXPECT_EQ(Portal(), (Rows{"700|1|6400|5", "700|1|8200|8"}));

  ReadingsBasis::Portal({"INSERT INTO lumio_meter_readings_005 VALUES (700, 1, 'x', 0)"});
  b_.RawRow(12700, 1, "1");
  EXPECT_EQ(Import(), -1);
  EXPECT_EQ(Portal("WHERE tm <> 'x'"), (Rows{"700|1|6400|5", "700|1|8200|8"}));
  EXPECT_TRUE(Logged("T7 Lumio Eing. 1 letzter Zählerstand für meter_id 700 nicht lesbar"));
  EXPECT_NE(b_.LogText().find("letzter Zählerstand für meter_id 700 nicht lesbar"),
            std::string::npos);
}

// The further indices of an "M20/4" collector go in the transaction of their rows' batch: when
// a batch is refused (as when the run ends between two batches), none of its indices stay, and
// the next run writes every index of every row exactly once.
TEST_F(PortalReadingsImportTest, M20IndicesGoWithTheirBatch) {
  testing::CreateRawTable("M7", 61, false);
  ReadingsBasis::PortalMeter(3, "M7", 800, 1);
  b_.record.iername = "M7";
  b_.record.IERTyp = "M20/4";
  rohdaten.BeginTrans();
  for (int32_t k = 0; k < 1500; ++k) {
    b_.Raw({"INSERT INTO M7 (TM, MEZ, DateiNr, E001, E021, E041, E061, Databox_ID) VALUES (" +
            std::to_string(10000 + 900 * k) + ", 1, 0, 1, 7, 205, 350, 0)"});
  }
  rohdaten.CommitTrans();
  const int32_t second_batch = 10000 + 900 * 1000 - 3600;
  ReadingsBasis::Portal(
      {"CREATE TRIGGER cut BEFORE INSERT ON lumio_meter_readings_005 WHEN NEW.index_id = 1 AND "
       "NEW.tm >= " +
       std::to_string(second_batch) + " BEGIN SELECT RAISE(ABORT, 'weg'); END"});
  const std::string per_index =
      "SELECT index_id, COUNT(*), COUNT(DISTINCT tm), MAX(tm) FROM lumio_meter_readings_005 "
      "GROUP BY index_id ORDER BY index_id";
  EXPECT_EQ(Import(), -4);
  const std::string first = std::to_string(second_batch - 900);
  EXPECT_EQ(RawRows(adoExport, per_index),
            (Rows{"1|1000|1000|" + first, "2|1000|1000|" + first, "3|1000|1000|" + first,
                  "4|1000|1000|" + first, "5|1000|1000|" + first}));

  ReadingsBasis::Portal({"DROP TRIGGER cut"});
  EXPECT_EQ(Import(), 500);
  const std::string last = std::to_string(10000 + 900 * 1499 - 3600);
  EXPECT_EQ(RawRows(adoExport, per_index),
            (Rows{"1|1500|1500|" + last, "2|1500|1500|" + last, "3|1500|1500|" + last,
                  "4|1500|1500|" + last, "5|1500|1500|" + last}));
}

// No portal meter, and a refused statement: the first ends at once, the second ends the walk
// with -4, keeps earlier batches and appends its error lines to the log grid.
TEST_F(PortalReadingsImportTest, NoMeterAndARefusedBatch) {
  b_.RawRow(10000, 1, "5");
  EXPECT_EQ(Import(2), -1);
  EXPECT_TRUE(Logged("Lumio: Kein Zähler auf Eing 2"));

  b_.RawSeries(10900, 900, 1500, "1");
  ReadingsBasis::Portal(
      {"CREATE TRIGGER no_big BEFORE INSERT ON lumio_meter_readings_005 "
       "WHEN NEW.value > 1200 BEGIN SELECT RAISE(ABORT, 'zu gross'); END"});
  EXPECT_EQ(Import(), -4);
  EXPECT_EQ(Portal().size(), 1000u);
  EXPECT_NE(b_.log_grid.TextMatrix(b_.log_grid.Rows() - 1, 1).find("Fehler letzter sql INSERT"),
            std::string::npos);
  EXPECT_NE(b_.LogText().find("Fehler LumioZaehlerstaendeAusRohdatenImportierenEingangV2 : "
                              "meter_id : 700"),
            std::string::npos);
}

// A batch refused for a duplicate key is sent again row by row; the duplicate is skipped and
// not counted.
TEST_F(PortalReadingsImportTest, DuplicateKeysAreSkippedRowByRow) {
  ReadingsBasis::Portal({"CREATE UNIQUE INDEX one_tm ON lumio_meter_readings_005 (meter_id, tm)",
                         "INSERT INTO lumio_meter_readings_005 VALUES (700, 2, 7300, 1)"});
  b_.RawRow(10000, 1, "1");
  b_.RawRow(10900, 1, "1");
  b_.RawRow(11800, 1, "1");
  EXPECT_EQ(Import(), 2);
  EXPECT_EQ(Portal("WHERE index_id = 1"), (Rows{"700|1|6400|1", "700|1|8200|3"}));
}

}  // namespace
}  // namespace orvo
