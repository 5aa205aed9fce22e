#include "orvomaster/program/unread_report.h"

#include <gtest/gtest.h>

#include "orvomaster/database/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/program/testing/unread_report_cases.h"

namespace orvo {
namespace {

// On the embedded engine: the boundary, a future date, an empty table and an undated row.
TEST(UnreadReportTest, ListsEveryCollectorAndCountsTheUnreadOnes) {
  MeterBasis basis;
  testing::UnreadReportCases(adobasis, MandantStartFolder::DefaultNow(),
                             [&](const std::string& sql) { basis.Basis({sql}); });
}

// A table that cannot be read leaves the text as it was; an error during the walk ends the
// report with -1 and its log line.
TEST(UnreadReportTest, AFailureIsMinusOne) {
  MeterBasis basis;
  std::string text = "bleibt";
  basis.Basis({"DROP TABLE IER"});
  EXPECT_EQ(ADO_AlleIERAusgelesen(adobasis, text), -1);
  EXPECT_EQ(text, "bleibt");
  basis.Basis({"CREATE TABLE IER (iernr INTEGER, iername TEXT)",
               "INSERT INTO IER (iernr, iername) VALUES (1, 'Z0001')"});
  EXPECT_EQ(ADO_AlleIERAusgelesen(adobasis, text), -1);
  EXPECT_NE(basis.LogText().find("Fehler in ADO_AlleIERAusgelesen : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
