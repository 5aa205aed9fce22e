#include "orvomaster/rawtools/memory_file_counter_files.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_names.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/testing/temp_drive.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

constexpr const char* kBase = "D:\\Daten\\";

// Quarter hours some days back, so that the files' start lies within what they may hold.
int32_t Viertel(int tageZurueck, int viertel) {
  const int32_t jetzt = DateToTm(vb::Variant(vb::Now()));
  return (jetzt - tageZurueck * 86400) / 86400 * 86400 + viertel * 900;
}

// Logger 2519 with two inputs, never read, recording since five days ago; its 15-minute files
// under the data folder of a temporary drive. The grid holds memory-file records in the
// default columns: Tm in column 2, the inputs from column 3.
class MemoryFileCounterFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatenPath = kBase;
    DBPath = kBase;
    record_.iername = "S2519";
    record_.KNOTENADR = "2519";
    record_.AnzEing = 2;
    int32_t start = Viertel(5, 0);
    record_.ERFASSUNGAB = vb::CStr(TmToDate(start));
    grid_.SetCols(5);
    grid_.SetRows(1);
  }
  void TearDown() override { ResetFoundationState(); }

  void Satz(int32_t tm, int e1, int e2) {
    const int32_t r = grid_.Rows();
    grid_.SetRows(r + 1);
    grid_.SetTextMatrix(r, 2, std::to_string(tm));
    grid_.SetTextMatrix(r, 3, std::to_string(e1));
    grid_.SetTextMatrix(r, 4, std::to_string(e2));
  }
  int32_t Neuester(int32_t eingang) {
    Header15p kopf;
    int32_t neu = 0, alt = 0;
    RB_HeaderLesen(RB_15pDateiName(kBase, kBase, 2519, eingang, 0), kopf, neu, alt);
    return neu;
  }

  platform::fs::TempDrive drive_;
  TolvTyp record_;
  platform::ui::FlexGrid grid_;
  PlainStatusLabel status_;
};

// A logger never read starts at its first record; every record of a grid longer than a
// hundred rows reaches both inputs' files.
TEST_F(MemoryFileCounterFilesTest, ANeverReadLoggerStartsAtItsFirstRecordAndEveryRowIsWritten) {
  for (int i = 0; i < 120; ++i) Satz(Viertel(2, i), 100 + i, 200 + 2 * i);
  HauptspeicherInRBLesen(record_, grid_, status_, nullptr);
  EXPECT_EQ(record_.PeakLastReadTm, Viertel(2, 0));
  EXPECT_EQ(Neuester(1), Viertel(2, 119));
  EXPECT_EQ(Neuester(2), Viertel(2, 119));
}

// A first record without a time leaves the last-read time at 0; an empty grid does nothing.
TEST_F(MemoryFileCounterFilesTest, NoTimeInTheFirstRowKeepsTheLastReadTime) {
  grid_.SetRows(0);
  HauptspeicherInRBLesen(record_, grid_, status_, nullptr);
  EXPECT_EQ(Neuester(1), 0);
  grid_.SetRows(1);
  Satz(0, 1, 1);
  Satz(Viertel(2, 1), 2, 2);
  HauptspeicherInRBLesen(record_, grid_, status_, nullptr);
  EXPECT_EQ(record_.PeakLastReadTm, 0);
  EXPECT_EQ(Neuester(1), Viertel(2, 1));
}

}  // namespace
}  // namespace orvo
