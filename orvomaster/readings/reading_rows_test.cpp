#include "orvomaster/readings/reading_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/ado_enums.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
using Rows = std::vector<std::string>;

constexpr int32_t kT = 1770000000;

// zaehlerstaende of the readings database with two meters at one time and a second tariff
// of meter 11 at that time, opened as the file-import panel opens it: the whole table,
// updatable.
class ReadingRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Seed();
    rs_.Open("zaehlerstaende", ado_ZStaende, db::adOpenKeyset, db::adLockOptimistic);
  }

  static void Seed() {
    ReadingsBasis::Readings({"DELETE FROM zaehlerstaende",
                             "INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, " +
                                 std::to_string(kT) + ", 1, 100)",
                             "INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (12, " +
                                 std::to_string(kT) + ", 1, 200)",
                             "INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, " +
                                 std::to_string(kT) + ", 2, 300)"});
  }

  static Rows Stored() {
    return RawRows(ado_ZStaende, "SELECT lznr, tm - " + std::to_string(kT) +
                                     ", ta, zstand FROM zaehlerstaende ORDER BY lznr, tm, ta");
  }

  ReadingsBasis b_;
  db::Recordset rs_;
};

// One call of the writer.
struct Write {
  int32_t lznr;
  int32_t tm;
  int32_t tarif;
  double zstand;
  bool ueberschreiben;
  bool fromLastRow;  // the recordset stands on its last row before the call
};

struct WriteCase {
  const char* name;
  Write write;
  Rows expected;
};

// A row is the same only for meter, tariff and time together; it is found wherever the
// recordset stands. Only the overwrite changes a found row.
TEST_F(ReadingRowsTest, FindsTheRowByMeterTariffAndTime) {
  const Rows before{"11|0|1|100", "11|0|2|300", "12|0|1|200"};
  // clang-format off
  const std::vector<WriteCase> cases{
      {"another meter at the same time gets its own row", {13, kT, 1, 5, false, false},
       {"11|0|1|100", "11|0|2|300", "12|0|1|200", "13|0|1|5"}},
      {"another tariff at the same time gets its own row", {12, kT, 2, 7, false, false},
       {"11|0|1|100", "11|0|2|300", "12|0|1|200", "12|0|2|7"}},
      {"a new time is added", {11, kT + 900, 1, 101, false, false},
       {"11|0|1|100", "11|0|2|300", "11|900|1|101", "12|0|1|200"}},
      {"without overwrite the found row keeps its reading", {12, kT, 1, 250, false, false},
       before},
      {"overwrite changes only the row of that meter", {12, kT, 1, 250, true, false},
       {"11|0|1|100", "11|0|2|300", "12|0|1|250"}},
      {"a row before the current one is found", {11, kT, 1, 150, true, true},
       {"11|0|1|150", "11|0|2|300", "12|0|1|200"}},
      {"the second tariff's row is overwritten, not the first's", {11, kT, 2, 350, true, true},
       {"11|0|1|100", "11|0|2|350", "12|0|1|200"}},
  };
  // clang-format on
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Seed();
    rs_.Close();
    rs_.Open("zaehlerstaende", ado_ZStaende, db::adOpenKeyset, db::adLockOptimistic);
    const Write& w = c.write;
    if (w.fromLastRow) rs_.MoveLast();
    EXPECT_EQ(ADO_ZaehlerstandSchreiben(rs_, w.lznr, w.tm, w.tarif, w.zstand, w.ueberschreiben), 0);
    EXPECT_EQ(Stored(), c.expected);
  }
}

// A written row carries the date of its time in DT; a second write of the same reading adds
// nothing, so a repeated import leaves one row.
TEST_F(ReadingRowsTest, AddedRowCarriesItsDateAndIsWrittenOnce) {
  int32_t tm = kT + 3600;
  ASSERT_EQ(ADO_ZaehlerstandSchreiben(rs_, 14, tm, 1, 2.5, false), 0);
  ASSERT_EQ(ADO_ZaehlerstandSchreiben(rs_, 14, tm, 1, 2.5, false), 0);
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT COUNT(*) FROM zaehlerstaende WHERE lznr = 14"),
            Rows{"1"});
  rs_.Find("lznr=14");
  ASSERT_FALSE(rs_.Eof());
  EXPECT_EQ(platform::vb::CStr(rs_.Fields("DT").Value()), platform::vb::CStr(TmToDate(tm)));
}

// ADO_ZaehlerstandFelderLesen adds its row as given, index and interval value included, also
// where a row of that meter and time exists.
TEST_F(ReadingRowsTest, FieldWriterAddsWithoutLooking) {
  ASSERT_EQ(ADO_ZaehlerstandFelderLesen(rs_, 11, kT, 3, 110, platform::vb::Variant(10.0)), 0);
  EXPECT_EQ(RawRows(ado_ZStaende,
                    "SELECT idx, zstand, impulse FROM zaehlerstaende WHERE lznr = 11 AND "
                    "idx IS NOT NULL"),
            Rows{"3|110|10"});
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT COUNT(*) FROM zaehlerstaende WHERE lznr = 11"),
            Rows{"3"});
}

// Both writers report a refused change as -1 with the reason in LetzterFehler and leave the
// table as it was.
TEST_F(ReadingRowsTest, RefusedWritesGiveMinusOne) {
  db::Recordset readOnly;
  readOnly.Open("zaehlerstaende", ado_ZStaende, db::adOpenStatic, db::adLockReadOnly);
  LetzterFehler.clear();
  EXPECT_EQ(ADO_ZaehlerstandSchreiben(readOnly, 13, kT, 1, 5, false), -1);
  EXPECT_FALSE(LetzterFehler.empty());
  LetzterFehler.clear();
  EXPECT_EQ(ADO_ZaehlerstandFelderLesen(readOnly, 13, kT, 1, 5, platform::vb::Variant()), -1);
  EXPECT_FALSE(LetzterFehler.empty());

  db::Recordset ohneTarif;
  ohneTarif.Open("SELECT lznr, tm, zstand, DT FROM zaehlerstaende", ado_ZStaende, db::adOpenKeyset,
                 db::adLockOptimistic);
  EXPECT_EQ(ADO_ZaehlerstandSchreiben(ohneTarif, 11, kT, 1, 5, true), -1);
  EXPECT_EQ(Stored(), (Rows{"11|0|1|100", "11|0|2|300", "12|0|1|200"}));
}

}  // namespace
}  // namespace orvo
