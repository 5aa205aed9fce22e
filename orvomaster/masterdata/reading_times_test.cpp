#include "orvomaster/masterdata/reading_times.h"

#include <gtest/gtest.h>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Meters of the collectors "S0012" and "S'9" with readings under two tariffs; "S00121" has a
// meter too, whose name starts like the first collector's.
class ReadingTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (101, 'S0012', 1)",
                  "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (102, 'S0012', 2)",
                  "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (103, 'S00121', 1)",
                  "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (104, 'S''9', 4)",
                  "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (105, 'S0012', 3)"});
    const char* staende[][3] = {{"101", "100", "1"}, {"101", "300", "1"}, {"101", "500", "2"},
                                {"102", "200", "1"}, {"103", "900", "1"}, {"104", "700", "1"}};
    for (const auto& stand : staende) {
      basis_.Basis({std::string("INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (") +
                    stand[0] + ", " + stand[1] + ", 1.5, " + stand[2] + ")"});
    }
  }

  static std::string Zeilen(const std::vector<Lesezeit>& zeilen) {
    std::string text;
    for (const Lesezeit& z : zeilen) {
      text += std::to_string(z.eingang) + "/" + std::to_string(z.tarif) + "/" +
              std::to_string(z.tm) + " ";
    }
    return text;
  }

  MeterBasis basis_;
};

TEST_F(ReadingTimesTest, ListsTheNewestTimePerMeterAndTariffOfTheCollectorOnly) {
  GridQueryResult result;
  ASSERT_TRUE(LetzteLesezeitenLesen(adobasis, "S0012", result)) << LetzterFehler;
  ASSERT_EQ(result.field_names.size(), 6u);
  EXPECT_EQ(result.field_names[2], "Eingang");
  EXPECT_EQ(result.field_names[4], "Tm");
  EXPECT_EQ(vb::CStr(result.records.at(0).at(1)), "S0012");
  // Input 3 has no readings and no row; meter 103 of "S00121" is not listed.
  EXPECT_EQ(Zeilen(Lesezeiten(result)), "1/1/300 1/2/500 2/1/200 ");

  // The name is a value, not a part of the text.
  ASSERT_TRUE(LetzteLesezeitenLesen(adobasis, "S'9", result)) << LetzterFehler;
  EXPECT_EQ(Zeilen(Lesezeiten(result)), "4/1/700 ");
  ASSERT_TRUE(LetzteLesezeitenLesen(adobasis, "x' OR ''='", result)) << LetzterFehler;
  EXPECT_TRUE(result.records.empty());
}

TEST_F(ReadingTimesTest, AClosedConnectionIsReported) {
  adobasis.Close();
  GridQueryResult result;
  LetzterFehler.clear();
  EXPECT_FALSE(LetzteLesezeitenLesen(adobasis, "S0012", result));
  EXPECT_EQ(LetzterFehler, "Keine Verbindung zur Datenbank");
}

TEST(ReadingTimeRuleTest, AnInputTakesTheRowOfItsOwnTariff) {
  // Input 1 has rows under tariffs 1 and 2; the later row is not the one of every input.
  const std::vector<Lesezeit> zeilen = {{1, 2, 500}, {1, 1, 300}, {2, 1, 200}, {151, 1, 9}};
  struct Fall {
    int32_t tarif1;
    int32_t tarif2;
    std::map<int32_t, int32_t> erwartet;
  };
  const Fall faelle[] = {
      {1, 1, {{1, 300}, {2, 200}}},
      {2, 1, {{1, 500}, {2, 200}}},
      {3, 2, {}},  // no row of their tariffs: both keep their times
  };
  for (const Fall& fall : faelle) {
    const auto tarif = [&](int32_t eingang) {
      return eingang == 1 ? fall.tarif1 : eingang == 2 ? fall.tarif2 : 1;
    };
    EXPECT_EQ(LesezeitenDerEingaenge(zeilen, 150, tarif), fall.erwartet);
  }
}

}  // namespace
}  // namespace orvo
