#include "orvomaster/portal/meter_readings_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/portal/testing/portal_feed_basis.h"
#include "platform/text/codepage.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

class MeterReadingsStoreTest : public ::testing::Test {
 protected:
  static Rows Stored() {
    return RawRows(adoExport,
                   "SELECT meter_id, index_id, tm, CAST(round(value * 10) AS INTEGER) FROM "
                   "lumio_meter_readings_005 ORDER BY tm");
  }
  std::string Log() const { return platform::text::Cp1252ToUtf8(b_.Log()); }

  PortalFeedBasis b_;
};

// A reading up to 100 s ahead of the clock is stored, one a second later is refused without
// a statement; the value keeps its fraction whatever the regional settings.
TEST_F(MeterReadingsStoreTest, StoresUpToHundredSecondsAhead) {
  const int32_t now = GetTmUTCJetzt();
  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "005", 12, now + 100, 1234.5, 1), 0);
  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "005", 12, now + 101, 1, 1), -1);
  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "005", 12, now - 900, 42, 2), 0);
  EXPECT_EQ(Stored(), (Rows{"12|2|" + std::to_string(now - 900) + "|420",
                            "12|1|" + std::to_string(now + 100) + "|12345"}));
}

// A second reading of the same key is -2 "Datensatz schon vorhanden" and logs nothing; any
// other failure is -1 and logs only with detailed logging; a customer number that makes no
// plain table name never reaches the server.
TEST_F(MeterReadingsStoreTest, Failures) {
  ASSERT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "005", 12, 1000, 5, 1), 0);
  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "005", 12, 1000, 6, 1), -2);
  EXPECT_EQ(LetzterFehler, "Datensatz schon vorhanden");

  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "006", 12, 1000, 5, 1), -1);
  EXPECT_EQ(Log().find("Fehler in Lumio_MeterReadings_DatenSatzSpeichern"), std::string::npos);
  LogSchalter[0] = 1;
  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "006", 12, 1000, 5, 1), -1);
  LogSchalter[0] = 0;
  EXPECT_NE(Log().find("Fehler in Lumio_MeterReadings_DatenSatzSpeichern : Tm = 01.01.1970 "
                       "00:16:40 UTC  DB006  "),
            std::string::npos)
      << Log();

  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "005 x", 12, 2000, 5, 1), -1);
  EXPECT_EQ(Stored(), (Rows{"12|1|1000|50"}));
}

// The span of a meter index: none (0, outs 0), one row (MinTm = MaxTm), several rows among
// other meters' and indexes' rows.
TEST_F(MeterReadingsStoreTest, SpanOfAMeterIndex) {
  int32_t max_tm = -5, min_tm = -5;
  double max_value = -5, min_value = -5;
  auto span = [&] {
    return Lumio_meter_GetTmMinMax_und_ZStandMinMax(adoExport, "005", 12, max_tm, max_value, min_tm,
                                                    min_value, 1);
  };
  EXPECT_EQ(span(), 0);
  EXPECT_EQ(std::vector<double>({double(max_tm), max_value, double(min_tm), min_value}),
            std::vector<double>({0, 0, 0, 0}));

  PortalFeedBasis::Portal({"INSERT INTO lumio_meter_readings_005 VALUES (12, 1, 1000, 5)",
                           "INSERT INTO lumio_meter_readings_005 VALUES (12, 2, 3000, 70)",
                           "INSERT INTO lumio_meter_readings_005 VALUES (13, 1, 4000, 80)"});
  EXPECT_EQ(span(), 1000);
  EXPECT_EQ(min_tm, 1000);
  EXPECT_EQ(max_value, 5);

  PortalFeedBasis::Portal({"INSERT INTO lumio_meter_readings_005 VALUES (12, 1, 2000, 7.5)"});
  EXPECT_EQ(span(), 2000);
  EXPECT_EQ(std::vector<double>({double(max_tm), max_value, double(min_tm), min_value}),
            std::vector<double>({2000, 7.5, 1000, 5}));
}

}  // namespace
}  // namespace orvo
