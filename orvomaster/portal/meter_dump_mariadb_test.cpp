#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/meter_dump.h"
#include "orvomaster/portal/testing/portal_feed_mariadb.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using platform::vb::Variant;
using Rows = std::vector<std::string>;

// An hour bound of raw time.
constexpr int32_t kR = 1700002800;

class MeterDumpTest : public PortalFeedMariaDbTest {
 protected:
  // Raw rows of memory file 0 an hour apart from kR, E009 as SQL texts ("Null" allowed).
  static void Column(const std::vector<std::string>& values) {
    rohdaten.BeginTrans();
    for (size_t k = 0; k < values.size(); ++k) {
      Raw({"INSERT INTO Z8119 (TM, DateiNr, MEZ, E009) VALUES (" +
           std::to_string(kR + 3600 * static_cast<int32_t>(k)) + ", 0, 1, " + values[k] + ")"});
    }
    rohdaten.CommitTrans();
  }
  // The readings of meter 12 as "tm - kR|value".
  static Rows Readings() {
    return RawRows(adoExport,
                   "SELECT tm - " + std::to_string(kR) +
                       ", CAST(value AS CHAR) FROM "
                       "lumio_meter_readings_005 WHERE meter_id = 12 AND index_id = 1 ORDER BY tm");
  }
  static int16_t Rebuild(int32_t& meter, int32_t& index, const Variant& start = Variant(0)) {
    PlainStatusLabel label;
    return MeterDump_TableBerechnen_MitStartWert(adoExport, rohdaten, meter, index, start, "Z8119",
                                                 9, label);
  }
  static int32_t InsertStatements() {
    platform::db::Recordset rs = adoExport.Execute("SHOW SESSION STATUS LIKE 'Com_insert'");
    return platform::vb::CLng(rs.Fields(1).Value());
  }
};

// The portal holds 50 at the UTC time of the first raw row; the readings continue from the
// first row whose value changed after a non-zero value, every raw time lowered by 3600. A gap
// in the column does not lose the change across it; a column that never changes leaves the
// portal as it was (-1). A second rebuild without new raw rows changes nothing.
TEST_F(MeterDumpTest, ContinuesThePortalReadingsByTheDifferences) {
  struct Case {
    const char* what;
    std::vector<std::string> column;
    int16_t result;
    Rows readings;
  };
  const Rows unchanged{"-3600|50"};
  const Rows continued{"-3600|50", "3600|53", "7200|53", "10800|60"};
  const std::vector<Case> cases{
      {"changes", {"100", "100", "103", "103", "110"}, 0, continued},
      {"gap", {"100", "Null", "103", "103", "110"}, 0, continued},
      {"never changes", {"100", "100", "100", "100", "100"}, -1, unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Raw({"DELETE FROM Z8119"});
    Portal({"DELETE FROM lumio_meter_readings_005",
            "INSERT INTO lumio_meter_readings_005 VALUES (12, 1, " + std::to_string(kR - 3600) +
                ", 50)"});
    Column(c.column);
    int32_t meter = 0;
    int32_t index = 0;
    EXPECT_EQ(Rebuild(meter, index), c.result) << LetzterFehler;
    EXPECT_EQ(meter, 12);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Readings(), c.readings);
    EXPECT_EQ(Rebuild(meter, index), c.result) << LetzterFehler;
    EXPECT_EQ(Readings(), c.readings);
  }
  EXPECT_EQ(RawRows(adoExport, "SELECT COUNT(*) FROM MeterDump_12_1_temp"), Rows{"5"});
  // The companion has the work table's columns without its defaults and NOT NULLs.
  const std::string columns =
      "SELECT column_name, is_nullable, coalesce(column_default, '-') FROM "
      "information_schema.columns WHERE table_schema = DATABASE() AND table_name = '";
  EXPECT_EQ(RawRows(adoExport, columns + "meterdump_12_1_temp' AND column_name IN ('index_id', "
                                         "'meter_id') ORDER BY column_name"),
            (Rows{"index_id|YES|NULL", "meter_id|YES|NULL"}));
  EXPECT_EQ(RawRows(adoExport, columns + "meterdump_12_1' AND column_name IN ('index_id', "
                                         "'meter_id') ORDER BY column_name"),
            (Rows{"index_id|NO|1", "meter_id|NO|-"}));
}

