/*
 * Checks ADO_RohdatensatzSpeichern and RawLineRefusal against a SQLite raw table S1234 that is
 * opened the way a readout keeps it, reading every stored row back by NR as text. Helpers build
 * record lines in the logger layout that SetUp gives the record. They also print numbers with "."
 * so that expected rows compare the same under any locale. The tests cover the time base of each
 * line kind, the refusals and their reasons, and the duplicate test. They also cover float
 * registers, device-specific layouts, rows that cannot be written and the INSERT path of the Z2519
 * station.
 */
#include "orvomaster/acquisition/raw_record_store.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/codepage.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;
using testing::CreateRawTable;
using testing::OpenRawTable;

// A line of `count` fields: field 1 the record number, field 3 the time, fields 4 onward
// `values` as far as they fit (the rest "0").
std::string Line(int32_t satz_nr, int64_t time, const std::vector<std::string>& values,
                 int count = 20) {
  // Fields not set below stay "0". Field 2 holds "x", which the layout never reads, because the
  // record number sits in field 1 and the time in field 3.
  std::vector<std::string> fields(count, "0");
  fields[0] = "R";
  fields[1] = std::to_string(satz_nr);
  fields[2] = "x";
  fields[3] = std::to_string(time);
  // Values that do not fit before `count` are dropped, so with 20 fields only the first 16 values
  // are kept.
  for (size_t i = 0; i < values.size() && 4 + i < fields.size(); ++i) fields[4 + i] = values[i];
  std::string line;
  for (const std::string& f : fields) line += f + ";";
  return line;
}

// A number as digits with "." before a fraction.
std::string NumberText(double value) {
  std::ostringstream text;
  // The classic locale keeps "." as the decimal point. Precision 15 keeps integers such as
  // 4294967296 or 5000000000000 in full rather than in exponent form.
  text.imbue(std::locale::classic());
  text << std::setprecision(15) << value;
  return text.str();
}

// A logger S1234 with 16 inputs whose memory files 0 to 5 have the layout record number in
// field 1, time in field 3, input 1 in field 4; the raw data in a SQLite file as rohdaten,
// with raw table S1234 (64 value columns) open as a readout keeps it.
class RawRecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    // The Jet connection text names the file that OpenSqliteSession has just created, so rohdaten
    // reaches the SQLite file under that name.
    std::string file = folder_ / "Rohdaten.mdb";
    db::OpenSqliteSession(file, /*create=*/true);
    rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    CreateRawTable("S1234", 64, false);
    record_.iername = "S1234";
    record_.KNOTENADR = "1234";
    record_.IERTyp = "Tolv";
    record_.AnzEing = 16;
    // The collector base equals the station base, so kCollectorTime and kStationTime lines add the
    // same amount here.
    record_.TmBasis = 315532800;
    for (TolvHSDatei& h : record_.HS_Datei) {
      h.HS_SpalteSpPlatzNr = 1;
      h.HS_SpalteTm = 3;
      h.HS_SpalteStartEing = 4;
    }
    // The PC clock taken once, which the refusals for a Tm ahead of the clock are measured
    // against.
    now_ = DateVarToTm(vb::Variant(vb::Now()));
    rs_ = OpenRawTable("S1234");
  }
  void TearDown() override {
    // A test may already have closed the recordset or left it closed after a failed reopen.
    if (rs_.State() == db::adStateOpen) rs_.Close();
    ResetDatabaseState();
  }

  int32_t Store(const std::string& line, int32_t datei = 0, double offset = 0,
                bool ohne_test = false, bool umrechnen = true, RawLineKind art = RawLineKind::kTm) {
    return ADO_RohdatensatzSpeichern(rs_, record_, line, datei, offset, ohne_test, umrechnen, art);
  }

  // The stored rows, each "Tm;SatzNr;DateiNr;MEZ;E001;...;E0nn" with Null as "N".
  std::vector<std::string> Rows(int werte = 16, const std::string& table = "S1234") {
    db::Recordset rs;
    rs.Open("SELECT * FROM " + table + " ORDER BY NR", rohdaten);
    std::vector<std::string> rows;
    auto text = [&](const char* name) {
      vb::Variant v = rs.Fields(name).Value();
      return v.IsNull() ? std::string("N") : NumberText(vb::CDbl(v));
    };
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string row =
          text("TM") + ";" + text("SatzNr") + ";" + text("DateiNr") + ";" + text("MEZ");
      for (int i = 1; i <= werte; ++i) {
        std::string digits = std::to_string(i);
        // Column names are zero-padded to three digits, for example input 7 becomes E007.
        std::string column = "E" + std::string(3 - digits.size(), '0') + digits;
        row += ";" + text(column.c_str());
      }
      rows.push_back(row);
    }
    return rows;
  }

  MandantStartFolder folder_;
  TolvTyp record_;
  int32_t now_ = 0;
  db::Recordset rs_;
};

