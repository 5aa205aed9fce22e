#include "orvomaster/acquisition/raw_record_insert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/foundation/state.h"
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
        station, c.datei, std::string("R;17;1000;") + c.pattern + ";5.5;-3;", 0, 100, 5, insert));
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
  ASSERT_TRUE(Lumio_Rohdaten_InsertSQL_Erzeugen(station, 0, "R;1;2;", 0, 0, 1, insert));
  EXPECT_EQ(insert.values.size(), 6u);
  station.iername = "Z2519; DROP TABLE x";
  EXPECT_FALSE(Lumio_Rohdaten_InsertSQL_Erzeugen(station, 0, "R;1;2;", 0, 0, 1, insert));
  EXPECT_EQ(LetzterFehler, "Ungültiger Tabellenname: Z2519; DROP TABLE x");
}

}  // namespace
}  // namespace orvo
