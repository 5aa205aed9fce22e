/*
 * Tests the earliest-last-read lookup with a table of cases and a count capped by the input array.
 * It also tests the positions grid: its cell texts for an unread collector and for a partly read
 * one, its alignments, its visibility, and a saved snapshot.
 */
#include "orvomaster/acquisition/collector_positions.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/flex_grid.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

// The same 31.12.2034 value that the lookup returns when no input counts.
Tm Limit() { return DateVarToTm(platform::vb::Variant(platform::vb::DateSerial(2034, 12, 31))); }

// Inputs given as (meter number, last-read time).
TolvTyp WithInputs(std::initializer_list<std::pair<int32_t, Tm>> inputs) {
  // Fills Eing from index 1 on, which is where the lookup starts, and sets AnzEing to the number
  // of pairs given.
  TolvTyp tolv;
  int16_t i = 0;
  for (const auto& [lznr, tm] : inputs) {
    ++i;
    tolv.Eing[static_cast<size_t>(i)].lznr = lznr;
    tolv.Eing[static_cast<size_t>(i)].PeakLastReadTm = tm;
  }
  tolv.AnzEing = i;
  return tolv;
}

TEST(CollectorPositionsTest, EarliestLastReadTimeOfTheInputsWithMeters) {
  struct Case {
    const char* what;
    TolvTyp tolv;
    int32_t result;
    Tm tm;  // 0: the limit
  };
  // For example, in the second case input 1 is skipped because its meter is 0 although 500 is the
  // smallest time. Of 900 and 700, 700 is kept. In the third case, 0 and -5 both fail the test for
  // a positive time, so -1 comes back.
  const Case cases[] = {
      {"no input", WithInputs({}), -1, 0},
      {"no meter on the earliest input", WithInputs({{0, 500}, {7, 900}, {8, 700}}), 0, 700},
      {"no time on the inputs", WithInputs({{7, 0}, {8, -5}}), -1, 0},
      {"one input", WithInputs({{7, 1'600'000'000}}), 0, 1'600'000'000},
  };
  for (const Case& c : cases) {
    Tm tm = 0;
    EXPECT_EQ(ADO_GetMinLastReadTmEingaenge(c.tolv, tm), c.result) << c.what;
    EXPECT_EQ(tm, c.tm == 0 ? Limit() : c.tm) << c.what;
  }
  // Inputs counted past the input array are skipped.
  TolvTyp many = WithInputs({{7, 900}});
  // The count 200 is capped at kMaxEingNr. Only input 1 has a meter and a time, so 900 is the
  // result.
  many.AnzEing = 200;
  Tm tm = 0;
  EXPECT_EQ(ADO_GetMinLastReadTmEingaenge(many, tm), 0);
  EXPECT_EQ(tm, 900);
}

TEST(CollectorPositionsTest, GridShowsPositionsAndTimes) {
  QWidget form;
  platform::ui::FlexGrid grid(&form);
  TolvTyp unread;
  // A default record has all times 0 and all positions 0. Its time cells are therefore empty and
  // its position cells read "0".
  Tolv_SpeicherposAnzeigen(form, unread, grid);
  EXPECT_EQ(grid.Rows(), 30);
  EXPECT_EQ(grid.Cols(), 4);
  EXPECT_EQ(grid.TextMatrix(1, 0), "PeakDaten");
  EXPECT_EQ(grid.TextMatrix(5, 0), "MinDatenPos");
  EXPECT_EQ(grid.TextMatrix(1, 1), "");
  EXPECT_EQ(grid.TextMatrix(2, 2), "0");

  TolvTyp tolv;
  tolv.PeakDatenVonSpeicherPlatz = 3;
  tolv.PeakDatenVonSpeicherPlatzTm = 1'700'000'100;
  tolv.PeakAktSpeicherPlatz = 2;
  tolv.PeakAktSpeicherPlatzTm = 1'702'591'200;
  tolv.MinAktSpeicherPlatz = 17280;
  tolv.MinAktSpeicherPlatzTm = 1'702'592'040;
  Tolv_SpeicherposAnzeigen(form, tolv, grid);
  Tm first = tolv.PeakDatenVonSpeicherPlatzTm;
  EXPECT_EQ(grid.TextMatrix(1, 1), TmToText(first));
  EXPECT_EQ(grid.TextMatrix(2, 1), "3");
  EXPECT_EQ(grid.TextMatrix(2, 2), "2");
  // MinDatenVonSpeicherPlatzTm is left at 0, so its cell stays empty while the current minute
  // position 17280 shows.
  EXPECT_EQ(grid.TextMatrix(4, 1), "");
  EXPECT_EQ(grid.TextMatrix(5, 2), "17280");
  EXPECT_EQ(grid.ColAlignment(0), platform::ui::flexAlignRightCenter);
  EXPECT_EQ(grid.ColAlignment(1), platform::ui::flexAlignCenterCenter);
  EXPECT_TRUE(grid.isVisibleTo(&form));
  // A fixed size gives the snapshot the same dimensions on every run.
  grid.resize(480, 200);
  EXPECT_FALSE(platform::ui::testing::SaveSnapshot(grid, "speicherpositionen").empty());
}

}  // namespace
}  // namespace orvo
