// The M-Bus index-list transfer into zaehlerstaende of a readings database on the private
// MariaDB server; the basis with the index list and the counter files stay local.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/readings/mbus_index_transfer.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/connection_string.h"
#include "platform/db/testing/mariadb_test_database.h"

namespace orvo {
namespace {

namespace db = platform::db;
using Rows = std::vector<std::string>;

constexpr int32_t kT = 1780000200;  // a quarter hour

class MBusIndexTransferMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    b_ = std::make_unique<ReadingsBasis>();
    ado_ZStaende.Close();
    ado_ZStaende = db::Connection();
    ado_ZStaende.SetCursorLocation(db::adUseClient);
    ado_ZStaende.Open(ConnectionText());
    ReadingsBasis::Readings(
        {"CREATE TABLE zaehlerstaende (lznr INT, tm INT, DT DATETIME, ta INT, idx INT, "
         "zstand DOUBLE, impulse DOUBLE)"});
    adobasis.Execute(
        "INSERT INTO MB_IndexListe (Lznr, MBIndex, Einheit, Anzeigen) VALUES (17, 2, 'kWh', 1)");
  }
  void TearDown() override {
    b_.reset();
    MariaDbTest::TearDown();
  }

  // Counter file of meter 17, index 2, with `values` from record 10 on, 900 s apart; the
  // header names the last `records` of them (all when 0).
  static void File(const std::vector<double>& values, size_t records = 0) {
    if (records == 0) records = values.size();
    const std::string pfad = RB6_DateiName(DBPath, 17, 2);
    RB6Header vorhanden;
    if (RB6_HeaderLesen(pfad, vorhanden) != 0) {
      ASSERT_EQ(RB6_CreateDatei(DBPath, 17, 2, 1, 0, 0, 0, 0), 0);
    }
    RB6Header header;
    header.Kennung = {1, 1.0};
    const int32_t last = 9 + static_cast<int32_t>(records);
    header.Letzter = {kT + 900 * (last - 10), static_cast<double>(last)};
    header.Kapazitaet = {static_cast<int32_t>(values.size()) + 20, 0};
    header.Erster = {kT, values[0]};
    ASSERT_EQ(RB6_HeaderSchreiben(pfad, header), 0);
    for (size_t i = 0; i < values.size(); ++i) {
      RB6_WertSchreiben(pfad, 10 + i, kT + 900 * static_cast<int32_t>(i), values[i]);
    }
  }
  void Transfer() { MBus_RB_DateienIntblZaehlerstaendeUebertragen(rohdaten, ado_ZStaende, label_); }
  static Rows Rows_(const std::string& where = "") {
    return RawRows(ado_ZStaende, "SELECT lznr, idx, tm - " + std::to_string(kT) +
                                     ", zstand, impulse FROM zaehlerstaende " + where +
                                     " ORDER BY tm");
  }

  std::unique_ptr<ReadingsBasis> b_;
  PlainStatusLabel label_;
};

// Records 100, 105, 112: increments 100, 5, 7 and pulses 100, -95, 2 an hour back; two more
// records later: only they are appended, their increments formed from the file.
TEST_F(MBusIndexTransferMariaDbTest, IncrementsAndARepeatedRun) {
  File({100, 105, 112});
  Transfer();
  EXPECT_EQ(Rows_(), (Rows{"17|2|-3600|100|100", "17|2|-2700|5|-95", "17|2|-1800|7|2"}));
  EXPECT_EQ(label_.Caption(), "Fertig mit übertragen!");
  File({100, 105, 112, 120, 130});
  Transfer();
  EXPECT_EQ(Rows_("WHERE tm > " + std::to_string(kT - 1800)),
            (Rows{"17|2|-900|8|1", "17|2|0|10|2"}));
  Transfer();
  EXPECT_EQ(Rows_().size(), 5u);
}

// A run that ended after its first commit of 1000 rows (the file then held no more), run
// again over the whole file: every record stored once, the increments unbroken.
TEST_F(MBusIndexTransferMariaDbTest, ARunBrokenOffAfterACommitStoresNothingTwice) {
  std::vector<double> values;
  for (int k = 0; k < 2500; ++k) values.push_back(1000.0 + 2 * k + (k % 7));
  File(values, 1000);
  Transfer();
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT Count(*) FROM zaehlerstaende"), (Rows{"1000"}));
  File(values);
  Transfer();
  EXPECT_EQ(
      RawRows(ado_ZStaende, "SELECT Count(*), Count(DISTINCT tm), Sum(zstand) FROM zaehlerstaende"),
      (Rows{"2500|2500|" + std::to_string(static_cast<int>(values.back()))}));
  // The first row of the second run continues from the last of the first.
  const double diff = values[1000] - values[999];
  const double pulse = diff - (values[999] - values[998]);
  EXPECT_EQ(Rows_("WHERE tm = " + std::to_string(kT + 900 * 1000 - 3600)),
            (Rows{"17|2|" + std::to_string(900 * 1000 - 3600) + "|" +
                  std::to_string(static_cast<int>(diff)) + "|" +
                  std::to_string(static_cast<int>(pulse))}));
}

}  // namespace
}  // namespace orvo
