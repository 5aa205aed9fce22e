#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/meter_readings_store.h"
#include "orvomaster/portal/read_time_bookkeeping.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "platform/db/db_errors.h"
#include "platform/text/codepage.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;
using PortalReadingsMariaDbTest = PortalMariaDbTest;

// The server's own errors keep their class: a duplicate key, a missing table, a syntax error.
TEST_F(PortalReadingsMariaDbTest, ServerErrorsKeepTheirClass) {
  namespace db = platform::db;
  ExecuteBound(adoExport, "INSERT INTO lumio_meter_readings_001 VALUES (1, 1, 1, 1)", {});
  struct Fall {
    const char* sql;
    db::Failure failure;
  };
  for (const Fall& f :
       {Fall{"INSERT INTO lumio_meter_readings_001 VALUES (1, 1, 1, 2)",
             db::Failure::kDuplicateKey},
        Fall{"INSERT INTO lumio_meter_readings_009 VALUES (1, 1, 1, 2)",
             db::Failure::kUnknownTable},
        Fall{"INSERT INTO lumio_meter_readings_001 VALUES (1, 1, 1, 2", db::Failure::kStatement}}) {
    try {
      ExecuteBound(adoExport, f.sql, {});
      ADD_FAILURE() << f.sql;
    } catch (const db::AdoError& error) {
      EXPECT_EQ(error.failure(), f.failure) << f.sql << ": " << error.what();
    }
  }
}

// Storing: 0, then -2 "Datensatz schon vorhanden" only for a stored key; a missing table and a
// table the statement does not fit are -1; +100 s ahead accepted, +101 s refused; 1234.5 stays
// 1234.5 whatever the regional settings.
TEST_F(PortalReadingsMariaDbTest, StoreOneReading) {
  Portal({"CREATE TABLE lumio_meter_readings_77 (meter_id INT, index_id INT, tm INT)"});
  const int32_t now = GetTmUTCJetzt();
  struct Fall {
    const char* customer;
    int32_t tm;
    double value;
    int16_t result;
    const char* fehler;
  };
  for (const Fall& f :
       {Fall{"001", 1000, 1234.5, 0, ""}, Fall{"001", 1000, 6, -2, "Datensatz schon vorhanden"},
        Fall{"1", 1000, 6, -1, nullptr},   // no table of that suffix
        Fall{"77", 1000, 6, -1, nullptr},  // no value column
        Fall{"001", now + 100, 42, 0, ""}, Fall{"001", now + 101, 42, -1, ""}}) {
    SCOPED_TRACE(std::string(f.customer) + " " + std::to_string(f.tm));
    LetzterFehler.clear();
    EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, f.customer, 12, f.tm, f.value, 1),
              f.result);
    if (f.fehler) {
      EXPECT_EQ(LetzterFehler, f.fehler);
    } else {
      EXPECT_NE(LetzterFehler, "Datensatz schon vorhanden");
    }
  }
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_id, index_id, tm, CAST(value AS CHAR) FROM "
                    "lumio_meter_readings_001 ORDER BY tm"),
            (Rows{"12|1|1000|1234.5", "12|1|" + std::to_string(now + 100) + "|42"}));
}