TEST_F(RawRecordStoreTest, StoresTheLineAsARowWithTheTimeBaseOfItsKind) {
  std::vector<std::string> values;
  for (int i = 1; i <= 16; ++i) values.push_back(std::to_string(i * 11));
  // A readout line holds a Tm: nothing but the offset is added.
  ASSERT_EQ(Store(Line(1234, 4000, values), 0, 60), 0);
  // A text import counts in the device's own time: the collector's base is added.
  ASSERT_EQ(Store(Line(1235, 4000, values), 0, 60, false, true, RawLineKind::kCollectorTime), 0);
  // A station reply counts from 1980, whatever base the collector record holds.
  record_.TmBasis = 0;
  record_.IERTyp = "Quelm";
  record_.HS_Datei[0].HS_AnzEing = 16;
  // 5000 + 315532800 gives 315537800, even though TmBasis is now 0.
  ASSERT_EQ(Store(Line(1236, 5000, values), 0, 0, false, true, RawLineKind::kStationTime), 0);
  std::string e = ";11;22;33;44;55;66;77;88;99;110;121;132;143;154;165;176";
  EXPECT_EQ(Rows(), (std::vector<std::string>{"4060;1234;0;2" + e, "315536860;1235;0;2" + e,
                                              "315537800;1236;0;2" + e}));
  db::Recordset rs;
  rs.Open("SELECT DT, Databox_ID FROM S1234 ORDER BY NR", rohdaten);
  int32_t tm = 4060;
  EXPECT_EQ(rs.Fields("DT").Value(), vb::Variant(TmToDateTage(tm)));
  EXPECT_EQ(rs.Fields("Databox_ID").Value(), vb::Variant(0));
}

TEST_F(RawRecordStoreTest, RefusesRecordNumberZeroAndRecordsFromTheFuture) {
  LetzterFehler = "vorher";
  // 3601 s ahead is refused without a word: LetzterFehler keeps its old text and the log stays
  // empty. Exactly 3600 s ahead is still stored.
  EXPECT_EQ(Store(Line(5, now_ + 3601, {})), -1);
  EXPECT_EQ(LetzterFehler, "vorher");
  EXPECT_EQ(platform::text::Cp1252ToUtf8(folder_.Log()), "");
  EXPECT_EQ(Store(Line(5, now_ + 3600, {})), 0);

  // Record number 0 sets LetzterFehler and writes a line with the collector name to the daily log,
  // and only the row stored just before remains.
  EXPECT_EQ(Store(Line(0, 4000, {})), -1);
  EXPECT_EQ(LetzterFehler, "Satznummer = 0. [Nicht erlaubt]");
  EXPECT_NE(platform::text::Cp1252ToUtf8(folder_.Log()).find("\tS1234 Fehler Satznr 0 gelesen "),
            std::string::npos);
  EXPECT_EQ(Rows().size(), 1u);
}

