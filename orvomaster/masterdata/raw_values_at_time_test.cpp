#include "orvomaster/masterdata/raw_values_at_time.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <string>
#include <vector>

#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
using platform::ui::FlexGrid;

// A raw grid as the raw-table query leaves it: column names in the order the program makes its
// raw tables (NR, DateiNr, DT, Tm, SatzNr, the inputs' values), then the rows.
void RawGrid(FlexGrid& raw, const std::vector<std::vector<std::string>>& rows) {
  const std::vector<std::string> names = {"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001", "E002"};
  raw.SetCols(static_cast<int32_t>(names.size()));
  raw.SetRows(static_cast<int32_t>(rows.size()) + 1);
  for (size_t c = 0; c < names.size(); ++c) raw.SetTextMatrix(0, c, names[c]);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) raw.SetTextMatrix(r + 1, c, rows[r][c]);
  }
}

// The list after ListeLaden: EINGNR in column 0, one meter per row.
void List(FlexGrid& list, const std::vector<std::string>& inputs) {
  list.SetCols(3);
  list.SetRows(static_cast<int32_t>(inputs.size()) + 1);
  list.SetTextMatrix(0, 0, "EINGNR");
  for (size_t r = 0; r < inputs.size(); ++r) list.SetTextMatrix(r + 1, 0, inputs[r]);
}

TEST(RawValuesAtTimeTest, TheWindowHoldsThe900SecondsAroundTheTimePoint) {
  const vb::VbDate midnight = vb::CDate(vb::Variant("07.11.2011"));
  const ZeitpunktFenster w = FensterUm(midnight);
  // The oracle: 06.11.2011 23:52:31 and 07.11.2011 00:07:30 as seconds since 1970.
  EXPECT_EQ(w.von, 1320623551);
  EXPECT_EQ(w.bis, 1320624450);
  EXPECT_EQ(w.bis - w.von, 899);
}

TEST(RawValuesAtTimeTest, EachInputGetsItsColumnOfTheFirstRawRow) {
  FlexGrid raw;
  FlexGrid list;
  RawGrid(raw, {{"1", "0", "07.11.2011", "1320624000", "1", "-1", "-2147483648"},
                {"2", "0", "07.11.2011 00:05:00", "1320624300", "2", "7", "8"}});
  // Input 0 shows the DT column; 200 lies outside the record and is skipped; input 3 has no
  // column, which ends the filling.
  List(list, {"1", "2", "0", "200", "3", "1"});
  const vb::VbDate dt = vb::CDate(vb::Variant("07.11.2011"));
  RohwerteSpalteEintragen(raw, list, dt);
  ASSERT_EQ(list.Cols(), 4);
  EXPECT_EQ(list.TextMatrix(0, 3), "07.11.2011");
  EXPECT_EQ(list.TextMatrix(1, 3), "2147483648");
  EXPECT_EQ(list.TextMatrix(2, 3), "4294967295");
  EXPECT_EQ(list.TextMatrix(3, 3), "07.11.2011");
  EXPECT_EQ(list.TextMatrix(4, 3), "");
  EXPECT_EQ(list.TextMatrix(5, 3), "");
  EXPECT_EQ(list.TextMatrix(6, 3), "");
}

TEST(RawValuesAtTimeTest, WithoutARawRowTheColumnHasOnlyItsHeader) {
  FlexGrid raw;
  FlexGrid list;
  RawGrid(raw, {});
  List(list, {"1"});
  RohwerteSpalteEintragen(raw, list, vb::CDate(vb::Variant("08.11.2011 06:00")));
  ASSERT_EQ(list.Cols(), 4);
  EXPECT_EQ(list.TextMatrix(0, 3), "08.11.2011 06:00:00");
  EXPECT_EQ(list.TextMatrix(1, 3), "");
}

}  // namespace
}  // namespace orvo
