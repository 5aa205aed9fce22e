#include "orvomaster/readings/data_file_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

using platform::vb::Variant;
using Rows = std::vector<std::string>;

// Meter 11 whose RB6 file holds the readings 100, 101, 103, 106 and 110 at 00:00 to 01:00 of
// 10.01.2026 (local time).
class DataFileImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t0_ = ReadingsBasis::At("10.01.2026 00:00:00");
    platform::ui::FlexGridModel series;
    series.SetCols(2);
    series.SetRows(5);
    const char* readings[] = {"100", "101", "103", "106", "110"};
    for (int32_t k = 0; k < 5; ++k) {
      series.SetTextMatrix(k, 0, GridText(t0_ + 900 * k));
      series.SetTextMatrix(k, 1, readings[k]);
    }
    std::string pfad;
    double faktor = 1;
    ASSERT_EQ(RB6_WerteSchreiben(DBPath, 11, series, 1, nullptr, true, pfad, 6000, 1, faktor, false,
                                 true),
              0);
    meter_.lznr = 11;
    meter_.ZName = "Z11";
    meter_.DatenDatei = RB6_DateiName(DBPath, 11, 1);
    meter_.DatenTmVon = t0_;
    meter_.DatenTmBis = t0_ + 3600;
  }
  static std::string GridText(int32_t tm) {
    return platform::vb::Format(TmToDateTage(tm), "dd.mm.yyyy hh:nn:ss");
  }
  int32_t Import() {
    return platform::vb::CLng(ADO_RB6DateiInZaehlerstaendeImportieren(
        ado_ZStaende, meter_, grid_, Variant(int32_t{1}), Variant(), b_.label));
  }

  ReadingsBasis b_;
  ZaehlerTyp meter_;
  platform::ui::FlexGridModel grid_;
  int32_t t0_ = 0;
};

// Without stored readings the import starts after the file's first period from 0; each period
// adds its quantity, tm is UTC. A second import finds nothing after the newest stored row.
TEST_F(DataFileImportTest, PeriodsAfterTheNewestStoredReading) {
  EXPECT_EQ(Import(), 4);
  const auto tm = [&](int32_t k) { return std::to_string(t0_ + 900 * k - 3600); };
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT tm, ta, zstand, impulse FROM zaehlerstaende ORDER BY tm"),
            (Rows{tm(1) + "|1|1|1", tm(2) + "|1|3|2", tm(3) + "|1|6|3", tm(4) + "|1|10|4"}));
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT DT FROM zaehlerstaende WHERE tm = " + tm(1)),
            Rows{"2026-01-09 23:15:00"});
  EXPECT_EQ(Import(), 0);

  // After a stored reading at 23:30 UTC the import goes on with the periods after 00:30 local.
  ReadingsBasis::Readings({"DELETE FROM zaehlerstaende WHERE tm > " + tm(2)});
  EXPECT_EQ(Import(), 2);
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT MAX(zstand) FROM zaehlerstaende"), Rows{"10"});
}

// A closed readings database that cannot be reopened, and a data file that cannot be read.
TEST_F(DataFileImportTest, ClosedDatabaseAndUnreadableFile) {
  meter_.DatenDatei = DBPath + "fehlt.15p";
  EXPECT_EQ(Import(), -1);
  ado_ZStaende.Close();
  ReadingsBasis::SetIni("DB005_01", "txtConnectDBNr", "01;;;" + DBPath + "weg\\zst.mdb;;zst;;");
  EXPECT_EQ(Import(), -1);
}

}  // namespace
}  // namespace orvo
