#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_record_store.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "orvomaster/readings/readings_entry.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;
using Rows = std::vector<std::string>;

// The portal feeds of the readings entry, with the raw data of Mandant 005 on the embedded
// engine and the portal on the private MariaDB server (tests/data/portal_schema.sql), reached
// through the INI entry the entry connects by: customers "005" (id 50) and "8190" (id 81);
// databox "Z8195" of customer 8190 with the pressure-sensor meter 77 on input 9, databox
// "Z8119" with meter 12 on input 9, databox "Z2519" with meter 31 on input 1 and meter 32 on
// input 2.
class ReadingsEntryFeedsTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    b_ = std::make_unique<ReadingsBasis>();
    const std::string fields = "05;" + server_.user + ";" + PasswortFuerIni(server_.password) +
                               ";" + server_.host + ";" + server_.port + ";" + database_->name() +
                               ";MySQL ODBC 5.1 Driver;";
    ReadingsBasis::SetIni("DB005_03", "txtConnectDBNr", fields);
    adoExport.Close();
    adoExport = db::Connection();
    adoExport.SetCursorLocation(db::adUseClient);
    adoExport.Open(ConnectionText());
    adoExportTyp = 5;
    testing::LoadPortalSchema(adoExport);
    ReadingsBasis::Portal(
        {"INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES (50, '005'), "
         "(81, '8190')",
         "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name) VALUES "
         "(5, 81, 'Z8195'), (2, 50, 'Z8119'), (3, 50, 'Z2519')",
         "INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES (77, 5, 9), "
         "(12, 2, 9), (31, 3, 1), (32, 3, 2)"});
  }
  void TearDown() override {
    b_.reset();
    MariaDbTest::TearDown();
  }

  // The readings entry of collector `name` with `inputs` inputs, from input `from` on.
  Variant Enter(const std::string& name, int32_t inputs, int32_t from = 0) {
    b_->record.iername = name;
    b_->record.AnzEing = inputs;
    Variant tm_von(int32_t{0});
    Variant von_eing(from);
    PlainStatusLabel detail;
    return Tolv_ZaehlerstaendeEintragen(b_->record, b_->grid, b_->label, detail, nullptr,
                                        b_->log_grid, tm_von, von_eing, Variant(int32_t{1}));
  }
  static Rows Portal(const std::string& sql) { return RawRows(adoExport, sql); }
  static int32_t InsertStatements() {
    db::Recordset rs = adoExport.Execute("SHOW SESSION STATUS LIKE 'Com_insert'");
    const int32_t count = platform::vb::CLng(rs.Fields(1).Value());
    rs.Close();
    return count;
  }

  std::unique_ptr<ReadingsBasis> b_;
};

// The pressure sensor of Z8195 (one raw row a minute in memory file 3) through the readings
// entry: index 1 (kWh) and 2 (pressure / 10) reach customer 8190 up to the last quarter hour
// that has begun by the clock, the one still ahead waits. Raw rows that arrive later for the
// newest stored quarter hour are taken into it by the next run, and the totals equal those of
// one run over all rows.
TEST_F(ReadingsEntryFeedsTest, PressureSensorUpToTheLastFinishedQuarterHour) {
  testing::CreateRawTable("Z8195", 9, false, ", f LONG");
  // The quarter hour (UTC) the clock stands in; its readings are stored at tm `now_slot`.
  const int32_t utc = GetTmUTCJetzt();
  const int32_t now_slot = utc / 900 * 900;
  ASSERT_GT(now_slot + 900 - utc, 100) << "the next quarter hour must lie ahead of the clock";
  // Raw rows in standard time: from four quarter hours before the clock's to `last`.
  auto rows = [&](int32_t first, int32_t last) {
    rohdaten.BeginTrans();
    for (int32_t tm = first; tm <= last; tm += 60) {
      const int32_t k = (tm - now_slot) / 60;
      const std::string e009 = k % 9 == 0 ? "40" : std::to_string(45 + (k % 7) * 11);
      b_->Raw({"INSERT INTO Z8195 (TM, MEZ, DateiNr, E009, Databox_ID) VALUES (" +
               std::to_string(tm) + ", 1, 3, " + e009 + ", 5)"});
    }
    rohdaten.CommitTrans();
  };
  const int32_t start = now_slot + 3600 - 4 * 900 + 60;
  const std::string readings =
      "SELECT tm - " + std::to_string(now_slot) +
      ", index_id, CAST(ROUND(value * 1000) AS SIGNED) FROM lumio_meter_readings_8190 "
      "WHERE meter_id = 77 ORDER BY tm, index_id";

  // Up to the middle of the clock's quarter hour (raw time now_slot + 2700 to + 3600).
  rows(start, now_slot + 3600 - 300);
  EXPECT_TRUE(Enter("Z8195", 9).IsEmpty()) << LetzterFehler;
  const Rows first = Portal(readings);
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first.front().substr(0, 8), "-2700|1|");
  EXPECT_EQ(first.back().substr(0, 4), "0|2|");

  // The rest of it and rows of the next quarter hour, which lies ahead of the clock.
  rows(now_slot + 3600 - 240, now_slot + 3600 + 540);
  EXPECT_TRUE(Enter("Z8195", 9).IsEmpty()) << LetzterFehler;
  const Rows twice = Portal(readings);
  ASSERT_EQ(twice.size(), 8u);
  EXPECT_EQ(Rows(twice.begin(), twice.end() - 2), Rows(first.begin(), first.end() - 2));
  EXPECT_NE(twice.back(), first.back());

  ReadingsBasis::Portal({"DELETE FROM lumio_meter_readings_8190"});
  EXPECT_TRUE(Enter("Z8195", 9).IsEmpty()) << LetzterFehler;
  EXPECT_EQ(Portal(readings), twice);
  // Pressure 40 gave no power: the flags of memory file 3.
  EXPECT_EQ(RawRows(rohdaten, "SELECT f, COUNT(*) FROM Z8195 WHERE E009 < 45 GROUP BY f"),
            (Rows{"0|" + RawRows(rohdaten, "SELECT COUNT(*) FROM Z8195 WHERE E009 < 45")[0]}));
}