// The readings continue from the value stored at the portal's last tm, not from the largest
// value (the counter fell from 80 to 50); the work table's DT shows UTC whatever the session's
// time zone was.
TEST_F(MeterDumpTest, ContinuesFromTheValueAtTheLastTimeInUtc) {
  Portal({"INSERT INTO lumio_meter_readings_005 VALUES (12, 1, " + std::to_string(kR - 7200) +
              ", 80), (12, 1, " + std::to_string(kR - 3600) + ", 50)",
          "SET time_zone = '+05:00'"});
  Column({"100", "100", "103", "103", "110"});
  int32_t meter = 12;
  int32_t index = 1;
  EXPECT_EQ(Rebuild(meter, index), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), (Rows{"-7200|80", "-3600|50", "3600|53", "7200|53", "10800|60"}));
  // kR - 3600 is 14.11.2023 22:00:00 UTC.
  EXPECT_EQ(RawRows(adoExport, "SELECT CAST(DT AS CHAR) FROM MeterDump_12_1 WHERE Nr = 1"),
            Rows{"2023-11-14 22:00:00"});
}

// A work table that refuses the XML load ends the rebuild with -1, the load's error and the
// step; the portal readings stay as they were. (The work table is kept from being dropped by a
// table that refers to it, and refuses every row by a trigger.)
TEST_F(MeterDumpTest, AFailedLoadEndsTheRebuild) {
  Portal(
      {"INSERT INTO lumio_meter_readings_005 VALUES (12, 1, " + std::to_string(kR - 3600) + ", 50)",
       "CREATE TABLE MeterDump_12_1 (Nr int AUTO_INCREMENT PRIMARY KEY, DT datetime, "
       "index_id int NOT NULL DEFAULT 1, meter_id int NOT NULL, Tm int UNIQUE KEY, "
       "ZStandAlt double, ZStandNeu double, Diff double, diff_neu double, value_neu double, "
       "TmAlt int, TmDiff int) ENGINE=InnoDB",
       "CREATE TABLE keeps (Nr int, FOREIGN KEY (Nr) REFERENCES MeterDump_12_1 (Nr)) "
       "ENGINE=InnoDB",
       "CREATE TRIGGER refuse BEFORE INSERT ON MeterDump_12_1 FOR EACH ROW "
       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"});
  Column({"100", "100", "103"});
  int32_t meter = 12;
  int32_t index = 1;
  EXPECT_EQ(Rebuild(meter, index), -1) << LetzterFehler;
  EXPECT_NE(LetzterFehler.find("refused"), std::string::npos) << LetzterFehler;
  EXPECT_NE(LetzterFehler.find("Importiere Tabelle MeterDump_12_1"), std::string::npos)
      << LetzterFehler;
  EXPECT_EQ(Readings(), Rows{"-3600|50"});
}

// With a date as start argument the whole column is read and the readings start from 0; the
// 2500 readings reach the staging table in three INSERT statements (1000, 1000, 500 rows).
TEST_F(MeterDumpTest, FromTheStartInInsertsOfThousandRows) {
  rohdaten.BeginTrans();
  for (int32_t k = 0; k <= 2500; ++k) {
    Raw({"INSERT INTO Z8119 (TM, DateiNr, MEZ, E009) VALUES (" + std::to_string(kR + 900 * k) +
         ", 0, 1, " + std::to_string(1000 + k) + ")"});
  }
  rohdaten.CommitTrans();
  Portal({"INSERT INTO lumio_meter_readings_005 VALUES (12, 1, " + std::to_string(kR + 900) +
          ", 99999)"});
  int32_t meter = 12;
  int32_t index = 1;
  const int32_t before = InsertStatements();
  EXPECT_EQ(Rebuild(meter, index, Variant(platform::vb::DateSerial(2026, 1, 1))), 0)
      << LetzterFehler;
  EXPECT_EQ(InsertStatements() - before, 3);
  EXPECT_EQ(RawRows(adoExport, "SELECT COUNT(*), MIN(tm) - " + std::to_string(kR) +
                                   ", CAST(MAX(value) AS CHAR) FROM lumio_meter_readings_005"),
            Rows{"2500|-2700|2500"});
}

// Without a meter on the input nothing is dropped or made: 0 with "Kein Zähler auf dem
// Eingang"; without a raw table named, 0 with "Keine Datenquelle angegeben ".
TEST_F(MeterDumpTest, NoMeterOrNoSource) {
  int32_t meter = 0;
  int32_t index = 1;
  PlainStatusLabel label;
  EXPECT_EQ(MeterDump_TableBerechnen_MitStartWert(adoExport, rohdaten, meter, index, Variant(0),
                                                  "Z8119", 8, label),
            0);
  EXPECT_EQ(LetzterFehler, "Kein Zähler auf dem Eingang 8");
  EXPECT_EQ(RawRows(adoExport, "SHOW TABLES LIKE 'MeterDump%'"), Rows{});

  meter = 12;
  EXPECT_EQ(MeterDump_TableBerechnen_MitStartWert(adoExport, rohdaten, meter, index, Variant(0), "",
                                                  9, label),
            0);
  EXPECT_EQ(LetzterFehler, "Keine Datenquelle angegeben ");
}

}  // namespace
}  // namespace orvo
