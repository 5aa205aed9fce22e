#include "orvomaster/readings/derived_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// The register words are exchanged and the result read signed: 0001A2B3 reads A2B30001, a
// stored -1 stays -1, 00010000 reads 1; a text value counts by its number.
TEST(SinusSLTest, ExchangesTheRegisterWords) {
  struct Case {
    Variant stored;
    int32_t value;
  };
  for (const Case& c : {Case{Variant(0x0001A2B3), static_cast<int32_t>(0xA2B30001u)},
                        Case{Variant(-1), -1}, Case{Variant(0xFFFF), -65536},
                        Case{Variant(65536), 1}, Case{Variant("65536"), 1}, Case{Variant(0), 0}}) {
    EXPECT_EQ(SinusSLRegister(c.stored), c.value) << platform::vb::CStr(c.stored);
  }
  // Whole part 5 (00050000), thousandths 500 (01F40000).
  EXPECT_DOUBLE_EQ(SinusSLWert(Variant(5 << 16), Variant(500 << 16)), 5.5);
  EXPECT_DOUBLE_EQ(SinusSLWert(Variant(-1), Variant(250 << 16)), -0.75);
}

// The collector Z6801 with E015 (whole part), E016 (thousandths) and E020 (target).
class SinusSLTableTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::CreateRawTable("Z6801", 20, false); }

  static void Row(int32_t tm, int32_t datei, const std::string& ziel,
                  const std::string& ganz = "327680") {
    rohdaten.Execute(
        "INSERT INTO Z6801 (TM, DateiNr, SatzNr, E015, E016, E020, Databox_ID) "
        "VALUES (" +
        std::to_string(tm) + ", " + std::to_string(datei) + ", 1, " + ganz + ", 32768000, " + ziel +
        ", 0)");
  }
  static std::vector<std::string> Targets() {
    return RawRows(rohdaten, "SELECT E020 FROM Z6801 ORDER BY NR");
  }

  CollectorBasis b_;
};

// Only rows of memory file 0 after 04.07.2024 14:45 whose target is still 0 are written; a
// second run finds none.
TEST_F(SinusSLTableTest, WritesOnlyOpenRowsOfMemoryFileZero) {
  Row(1720104301, 0, "0");
  Row(1720104300, 0, "0");
  Row(1720104400, 1, "0");
  Row(1720104500, 0, "7");
  Row(1720104600, 0, "0");
  EXPECT_EQ(Modbus_Sinus_SL_Berechnen(rohdaten, "Z6801", "E015", "E016", "E020"), 2);
  EXPECT_EQ(Targets(), (std::vector<std::string>{"5,5", "0", "0", "7", "5,5"}));
  EXPECT_EQ(Modbus_Sinus_SL_Berechnen(rohdaten, "Z6801", "e015", "E016", "E020"), 0);
}

// A closed connection gives -1; an unknown table or column, or a name that is no column name,
// gives -2 and changes nothing; a register without value ends the run with -99 and a log line.
TEST_F(SinusSLTableTest, RefusesUnknownNamesAndStopsAtAMissingValue) {
  Row(1720104301, 0, "0");
  struct Case {
    const char* table;
    const char* ganz;
    const char* ziel;
  };
  for (const Case& c : {Case{"Z6801", "E099", "E020"}, Case{"Z6801", "E015", "E020 = 1 --"},
                        Case{"Z6802", "E015", "E020"}, Case{"Z6801]; --", "E015", "E020"}}) {
    SCOPED_TRACE(std::string(c.table) + " " + c.ganz + " " + c.ziel);
    LetzterFehler = "";
    EXPECT_EQ(Modbus_Sinus_SL_Berechnen(rohdaten, c.table, c.ganz, "E016", c.ziel), -2);
    EXPECT_NE(LetzterFehler, "");
  }
  EXPECT_EQ(Targets(), std::vector<std::string>{"0"});
  Row(1720104302, 0, "0", "Null");
  EXPECT_EQ(Modbus_Sinus_SL_Berechnen(rohdaten, "Z6801", "E015", "E016", "E020"), -99);
  EXPECT_EQ(Targets(), (std::vector<std::string>{"5,5", "0"}));
  EXPECT_NE(b_.LogText().find("Fehler in Modbus_Sinus_SL_Berechnen : " + LetzterFehler),
            std::string::npos);
  rohdaten.Close();
  EXPECT_EQ(Modbus_Sinus_SL_Berechnen(rohdaten, "Z6801", "E015", "E016", "E020"), -1);
}

}  // namespace
}  // namespace orvo
