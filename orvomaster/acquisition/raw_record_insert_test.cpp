#include "orvomaster/acquisition/raw_record_insert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// The register input of a station's line is read as an IEEE 754 single in memory file 0 only,
// and handed over as a number rounded to three decimals, never as text: 13.0 stays 13, the
// pattern of 12.34567 becomes 12.346, in file 1 the whole number stays as it came.
TEST(RawRecordInsertTest, RegisterInputsBecomeSinglesInFileZero) {
  struct Case {
    const char* what;
    const char* pattern;
    int32_t datei;
    double expected;
  };
  const std::vector<Case> cases{
      {"13.0", "1095761920", 0, 13.0},
      {"12.34567", "1095075805", 0, 12.346},
      {"other file", "1095075805", 1, 1095075805.0},
  };
  TolvTyp station = testing::StationZ2519();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawInsertStatement insert;
    ASSERT_TRUE(Lumio_Rohdaten_InsertSQL_Erzeugen(
        station, c.datei, std::string("R;17;1000;") + c.pattern + ";5.5;-3;", 0, 100, 3, 5,
        insert));
    EXPECT_EQ(insert.sql,
              "INSERT INTO `Z2519` (DateiNr, SatzNr, Tm, DT, MEZ, databox_id, E001, E002, E003) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    ASSERT_EQ(insert.values.size(), 9u);
    EXPECT_EQ(insert.values[0], Variant(c.datei));
    EXPECT_EQ(insert.satz_nr, 17);
    EXPECT_EQ(insert.tm, 1100);
    EXPECT_EQ(insert.values[6], Variant(c.expected));
    EXPECT_EQ(insert.values[7], Variant(5.5));
  }

  // A collector without inputs: the six fixed columns; a name that is no table: refused.
  station.AnzEing = 0;
  RawInsertStatement insert;
  ASSERT_TRUE(Lumio_Rohdaten_InsertSQL_Erzeugen(station, 0, "R;1;2;", 0, 0, 0, 1, insert));
  EXPECT_EQ(insert.values.size(), 6u);
  station.iername = "Z2519; DROP TABLE x";
  EXPECT_FALSE(Lumio_Rohdaten_InsertSQL_Erzeugen(station, 0, "R;1;2;", 0, 0, 0, 1, insert));
  EXPECT_EQ(LetzterFehler, "Ungültiger Tabellenname: Z2519; DROP TABLE x");
}

// The insert on the raw data: the register's single arrives as 12.346; with AdminLog on the
// day's "sql_speichern.txt" holds the statement and its values written the same under every
// regional setting (a decimal point, the date as yyyy-mm-dd); a row of a stored file and Tm is
// not written twice.
TEST(RawRecordInsertTest, StoresTheRowAndTracesItsValuesWithoutRegionalSettings) {
  MandantStartFolder folder;
  ResetDatabaseState();
  const std::string file = folder / "Rohdaten.mdb";
  platform::db::OpenSqliteSession(file, /*create=*/true);
  rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  testing::CreateRawTable("Z2519", 3, false);
  const TolvTyp station = testing::StationZ2519();
  const std::string line = "R;17;1000;1095075805;5.5;-3;";
  LogSchalter[0] = -1;
  EXPECT_EQ(RawRecordInsert(station, 0, line, 0, 315532800, 3, true), 0) << LetzterFehler;
  LogSchalter[0] = 0;
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM, SatzNr, E001 = 12.346, E002 = 5.5, E003 FROM Z2519"),
            std::vector<std::string>{"315533800|17|1|1|-3"});
  const std::string trace = platform::text::Cp1252ToUtf8(folder.ReadFile(
      "DB005/LOG005/" + platform::vb::Format(platform::vb::Now(), "yymmdd") + "sql_speichern.txt"));
  EXPECT_NE(trace.find("(?, ?, ?, ?, ?, ?, ?, ?, ?)  [0; 17; 315533800; 1980-01-01 00:16:40; 2; "
                       "77; 12.346; 5.5; -3]"),
            std::string::npos)
      << trace;
  EXPECT_EQ(RawRecordInsert(station, 0, line, 0, 315532800, 3, true), -2);
  rohdaten.Close();
  ResetDatabaseState();
}

}  // namespace
}  // namespace orvo