// A record number outside the Long range is refused as record number 0 is, with its own
// reason; RawLineRefusal names the reason of every refusal, the silent one for the time too,
// and writes nothing.
TEST_F(RawRecordStoreTest, EveryRefusalHasItsReason) {
  int32_t ahead = now_ + 3601;
  const struct {
    const char* name;
    std::string satz_nr;
    int64_t time;
    std::string reason;
  } cases[] = {
      {"past the Long range", "99999999999", 4000, "Satznummer ungültig : 99999999999"},
      {"below the Long range", "-2147483649", 4000, "Satznummer ungültig : -2147483649"},
      {"rounded past the Long range", "2147483647.5", 4000, "Satznummer ungültig : 2147483647.5"},
      {"zero", "0", 4000, "Satznummer = 0. [Nicht erlaubt]"},
      {"rounded to zero", "0.4", 4000, "Satznummer = 0. [Nicht erlaubt]"},
      {"an hour ahead and more", "5", ahead,
       "Zeit liegt mehr als eine Stunde nach der PC-Zeit : " + TmToText(ahead)},
      {"taken", "2147483647", 4000, ""},
  };
  // For each case, RawLineRefusal must name the same reason that makes Store return -1, and must
  // leave LetzterFehler alone. Store sets LetzterFehler only for the record-number reasons and
  // adds a row only when there is no reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = Line(1, c.time, {});
    // Line puts "R;" before the record number "1", so the single character at offset 2 is field 1.
    line.replace(2, 1, c.satz_nr);  // field 1
    LetzterFehler = "vorher";
    EXPECT_EQ(RawLineRefusal(record_, TextFields(line, ";"), 0, 0, RawLineKind::kTm), c.reason);
    EXPECT_EQ(LetzterFehler, "vorher");
    const int32_t rows = static_cast<int32_t>(Rows().size());
    EXPECT_EQ(Store(line), c.reason.empty() ? 0 : -1);
    EXPECT_EQ(static_cast<int32_t>(Rows().size()), rows + (c.reason.empty() ? 1 : 0));
    const bool silent = c.time == ahead || c.reason.empty();
    EXPECT_EQ(LetzterFehler, silent ? "vorher" : c.reason);
  }
}

TEST_F(RawRecordStoreTest, ADuplicateTmIsFoundAmongLoadedAndAddedRows) {
  ASSERT_EQ(Store(Line(1, 1000, {"7"})), 0);
  ASSERT_EQ(Store(Line(2, 2000, {"8"})), 0);
  // Tm 1000 was added through this same recordset, and the duplicate test still finds it.
  EXPECT_EQ(Store(Line(9, 1000, {"9"})), -2);  // added by this recordset
  rs_.Close();
  rs_ = OpenRawTable("S1234");
  // After the reopen, the row with Tm 2000 is among the rows the recordset loaded.
  EXPECT_EQ(Store(Line(9, 2000, {"9"})), -2);  // loaded with it
  ASSERT_EQ(Store(Line(3, 3000, {"3"})), 0);
  EXPECT_EQ(Store(Line(3, 3000, {"3"})), -2);
  EXPECT_EQ(Rows(1), (std::vector<std::string>{"1000;1;0;2;7", "2000;2;0;2;8", "3000;3;0;2;3"}));
  // Without the test the same Tm is stored again.
  EXPECT_EQ(Store(Line(3, 3000, {"4"}), 0, 0, /*ohne_test=*/true), 0);
  EXPECT_EQ(Rows(1).back(), "3000;3;0;2;4");
}

// IEEE 754 registers: 20.0 is the pattern 1101004800, -20.0 is 3248488448, as a signed Long
// -1046478848 (Python struct).
TEST_F(RawRecordStoreTest, RegistersOfFloatInputsAreReadAsSingles) {
  // Inputs 1 to 3 get ModVarTyp 3 and inputs 4 and 5 get ModVarTyp 2; input 6 keeps its own type
  // and so is never converted.
  for (int i = 1; i <= 5; ++i) record_.Eing[i].ModVarTyp = i <= 3 ? 3 : 2;
  const std::vector<std::string> registers = {"1101004800", "-1046478848", "3248488448",
                                              "4294967296", "-2147483649", "7"};
  ASSERT_EQ(Store(Line(1, 1000, registers)), 0);
  // Not converted: the numbers stand as they are; another file is never converted.
  ASSERT_EQ(Store(Line(2, 2000, registers), 0, 0, false, /*umrechnen=*/false), 0);
  ASSERT_EQ(Store(Line(3, 3000, registers), 1), 0);
  std::vector<std::string> rows = Rows(6);
  // Signed and unsigned forms of the same bits both give -20. Registers 4294967296 and -2147483649
  // lie outside 32 bits, so inputs 4 and 5 get Null, and input 6 keeps 7.
  EXPECT_EQ(rows[0], "1000;1;0;2;20;-20;-20;N;N;7");
  EXPECT_EQ(rows[1], "2000;2;0;2;1101004800;-1046478848;3248488448;4294967296;-2147483649;7");
  EXPECT_EQ(rows[2], "3000;3;1;2;1101004800;-1046478848;3248488448;4294967296;-2147483649;7");
}