// The rebuild of Z8119's input 9 through the readings entry: the raw column goes as XML into
// the work tables on the server and the readings continue from the one stored at the portal's
// last tm (50, after a counter fall from 80); the 2,500 new readings reach the staging table in
// three INSERTs and replace the portal's rows from their first tm on. A second entry without
// new raw rows changes nothing.
TEST_F(ReadingsEntryFeedsTest, RebuildOfZ8119ContinuesTheStoredReadings) {
  testing::CreateRawTable("Z8119", 9, false);
  const int32_t r = ReadingsBasis::At("01.06.2025 00:00:00");
  rohdaten.BeginTrans();
  for (int32_t k = 0; k <= 2600; ++k) {
    b_->Raw({"INSERT INTO Z8119 (TM, MEZ, DateiNr, E009, Databox_ID) VALUES (" +
             std::to_string(r + 900 * k) + ", 1, 0, " + std::to_string(1000 + k) + ", 2)"});
  }
  rohdaten.CommitTrans();
  // Stored: 80 and then 50 at the UTC time of raw row 100.
  const int32_t last = r + 900 * 100 - 3600;
  ReadingsBasis::Portal({"INSERT INTO lumio_meter_readings_005 VALUES (12, 1, " +
                         std::to_string(last - 900) + ", 80), (12, 1, " + std::to_string(last) +
                         ", 50)"});
  const std::string summary = "SELECT COUNT(*), MIN(tm) - " + std::to_string(last) +
                              ", MAX(tm) - " + std::to_string(last) +
                              ", CAST(MIN(value) AS CHAR), CAST(MAX(value) AS CHAR) "
                              "FROM lumio_meter_readings_005 WHERE meter_id = 12 AND tm > " +
                              std::to_string(last);

  EXPECT_TRUE(Enter("Z8119", 9, 9).IsEmpty()) << LetzterFehler;
  // The entry connects the portal anew: the session's count is the entry's own.
  EXPECT_EQ(InsertStatements(), 3);
  EXPECT_EQ(Portal(summary), (Rows{"2500|900|" + std::to_string(2500 * 900) + "|51|2550"}));
  // The export began an hour before the portal's last reading: raw rows 96 to 2600.
  EXPECT_EQ(Portal("SELECT COUNT(*) FROM MeterDump_12_1"), Rows{"2505"});
  EXPECT_EQ(
      Portal("SELECT COUNT(*) FROM lumio_meter_readings_005 WHERE tm <= " + std::to_string(last)),
      Rows{"2"});

  EXPECT_TRUE(Enter("Z8119", 9, 9).IsEmpty()) << LetzterFehler;
  EXPECT_EQ(Portal(summary), (Rows{"2500|900|" + std::to_string(2500 * 900) + "|51|2550"}));
  EXPECT_EQ(b_->LogText().find("Fehler beim berechnen"), std::string::npos) << b_->LogText();
}

// Station Z2519's records through the raw store: each becomes one INSERT into its raw table
// with the values bound, the register input 2 read as an IEEE 754 single (the pattern of
// 12.34567 is stored as 12.346); the readings entry then carries both inputs into the portal.
TEST_F(ReadingsEntryFeedsTest, StationZ2519FromTheRawStoreToThePortal) {
  testing::CreateRawTable("Z2519", 3, false);
  TolvTyp station = testing::StationZ2519();
  station.Eing[1].ModVarTyp = 0;
  station.Eing[2].ModVarTyp = 3;
  station.Databox_id = 3;
  // 12.34567 as an IEEE 754 single, read as a whole number.
  const std::string pattern = "1095075805";
  const int32_t t0 = ReadingsBasis::At("10.01.2026 00:00:00");
  // The station counts seconds from 01.01.1980.
  const int32_t base = ReadingsBasis::At("01.01.1980 00:00:00");
  db::Recordset rs = testing::OpenRawTable("Z2519");
  for (int32_t k = 1; k <= 4; ++k) {
    const std::string line = "R;" + std::to_string(k) + ";" + std::to_string(t0 + 900 * k - base) +
                             ";" + std::to_string(k) + ";" + pattern + ";0;";
    ASSERT_EQ(
        ADO_RohdatensatzSpeichern(rs, station, line, 0, 0, false, true, RawLineKind::kStationTime),
        0)
        << LetzterFehler;
  }
  rs.Close();
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*), MIN(TM) - " + std::to_string(t0) +
                                  ", SUM(E001), SUM(E002 = 12.346), MIN(Databox_ID) FROM Z2519"),
            (Rows{"4|900|10|4|3"}));

  b_->record = station;
  EXPECT_TRUE(Enter("Z2519", 3).IsEmpty()) << LetzterFehler;
  EXPECT_EQ(Portal("SELECT meter_id, COUNT(*), MIN(tm) - " + std::to_string(t0) +
                   ", CAST(MAX(value) AS CHAR) FROM lumio_meter_readings_005 "
                   "GROUP BY meter_id ORDER BY meter_id"),
            (Rows{"31|4|-2700|10", "32|4|-2700|49.384"}));
}

}  // namespace
}  // namespace orvo
