#include "orvomaster/database/schema/seed_holidays.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using platform::db::dbDate;
using platform::db::dbLong;
using platform::db::dbText;
using platform::vb::ErrorOf;
using platform::vb::Variant;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The nine holidays of every state.
const std::vector<std::string> kBundesweit = {"9", "11", "12", "14", "15", "25", "26", "28", "29"};

// The four calendar tables as the schema update creates them; the clock stands in 2024.
class SeedHolidaysTest : public ::testing::Test {
 protected:
  SeedHolidaysTest() : db_(platform::vb::DateSerial(2024, 6, 15)) {
    db_.CreateTable("Feiertage", "LFTgNr",
                    {{"FTgNr", dbLong}, {"Tag", dbText, 30}, {"Typ1", dbLong}});
    db_.CreateTable("BundesLaender", "BuLNr",
                    {{"BuLaKurz", dbText, 2}, {"BuLa", dbText, 25}, {"FTgTxt", dbText, 250}});
    db_.CreateTable("FeierTgBuLa", "BuLNr", {{"FTgNr", dbLong}}, /*counter=*/false);
    db_.CreateTable("FeiertageDatum", "FTgNr",
                    {{"Datum", dbDate}, {"Jahr", dbLong}, {"JulDat", dbLong}}, /*counter=*/false);
  }

  // The calendar block of the update run in the creating run: holidays, states, their
  // assignment, then eleven years around the current one.
  void SeedCalendar() {
    WriteFeiertage();
    WriteBundesLaender();
    WriteFeierTgBuLa();
    int year = platform::vb::Year(platform::vb::Date());
    for (int i = 0; i <= 5; ++i) WriteFeiertageDatum(Variant::Long(year + i));
    for (int i = 1; i <= 5; ++i) WriteFeiertageDatum(Variant::Long(year - i));
  }

  std::vector<std::string> Column(const std::string& sql) { return db_.Rows(sql); }

  SeedTestDatabase db_;
};

TEST_F(SeedHolidaysTest, ANewCalendarHoldsTheListedRows) {
  SeedCalendar();
  EXPECT_EQ(db_.Count("Feiertage"), 18);
  EXPECT_EQ(db_.Count("BundesLaender"), 20);
  EXPECT_EQ(db_.Count("FeierTgBuLa"), 210);
  EXPECT_EQ(db_.Count("FeiertageDatum"), 198);
  EXPECT_THAT(Column("SELECT Jahr, Count(*) FROM FeiertageDatum GROUP BY Jahr ORDER BY Jahr"),
              ElementsAre("2019|18", "2020|18", "2021|18", "2022|18", "2023|18", "2024|18",
                          "2025|18", "2026|18", "2027|18", "2028|18", "2029|18"));
}

// The public holidays in list order under their positions; Typ1 marks exactly the nine of
// every state.
TEST_F(SeedHolidaysTest, HolidaysCarryTheirListPositionsAndFlags) {
  WriteFeiertage();
  EXPECT_THAT(
      Column("SELECT LFTgNr, FTgNr, Tag, Typ1 FROM Feiertage"),
      ElementsAre("1|6|Buß- und Bettag|0", "2|9|Neujahr|1", "3|10|Heiligen drei Könige|0",
                  "4|11|Maifeiertag|1", "5|12|Tag der Deutschen Einheit|1",
                  "6|14|1. Weihnachtstag|1", "7|15|2. Weihnachtstag|1", "8|17|Reformationstag|0",
                  "9|18|Allerheiligen|0", "10|19|Maria Himmelfahrt|0", "11|22|Friedensfest|0",
                  "12|24|Ostersonntag|0", "13|25|Ostermontag|1", "14|26|Karfreitag|1",
                  "15|27|Pfingstsonntag|0", "16|28|Pfingstmontag|1", "17|29|Christi Himmelfahrt|1",
                  "18|31|Fronleichnam|0"));
  EXPECT_THAT(Column("SELECT FTgNr FROM Feiertage WHERE Typ1 = 1 ORDER BY FTgNr"),
              ElementsAreArray(kBundesweit));

  // Running it again replaces the rows instead of adding to them.
  WriteFeiertage();
  EXPECT_EQ(db_.Count("Feiertage"), 18);
}

TEST_F(SeedHolidaysTest, DatesAndDayNumbersOfAYear) {
  WriteFeiertage();
  WriteFeiertageDatum(Variant::Long(2024));
  WriteFeiertageDatum(Variant::Long(2025));
  struct Case {
    int jahr;
    int ftg_nr;
    std::string row;  // Datum|JulDat
  };
  const Case cases[] = {
      {2024, 9, "01.01.2024|45290"},  {2024, 26, "29.03.2024|45378"},
      {2024, 24, "31.03.2024|45380"}, {2024, 29, "09.05.2024|45419"},
      {2024, 28, "20.05.2024|45430"}, {2024, 31, "30.05.2024|45440"},
      {2024, 6, "20.11.2024|45614"},  {2025, 24, "20.04.2025|45765"},
      {2025, 6, "19.11.2025|45978"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.jahr) + " " + std::to_string(c.ftg_nr));
    EXPECT_THAT(Column("SELECT Datum, JulDat FROM FeiertageDatum WHERE Jahr = " +
                       std::to_string(c.jahr) + " AND FTgNr = " + std::to_string(c.ftg_nr)),
                ElementsAre(c.row));
  }
}

