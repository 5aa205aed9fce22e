// The raw-data repairs, the Sinus SL value and the CSV export with the raw data on the private
// MariaDB server (engine 5: back-quoted names, rows through ODBC).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_csv_export.h"
#include "orvomaster/acquisition/testing/raw_data_mariadb.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/derived_values.h"
#include "orvomaster/readings/raw_repairs.h"
#include "platform/text/text_file.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// Fixture on the MariaDB raw-data server: each test starts with raw table Z6801 holding the two
// rows inserted below.
class RawRepairsMariaDbTest : public RawDataMariaDbTest {
 protected:
  void SetUp() override {
    RawDataMariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing::CreateRawTable("Z6801", 20, true);
    // Row 1's E001 holds 1065353216, the pattern of the single 1, and row 2's E001 holds
    // 1191615329, the pattern of 34459.37890625. E015, E016 and E020 are the inputs and output of
    // the Sinus SL value.
    for (const char* values : {"(1720104400, 0, 1, 1065353216, 327680, 32768000, 0, 0)",
                               "(1720105300, 0, 2, 1191615329, 65536, 0, 0, 0)"}) {
      rohdaten.Execute(
          "INSERT INTO Z6801 (TM, DateiNr, SatzNr, E001, E015, E016, E020, Databox_ID) VALUES " +
          std::string(values));
    }
  }
  // Each row is read as E001|E002|E020 in Nr order. Numbers come back with German decimal commas,
  // and empty cells come back as NULL.
  static std::vector<std::string> Values() {
    return RawRows(rohdaten, "SELECT E001, E002, E020 FROM Z6801 ORDER BY NR");
  }
};

// Each routine runs on the server as on the embedded engine.
TEST_F(RawRepairsMariaDbTest, RepairsDerivesAndExports) {
  if (IsSkipped()) return;
  // A bis_nr of 0 is not above von_nr, so the conversion runs to the end of the table and both
  // rows count: 2.
  EXPECT_EQ(Plexa_Float32AusLong_Berechnen(rohdaten, "Z6801", 0, 0, 1, 1), 2) << LetzterFehler;
  // Only row 2's E002 becomes 0.5. Row 1's E002 stays NULL, as the expected values show.
  RohdatenWerteAufNullSetzen(rohdaten, "Z6801", 2, 2, 2, 2, 0.5);
  EXPECT_EQ(Modbus_Sinus_SL_Berechnen(rohdaten, "Z6801", "E015", "E016", "E020"), 2)
      << LetzterFehler;
  EXPECT_EQ(Values(), (std::vector<std::string>{"1|NULL|5,5", "34459,37890625|0,5|1"}));
  // A first column the table lacks (E099) gives -2.
  EXPECT_EQ(Modbus_Sinus_SL_Berechnen(rohdaten, "Z6801", "E099", "E016", "E020"), -2);

  TolvTyp record;
  record.iername = "Z6801";
  record.AnzEing = 2;
  record.Eing[1].Zname = "Eins";
  record.Eing[2].Zname = "Zwei";
  std::string datei = *folder_ / "z.csv";
  // Exports the rows from Tm 0 to 1720105300. The record's two inputs give the header names Eins
  // and Zwei.
  ASSERT_EQ(ADO_RohdatenAlsCSVExportieren(rohdaten, record, 0, Variant(0), Variant(1720105300),
                                          datei, kExportReading),
            0)
      << LetzterFehler;
  // The data line carries row 2's Tm and the repaired values, written with German decimal commas.
  EXPECT_EQ(platform::text::ReadTextLines(datei).value(),
            (std::vector<std::string>{"04.07.2024 14:46:40;Tm;Eins;Zwei",
                                      "04.07.2024 15:01:40;1720105300;34459,37890625;0,5"}));
}

}  // namespace
}  // namespace orvo
