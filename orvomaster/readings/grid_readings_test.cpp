#include "orvomaster/readings/grid_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/ado_enums.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
using Rows = std::vector<std::string>;

constexpr int32_t kT = 1770000000;

// A grid as the file-import panel fills it (time in column 3, inputs from column 4) for
// collector "T7": input 1 meter 11 (tariff 1, 10 pulses a unit, last reading 50 at kT - 900),
// input 2 without a meter, input 3 meter 13 (tariff 2, 1 pulse a unit, never read). The
// readings table already holds meter 12's reading at kT, a time that meters 11 and 13 share.
class GridReadingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TolvTyp& r = b_.record;
    r.Eing[1].lznr = 11, r.Eing[1].Tarif = 1, r.Eing[1].impulse = 10;
    r.Eing[1].PeakLastReadTm = kT - 900, r.Eing[1].PeakLastReadZStand = 50;
    r.Eing[3].lznr = 13, r.Eing[3].Tarif = 2, r.Eing[3].impulse = 1;
    ReadingsBasis::Readings({"INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (12, " +
                             std::to_string(kT) + ", 1, 7)"});
    rs_.Open("zaehlerstaende", ado_ZStaende, db::adOpenKeyset, db::adLockOptimistic);
    AbbruchTage.clear();
  }

  // Grid rows after the header: the time text and the cells of inputs 1 to 3.
  void Fill(const std::vector<Rows>& rows) {
    grid_.SetCols(7);
    grid_.SetRows(1);
    for (const Rows& row : rows) {
      grid_.SetRows(grid_.Rows() + 1);
      grid_.SetTextMatrix(grid_.Rows() - 1, 3, row[0]);
      for (int32_t k = 1; k < static_cast<int32_t>(row.size()); ++k) {
        grid_.SetTextMatrix(grid_.Rows() - 1, 3 + k, row[k]);
      }
    }
  }

  void Walk(bool readings = false, int32_t offset = 0, int32_t single = 0) {
    ADO_ZaehlerstaendeEingangSchreiben(rs_, grid_, b_.record, 3, 4, b_.label, readings, offset,
                                       single);
  }

  // The rows of meters 11 and 13: meter, time after kT, tariff, reading.
  static Rows Stored() {
    return RawRows(ado_ZStaende, "SELECT lznr, tm - " + std::to_string(kT) +
                                     ", ta, zstand FROM zaehlerstaende WHERE lznr <> 12 "
                                     "ORDER BY lznr, tm");
  }

  ReadingsBasis b_;
  db::Recordset rs_;
  platform::ui::FlexGridModel grid_;
};

std::string At(int32_t seconds) { return std::to_string(kT + seconds); }

// How the walk is called: the collector's name, values-are-readings, the time offset and the
// single row.
struct Call {
  const char* iername;
  bool readings;
  int32_t offset;
  int32_t single;
};

struct WalkCase {
  const char* name;
  std::vector<Rows> grid;
  Call call;
  Rows expected;
};

TEST_F(GridReadingsTest, WritesEachNewerRowPerInput) {
  const Call plain{"T7", false, 0, 0};
  // clang-format off
  const std::vector<WalkCase> cases{
      {"a grid with its header only writes nothing", {}, plain, {}},
      {"pulses are added to the last reading; the meter sharing a time gets its row",
       {{At(0), "20", "9", "4"}, {At(900), "30", "9", "1"}}, plain,
       {"11|0|1|52", "11|900|1|55", "13|0|2|4", "13|900|2|5"}},
      {"readings are taken as they stand",
       {{At(0), "60", "9", "4"}, {At(900), "61,5", "9", "5"}}, {"T7", true, 0, 0},
       {"11|0|1|60", "11|900|1|61,5", "13|0|2|4", "13|900|2|5"}},
      {"a row not after the last reading is skipped for that input only",
       {{At(-900), "20", "9", "4"}, {At(0), "10", "9", "1"}}, plain,
       {"11|0|1|51", "13|-900|2|4", "13|0|2|5"}},
      {"times of 999999 and below are skipped",
       {{"999999", "20", "9", "4"}, {"", "20", "9", "4"}, {"abc", "1", "1", "1"},
        {At(0), "10", "9", "3"}}, plain,
       {"11|0|1|51", "13|0|2|3"}},
      {"the offset shifts every time",
       {{At(-3600), "10", "9", "3"}}, {"T7", false, 3600, 0},
       {"11|0|1|51", "13|0|2|3"}},
      {"S2238 adds its own offset and ignores the caller's",
       {{std::to_string(kT - 619644600), "10", "9", "3"}}, {"S2238", false, 3600, 0},
       {"11|0|1|51", "13|0|2|3"}},
      {"a single row is written alone",
       {{At(0), "10", "9", "3"}, {At(900), "10", "9", "3"}}, {"T7", false, 0, 2},
       {"11|900|1|51", "13|900|2|3"}},
  };
  // clang-format on
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReadingsBasis::Readings({"DELETE FROM zaehlerstaende WHERE lznr <> 12"});
    rs_.Close();
    rs_.Open("zaehlerstaende", ado_ZStaende, db::adOpenKeyset, db::adLockOptimistic);
    b_.record.iername = c.call.iername;
    b_.record.Eing[1].PeakLastReadTm = kT - 900, b_.record.Eing[1].PeakLastReadZStand = 50;
    b_.record.Eing[3].PeakLastReadTm = 0, b_.record.Eing[3].PeakLastReadZStand = 0;
    Fill(c.grid);
    Walk(c.call.readings, c.call.offset, c.call.single);
    EXPECT_EQ(Stored(), c.expected);
  }
}

// The record carries the running reading: the last row written becomes each input's last
// reading, and a second walk over the same grid adds nothing. The status line names the input
// and the row's unshifted time; the input without a meter gets no status.
TEST_F(GridReadingsTest, RecordCarriesTheLastReadingAcrossCalls) {
  Fill({{At(0), "20", "9", "4"}, {At(900), "30", "9", "1"}});
  Walk(false, 0);
  EXPECT_EQ(b_.record.Eing[1].PeakLastReadTm, kT + 900);
  EXPECT_DOUBLE_EQ(b_.record.Eing[1].PeakLastReadZStand, 55);
  EXPECT_EQ(b_.record.Eing[3].PeakLastReadZStand, 5);
  int32_t last = kT + 900;
  EXPECT_EQ(b_.label.Caption(), "Schreibe T7 Eingang 3  " + TmToText(last));
  EXPECT_EQ(b_.record.Eing[2].PeakLastReadTm, 0);

  Walk(false, 0);
  EXPECT_EQ(Stored(), (Rows{"11|0|1|52", "11|900|1|55", "13|0|2|4", "13|900|2|5"}));
}

// The cancel text of the file import stops the walk before anything is written; a time that
// overflows when shifted and a pulse value of 0 reach the caller as errors.
TEST_F(GridReadingsTest, CancelAndErrors) {
  Fill({{At(0), "20", "9", "4"}});
  AbbruchTage = "Abbrechen";
  Walk();
  EXPECT_EQ(Stored(), Rows{});
  AbbruchTage.clear();

  Fill({{"2147483000", "20", "9", "4"}});
  EXPECT_THROW(Walk(false, 3600), platform::vb::VbError);

  b_.record.Eing[1].impulse = 0;
  Fill({{At(0), "20", "9", "4"}});
  EXPECT_THROW(Walk(), platform::vb::VbError);
}

}  // namespace
}  // namespace orvo