TEST_F(SeedHolidaysTest, StatesListTheNationwideHolidaysAndTheirOwn) {
  WriteBundesLaender();
  EXPECT_THAT(Column("SELECT BuLNr, BuLaKurz, BuLa, FTgTxt FROM BundesLaender WHERE BuLNr IN "
                     "(1, 3, 5, 16, 20)"),
              ElementsAre("1|BW|Baden-Württemberg|9;11;12;14;15;25;26;28;29;10;31;18;",
                          "3|BY|Bayern (Augsburg)|9;11;12;14;15;25;26;28;29;10;31;18;22;",
                          "5|BE|Berlin|9;11;12;14;15;25;26;28;29;",
                          "16|SN|Sachsen (Katholisch)|9;11;12;14;15;25;26;28;29;17;6;31;",
                          "20|TH|Thüringen (Katholisch)|9;11;12;14;15;25;26;28;29;17;31;"));

  WriteFeierTgBuLa();
  EXPECT_THAT(Column("SELECT FTgNr FROM FeierTgBuLa WHERE BuLNr = 5"),
              ElementsAreArray(kBundesweit));
  std::vector<std::string> augsburg = kBundesweit;
  augsburg.insert(augsburg.end(), {"10", "31", "18", "22"});
  EXPECT_THAT(Column("SELECT FTgNr FROM FeierTgBuLa WHERE BuLNr = 3"), ElementsAreArray(augsburg));
  // Ostersonntag and Pfingstsonntag are in no state's list.
  EXPECT_THAT(Column("SELECT FTgNr FROM FeierTgBuLa WHERE FTgNr IN (24, 27)"), ElementsAre());
}

// The assignment is rebuilt from the state rows found, whatever wrote them; a state without
// a list gets no row.
TEST_F(SeedHolidaysTest, AssignmentIsRebuiltFromTheStatesFound) {
  daoBasis.Execute("INSERT INTO FeierTgBuLa (BuLNr, FTgNr) VALUES (99, 99)");
  daoBasis.Execute("INSERT INTO BundesLaender (BuLaKurz, BuLa, FTgTxt) VALUES ('XX', 'A', '9;3')");
  daoBasis.Execute("INSERT INTO BundesLaender (BuLaKurz, BuLa) VALUES ('YY', 'B')");
  daoBasis.Execute("INSERT INTO BundesLaender (BuLaKurz, BuLa, FTgTxt) VALUES ('ZZ', 'C', '12;')");
  WriteFeierTgBuLa();
  EXPECT_THAT(Column("SELECT BuLNr, FTgNr FROM FeierTgBuLa"), ElementsAre("1|9", "1|3", "3|12"));
}

// A year's rows are replaced, a year given as text counts like the number, and a year
// without a value leaves the table as it is.
TEST_F(SeedHolidaysTest, YearRowsAreReplacedAndAYearWithoutValueDoesNothing) {
  WriteFeiertage();
  WriteFeiertageDatum(Variant::Long(2024));
  WriteFeiertageDatum(Variant("2024"));
  WriteFeiertageDatum(Variant::Long(2023));
  EXPECT_THAT(Column("SELECT Jahr, Count(*) FROM FeiertageDatum GROUP BY Jahr ORDER BY Jahr"),
              ElementsAre("2023|18", "2024|18"));

  for (const Variant& jahr : {Variant::Long(0), Variant("abc"), Variant(""), Variant::Null()}) {
    EXPECT_EQ(ErrorOf([&] { WriteFeiertageDatum(jahr); }), 0);
  }
  EXPECT_EQ(db_.Count("FeiertageDatum"), 36);
}

// A holiday number outside the list ends the year's filling at that row: the year's old rows
// are gone, the rows before it stay, no row after it is written, other years keep theirs.
TEST_F(SeedHolidaysTest, AHolidayNumberOutsideTheListEndsTheFilling) {
  WriteFeiertage();
  daoBasis.Execute("INSERT INTO FeiertageDatum (FTgNr, Jahr) VALUES (99, 2024)");
  daoBasis.Execute("INSERT INTO FeiertageDatum (FTgNr, Jahr) VALUES (99, 2023)");
  daoBasis.Execute("INSERT INTO Feiertage (FTgNr, Tag, Typ1) VALUES (65, 'Zu weit', 0)");
  daoBasis.Execute("INSERT INTO Feiertage (FTgNr, Tag, Typ1) VALUES (9, 'Danach', 0)");
  EXPECT_EQ(ErrorOf([] { WriteFeiertageDatum(Variant::Long(2024)); }), platform::vb::kErrSubscript);
  EXPECT_EQ(db_.Count("FeiertageDatum WHERE Jahr = 2024"), 18);
  EXPECT_THAT(Column("SELECT Jahr FROM FeiertageDatum WHERE FTgNr IN (9, 99)"),
              ElementsAre("2023", "2024"));
}

}  // namespace
}  // namespace orvo