TEST_F(RawRecordStoreTest, DeviceLayoutsAndValueRules) {
  struct Case {
    const char* name;
    std::string node;
    std::string iername;
    std::string firmware;
    int32_t datei;
    int fields;
    std::vector<std::string> values;
    std::vector<std::pair<int, std::string>> expected;  // input, stored value
  };
  std::vector<std::string> sixty_five;
  // The values 101 to 165 let each stored value show which field it came from.
  for (int i = 1; i <= 65; ++i) sixty_five.push_back(std::to_string(100 + i));
  // Swapped words: 00004120 reads 41200000, that is 10.0.
  std::vector<std::string> swapped(25, "1");
  // Inputs 24 and 25 both get the word 16672, and every other input gets 1.
  swapped[23] = "16672";
  swapped[24] = "16672";
  const std::vector<Case> cases = {
      {"69 fields in file 4 move every value right, E064 is 0",
       "1234",
       "S1234",
       "",
       4,
       69,
       sixty_five,
       {{1, "102"}, {63, "164"}, {64, "0"}}},
      {"68 fields in file 4 stay",
       "1234",
       "S1234",
       "",
       4,
       68,
       sixty_five,
       {{1, "101"}, {64, "164"}}},
      {"node 5001 with firmware V1.08 moves file 4",
       "5001",
       "S5001",
       "V1.08/V1.08",
       4,
       68,
       sixty_five,
       {{1, "102"}, {64, "0"}}},
      {"node 5001 with other firmware stays",
       "5001",
       "S5001",
       "V1.09/V1.09",
       4,
       68,
       sixty_five,
       {{1, "101"}}},
      {"node 2520 wraps input 9 above 1000",
       "2520",
       "S2520",
       "",
       0,
       20,
       {"1001", "0", "0", "0", "0", "0", "0", "0", "1001", "1000"},
       {{1, "1001"}, {9, "-64535"}, {10, "1000"}}},
      {"node 6503 reads inputs 24 and 25 as swapped singles",
       "6503",
       "S6503",
       "",
       0,
       40,
       swapped,
       {{23, "1"}, {24, "10"}, {25, "10"}}},
      {"Z9001 cuts input 1 of file 5 to hundreds in 64 bits",
       "9001",
       "Z9001",
       "",
       5,
       20,
       {"5000000000051", "151"},
       {{1, "5000000000000"}, {2, "151"}}},
      {"Z9001 leaves file 0", "9001", "Z9001", "", 0, 20, {"151"}, {{1, "151"}}},
  };
  // Each case starts from an empty table and a freshly opened recordset, so Rows returns exactly
  // the row of that case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rohdaten.Execute("DELETE FROM S1234");
    rs_.Close();
    rs_ = OpenRawTable("S1234");
    record_.KNOTENADR = c.node;
    record_.iername = c.iername;
    record_.SlaveVersion = c.firmware;
    record_.AnzEing = 64;
    record_.IERTyp = "Tolv";
    // File `datei` declares 64 inputs, which the station Z9001 takes its value count from.
    record_.HS_Datei[c.datei].HS_AnzEing = 64;  // for the station Z9001
    ASSERT_EQ(Store(Line(1, 1000, c.values, c.fields), c.datei), 0) << LetzterFehler;
    std::vector<std::string> rows = Rows(64);
    ASSERT_EQ(rows.size(), 1u);
    std::vector<std::string> fields;
    for (std::string rest = rows[0]; !rest.empty();) {
      size_t end = rest.find(';');
      fields.push_back(rest.substr(0, end));
      rest = end == std::string::npos ? "" : rest.substr(end + 1);
    }
    // The first four fields of a row are TM, SatzNr, DateiNr and MEZ, so input n sits at position
    // 3 + n.
    for (const auto& [input, value] : c.expected) EXPECT_EQ(fields[3 + input], value) << input;
  }
}

TEST_F(RawRecordStoreTest, AStationsSwitchingFileTakesAtLeastEightValues) {
  record_.iername = "Z4711";
  record_.IERTyp = "Quelm";
  record_.HS_Datei[2].HS_DName = "Schalthandlungen";
  record_.HS_Datei[2].HS_AnzEing = 5;
  ASSERT_EQ(Store(Line(1, 1000, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}), 2), 0);
  EXPECT_EQ(record_.HS_Datei[2].HS_AnzEing, 8);
  // The file declared 5 inputs but is raised to 8, so the values 1 to 8 are stored and the ninth
  // input stays Null.
  EXPECT_EQ(Rows(9)[0], "1000;1;2;2;1;2;3;4;5;6;7;8;N");
}