// The last reading and the span of a meter index, in any letter case of the table name; a
// refused name or a missing table is a failed lookup (-1), never a meter without readings.
TEST_F(PortalReadingsMariaDbTest, LastReadingAndSpan) {
  std::string table;
  double value = -1;
  EXPECT_EQ(Lumio_meter_GetLetzterZStand(adoExport, "001", 12, value, table, 1), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(table, " lumio_meter_readings_001");
  Portal(
      {"INSERT INTO lumio_meter_readings_001 VALUES (12, 1, 1000, 5), (12, 1, 2000, 7), "
       "(12, 2, 3000, 9), (13, 1, 4000, 1)"});
  struct Fall {
    std::string table;
    int32_t index;
    int32_t tm;
    double value;
  };
  for (const Fall& f :
       {Fall{" lumio_meter_readings_001", 1, 2000, 7}, Fall{"LUMIO_METER_READINGS_001", 1, 2000, 7},
        Fall{"Lumio_Meter_readings_001", 2, 3000, 9}, Fall{"lumio_meter_readings_001 x", 1, -1, 0},
        Fall{"lumio_meter_readings_001;drop", 1, -1, 0},
        Fall{"lumio_meter_readings_999", 1, -1, 0}}) {
    std::string name = f.table;
    value = -1;
    EXPECT_EQ(Lumio_meter_GetLetzterZStand(adoExport, "001", 12, value, name, f.index), f.tm)
        << f.table;
    EXPECT_EQ(value, f.value) << f.table;
  }

  int32_t max_tm = -5, min_tm = -5;
  double max_value = -5, min_value = -5;
  EXPECT_EQ(Lumio_meter_GetTmMinMax_und_ZStandMinMax(adoExport, "001", 12, max_tm, max_value,
                                                     min_tm, min_value, 1),
            2000);
  EXPECT_EQ(std::vector<double>({double(max_tm), max_value, double(min_tm), min_value}),
            std::vector<double>({2000, 7, 1000, 5}));
  EXPECT_EQ(Lumio_meter_GetTmMinMax_und_ZStandMinMax(adoExport, "001", 14, max_tm, max_value,
                                                     min_tm, min_value, 1),
            0);
  EXPECT_EQ(std::vector<double>({double(max_tm), max_value, double(min_tm), min_value}),
            std::vector<double>({0, 0, 0, 0}));
  EXPECT_EQ(Lumio_meter_GetTmMinMax_und_ZStandMinMax(adoExport, "009", 12, max_tm, max_value,
                                                     min_tm, min_value, 1),
            -1);
}

// The read times of MINMAXTM (raw data on the embedded engine) reach the databoxes of their
// names as MaxTm - 3600: a table without a databox of its name (one that only contains it does
// not count) and a row without MaxTm are logged and skipped, and the
// customer's last action is stamped 0 after them.
TEST_F(PortalReadingsMariaDbTest, ReadTimesReachTheDataboxes) {
  const std::string file = *folder_ / "DB001/raw.mdb";
  testing::MakeJetFile(file, {"CREATE TABLE MINMAXTM (Tabelle TEXT, DateiNr INTEGER, "
                              "MinTm INTEGER, MaxTm INTEGER)",
                              "INSERT INTO MINMAXTM VALUES ('Z2519', 0, 10, 1700003600)",
                              "INSERT INTO MINMAXTM VALUES ('Z2519', 1, 10, 1800000000)",
                              "INSERT INTO MINMAXTM VALUES ('Z25', 0, 10, NULL)",
                              "INSERT INTO MINMAXTM VALUES ('Halle 11', 0, 10, 1700007200)",
                              // only contained in "Halle 10" and "Halle 11": no databox
                              "INSERT INTO MINMAXTM VALUES ('Halle 1', 0, 10, 1700010800)",
                              "INSERT INTO MINMAXTM VALUES ('Fremd', 0, 10, 1700007200)"});
  rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  Portal({"UPDATE lumio_customers SET customer_last_action = 5"});
  Lumio_Alle_TabellenMaxTmEintragen(rohdaten, adoExport, "001");
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT databox_id, databox_last_successful_read FROM "
                    "lumio_databoxes WHERE databox_customer_id = 1 ORDER BY databox_id"),
            (Rows{"3|1700000000", "5|NULL", "8|NULL", "9|1700003600"}));
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT customer_id, customer_last_action FROM lumio_customers "
                    "ORDER BY customer_id"),
            (Rows{"1|0", "25|5", "81|5"}));
  const std::string log = platform::text::Cp1252ToUtf8(Log());
  for (const char* line :
       {"databox_customer_id : 001 ID = 1", "Eintragen MaxTm in Lumio für : Z2519 Tm = ",
        "Fehler Lumio_Alle_TabellenMaxTmEintragen : MaxTm fehlt : Z25",
        "Fehler Lumio_Alle_TabellenMaxTmEintragen :  : Fremd error = ",
        "LumioGetDatabox_ID_AusNrUName : Datensammler Halle 1 nicht in der Lumio gefunden! "
        "Nicht genommen: Halle 10, Halle 11"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_FALSE(Lumio_Databox_LastReadTmSet(adoExport, 999, 1));
  EXPECT_EQ(RawRows(adoExport, "SELECT count(*) FROM lumio_databoxes"), Rows{"5"});
  EXPECT_FALSE(Lumio_Customer_LastActionSet(adoExport, "777", 0).has_value());
}

}  // namespace
}  // namespace orvo
