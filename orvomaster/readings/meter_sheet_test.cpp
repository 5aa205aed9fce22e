#include "orvomaster/readings/meter_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

using platform::ui::FlexGrid;

// Collector T7 with three inputs: meter 11 on input 1 with its counter file, none on input 2,
// meter 13 on input 3 without readings.
class MeterSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis(
        {"DELETE FROM tagrp", "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (1, 'Strom')"});
    record_.iername = "T7";
    record_.AnzEing = 3;
    TolvEing& e1 = record_.Eing[1];
    e1.lznr = 11;
    e1.Zname = "Halle 1";
    e1.tarifgrp = 1;
    e1.Tarif = 2;
    e1.TmVon = kFirst;
    e1.PeakLastReadTm = kLast;
    e1.PeakLastReadZStand = 12.5;
    record_.Eing[3].lznr = 13;
    record_.Eing[3].tarifgrp = 4;  // no such group: the name stays empty
  }

  std::vector<std::string> Row(const FlexGrid& grid, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(row, c));
    return cells;
  }

  static constexpr int32_t kFirst = 1320624000;  // 07.11.2011 00:00:00
  static constexpr int32_t kLast = 1320710400;   // 08.11.2011 00:00:00
  CollectorBasis basis_;
  TolvTyp record_;
  FlexGrid grid_;
};

TEST_F(MeterSheetTest, OneRowPerInputWithTheRecordsRangesAndTheFilesFirstReading) {
  CollectorBasis::CounterFile(11, 2, kFirst, kLast, 12.5);
  RB6_WertSchreiben(RB6_DateiName(DBPath, 11, 2), 10, kFirst, 7.25);
  ADO_ZaehlerInfoAnzeigen(record_, grid_);
  ASSERT_EQ(grid_.Rows(), 4);
  EXPECT_EQ(Row(grid_, 0), (std::vector<std::string>{"Eing", "lznr", "Zählername", "Energie",
                                                     "Daten Tabelle Zählerstände von", "Daten bis",
                                                     "ZStand von", "ZStand bis", "Ta", "DName"}));
  int32_t first = kFirst;
  int32_t last = kLast;
  EXPECT_EQ(Row(grid_, 1),
            (std::vector<std::string>{"E1", "11", "Halle 1", "Strom  1", TmToText(first),
                                      TmToText(last), "7,25", "12,5", "2", ""}));
  EXPECT_EQ(Row(grid_, 2), (std::vector<std::string>{"E2", "", "", "", "", "", "", "", "", ""}));
  // Times of 0 and no counter file: those cells stay empty.
  EXPECT_EQ(Row(grid_, 3),
            (std::vector<std::string>{"E3", "13", "", "  4", "", "", "", "0", "0", ""}));
  // Fitted as the meter list panel fits the sheet after filling it.
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(grid_, grid_, breite, 0);
  grid_.resize(1100, 160);
  EXPECT_FALSE(platform::ui::testing::SaveSnapshot(grid_, "zaehler_info").empty());
}

TEST_F(MeterSheetTest, ZStandVonIsEmptyWhenTheFileHoldsNoReadingAtTheFirstTime) {
  // The file starts later than the record's first time.
  CollectorBasis::CounterFile(11, 2, kFirst + 900, kLast, 12.5);
  ADO_ZaehlerInfoAnzeigen(record_, grid_);
  EXPECT_EQ(grid_.TextMatrix(1, 6), "");
}

TEST_F(MeterSheetTest, ACollectorWithoutInputsGivesTheHeaderAlone) {
  record_.AnzEing = 0;
  ADO_ZaehlerInfoAnzeigen(record_, grid_);
  EXPECT_EQ(grid_.Rows(), 1);
  EXPECT_EQ(grid_.TextMatrix(0, 9), "DName");
}

TEST_F(MeterSheetTest, AFailingRangeQueryLeavesHeadersAndEmptyRows) {
  // Mandant 1450 takes the ranges from the readings table; with the basis closed that fails.
  MandantNr = "1450";
  platform::db::Connection closed;
  std::swap(closed, adobasis);
  ADO_ZaehlerInfoAnzeigen(record_, grid_);
  std::swap(closed, adobasis);
  MandantNr = "005";
  ASSERT_EQ(grid_.Rows(), 4);
  EXPECT_EQ(grid_.TextMatrix(0, 0), "Eing");
  for (int r = 1; r < 4; ++r) EXPECT_EQ(Row(grid_, r), std::vector<std::string>(10, "")) << r;
}

}  // namespace
}  // namespace orvo