TEST_F(RawRecordStoreTest, ARowThatCannotBeWrittenIsReportedAndLeavesNothing) {
  struct Case {
    const char* name;
    const char* columns;  // after NR, TM, DT, DateiNr, SatzNr, MEZ
    int16_t inputs;
  };
  // Two value columns cannot take three inputs. A NOT NULL column that the store leaves empty
  // makes the write fail as well.
  const Case cases[] = {
      {"fewer value columns than inputs", "E001 DOUBLE, E002 DOUBLE", 3},
      {"a column the store does not fill refuses the row", "E001 DOUBLE, HS_Nr LONG NOT NULL", 1},
  };
  rs_.Close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rohdaten.Execute(
        "CREATE TABLE S0003 (NR COUNTER PRIMARY KEY, TM LONG, DT DATETIME, DateiNr LONG, "
        "SatzNr LONG, MEZ LONG, " +
        std::string(c.columns) + ")");
    rs_ = testing::OpenRawTable("S0003");
    record_.AnzEing = c.inputs;
    LetzterFehler.clear();
    EXPECT_EQ(Store(Line(1, 1000, {"1", "2", "3"})), -3);
    EXPECT_NE(LetzterFehler, "");
    // A failed row leaves nothing in the recordset, and LetzterFehler holds the reason.
    EXPECT_EQ(rs_.RecordCount(), 0);
    rs_.Close();
    rohdaten.Execute("DROP TABLE S0003");
  }
  // The recordset goes on: the next store after the fault is a clean one.
  rs_ = testing::OpenRawTable("S1234");
  EXPECT_EQ(Store(Line(1, 1000, {"1"})), 0);

  // A memory file outside 0 to 11.
  EXPECT_EQ(Store(Line(2, 2000, {"1"}), 12), -3);
  EXPECT_EQ(Rows(1).size(), 1u);
}

TEST_F(RawRecordStoreTest, TheStationsZ2519AndZ2520WriteByABoundInsert) {
  CreateRawTable("Z2519", 3, false);
  record_ = testing::StationZ2519();
  // While LogSchalter[0] is -1, the two stores below write their SQL to the daily
  // sql_speichern.txt that is checked afterwards.
  LogSchalter[0] = -1;
  // Fields: 1 record number, 2 station time, 3 onward the inputs.
  ASSERT_EQ(Store("R;17;1000;1101004800;5.5;-3;", 0, 10, false, true, RawLineKind::kStationTime), 0)
      << LetzterFehler;
  // In file 2 the register 1101004800 is stored as it stands, and offset 0 gives Tm 315533800.
  ASSERT_EQ(Store("R;18;1000;1101004800;5;6;", 2, 0, false, true, RawLineKind::kStationTime), 0)
      << LetzterFehler;
  LogSchalter[0] = 0;
  EXPECT_EQ(Rows(3, "Z2519"), (std::vector<std::string>{"315533810;17;0;2;20;5.5;-3",
                                                        "315533800;18;2;2;1101004800;5;6"}));
  db::Recordset rs;
  rs.Open("SELECT DT, Databox_ID FROM Z2519 ORDER BY NR", rohdaten);
  int32_t tm = 315533810;
  EXPECT_EQ(rs.Fields("DT").Value(), vb::Variant(TmToDateTage(tm)));
  EXPECT_EQ(rs.Fields("Databox_ID").Value(), vb::Variant(77));
  rs.Close();
  std::string trace = platform::text::Cp1252ToUtf8(
      folder_.ReadFile("DB005/LOG005/" + vb::Format(vb::Now(), "yymmdd") + "sql_speichern.txt"));
  EXPECT_NE(trace.find("sql = INSERT INTO [Z2519] (DateiNr, SatzNr, Tm, DT, MEZ, databox_id, "
                       "E001, E002, E003) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            std::string::npos);

  // A record read again in the same readout is found in the table, not stored twice.
  EXPECT_EQ(Store("R;17;1000;1101004800;5.5;-3;", 0, 10, false, true, RawLineKind::kStationTime),
            -2);
  EXPECT_EQ(Rows(3, "Z2519").size(), 2u);

  // A failed INSERT is reported.
  record_.AnzEing = 4;
  record_.HS_Datei[0].HS_AnzEing = 4;
  EXPECT_EQ(Store("R;19;1000;1;2;3;4;", 0, 0, false, true, RawLineKind::kStationTime), -3);
  EXPECT_NE(LetzterFehler.find("E004"), std::string::npos) << LetzterFehler;
}

}  // namespace
}  // namespace orvo
