// The M-Bus index-list transfer from counter files written by the counter-file writers into
// zaehlerstaende of a SQLite readings database.
#include "orvomaster/readings/mbus_index_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/fs/path_map.h"

namespace orvo {
namespace {

constexpr int32_t kT = 1780000200;  // a quarter hour

class MBusIndexTransferTest : public ::testing::Test {
 protected:
  ReadingsBasis basis_;
  PlainStatusLabel& label = basis_.label;
  // Counter file of meter `lznr`, index `idx` with `values` from record 10 on, 900 s apart.
  static void File(int32_t lznr, int32_t idx, const std::vector<double>& values) {
    const std::string pfad = RB6_DateiName(DBPath, lznr, idx);
    RB6Header vorhanden;
    if (RB6_HeaderLesen(pfad, vorhanden) != 0) {
      ASSERT_EQ(RB6_CreateDatei(DBPath, lznr, idx, 1, 0, 0, 0, 0), 0);
    }
    RB6Header header;
    header.Kennung = {1, 1.0};
    const int32_t last = 9 + static_cast<int32_t>(values.size());
    header.Letzter = {kT + 900 * (last - 10), static_cast<double>(last)};
    header.Kapazitaet = {100, 0};
    header.Erster = {kT, values[0]};
    ASSERT_EQ(RB6_HeaderSchreiben(pfad, header), 0);
    // The header covers records 1 to 11, so the values are written after it.
    for (size_t i = 0; i < values.size(); ++i) {
      RB6_WertSchreiben(pfad, 10 + i, kT + 900 * static_cast<int32_t>(i), values[i]);
    }
  }
  static void Index(const std::string& lznr, const std::string& idx, const std::string& einheit,
                    const std::string& anzeigen) {
    adobasis.Execute("INSERT INTO MB_IndexListe (Lznr, MBIndex, Einheit, Anzeigen) VALUES (" +
                     lznr + ", " + idx + ", " + einheit + ", " + anzeigen + ")");
  }
  std::vector<std::string> Rows() {
    return RawRows(ado_ZStaende,
                   "SELECT lznr, idx, tm, zstand, impulse FROM zaehlerstaende "
                   "ORDER BY lznr, idx, tm");
  }
  static std::string Row(int lznr, int idx, int k, const std::string& zstand,
                         const std::string& impulse) {
    return std::to_string(lznr) + "|" + std::to_string(idx) + "|" +
           std::to_string(kT + 900 * k - 3600) + "|" + zstand + "|" + impulse;
  }
};

TEST_F(MBusIndexTransferTest, IncrementsAndARepeatedRunThatAppendsOnlyWhatIsNew) {
  File(17, 2, {100, 105, 112});
  Index("17", "2", "'kWh'", "1");
  MBus_RB_DateienIntblZaehlerstaendeUebertragen(rohdaten, ado_ZStaende, label);
  EXPECT_EQ(Rows(), (std::vector<std::string>{Row(17, 2, 0, "100", "100"),
                                              Row(17, 2, 1, "5", "-95"), Row(17, 2, 2, "7", "2")}));
  EXPECT_EQ(label.Caption(), "Fertig mit übertragen!");
  EXPECT_NE(basis_.LogText().find("lznr=17 : 3 Werte für Idx=2 übertragen."), std::string::npos);
  // Two more records: only they are appended, their increments formed from the file.
  File(17, 2, {100, 105, 112, 120, 130});
  MBus_RB_DateienIntblZaehlerstaendeUebertragen(rohdaten, ado_ZStaende, label);
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3], Row(17, 2, 3, "8", "1"));
  EXPECT_EQ(rows[4], Row(17, 2, 4, "10", "2"));
  // Nothing new: nothing stored twice.
  MBus_RB_DateienIntblZaehlerstaendeUebertragen(rohdaten, ado_ZStaende, label);
  EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(MBusIndexTransferTest, RowsThatAreNotShownOrIncompleteAreSkipped) {
  for (int idx : {1, 2, 3, 4}) File(17, idx, {1, 2});
  Index("17", "1", "'kWh'", "0");    // not shown
  Index("17", "2", "''", "1");       // no unit
  Index("0", "3", "'kWh'", "1");     // no meter
  Index("17", "0", "'kWh'", "1");    // no index
  Index("17", "300", "'kWh'", "1");  // no byte: logged, the walk goes on
  Index("18", "4", "'kWh'", "1");    // no counter file
  Index("17", "4", "'m3'", "-1");    // shown as Jet stored it
  MBus_RB_DateienIntblZaehlerstaendeUebertragen(rohdaten, ado_ZStaende, label);
  EXPECT_EQ(Rows(), (std::vector<std::string>{Row(17, 4, 0, "1", "1"), Row(17, 4, 1, "1", "0")}));
  EXPECT_EQ(label.Caption(), "Fertig mit übertragen!");
  EXPECT_NE(basis_.LogText().find("MBIndex 300"), std::string::npos);
}

TEST_F(MBusIndexTransferTest, ResultsOfOneFile) {
  EXPECT_EQ(RB6_In_ZaehlerstaendeUebertragen(ado_ZStaende, 17, 5, label, -1, true, 3600, false),
            -1);
  File(17, 5, {7});
  RB6Header header;
  ASSERT_EQ(RB6_HeaderLesen(RB6_DateiName(DBPath, 17, 5), header), 0);
  header.Letzter.Wert = 9;
  ASSERT_EQ(RB6_HeaderSchreiben(RB6_DateiName(DBPath, 17, 5), header), 0);
  EXPECT_EQ(RB6_In_ZaehlerstaendeUebertragen(ado_ZStaende, 17, 5, label, -1, true, 3600, false),
            -3);
  // A record with Tm 0 is neither written nor counted; absolute values with an override.
  File(17, 6, {10, 20, 30});
  {
    RecordFile datei;
    datei.Open(platform::fs::ResolvePath(RB6_DateiName(DBPath, 17, 6)), true);
    datei.WriteRecord(11, EncodeRb6Satz({0, 99}));
  }
  EXPECT_EQ(RB6_In_ZaehlerstaendeUebertragen(ado_ZStaende, 17, 6, label, 9, true, 0, true), 0);
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT idx, zstand, impulse FROM zaehlerstaende ORDER BY tm"),
            (std::vector<std::string>{"9|10|0", "9|30|0"}));
  EXPECT_EQ(label.Caption(), "lznr=17 : 2 Werte für Idx=9 übertragen.");
}

}  // namespace
}  // namespace orvo
