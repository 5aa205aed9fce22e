#include "orvomaster/acquisition/raw_text_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "platform/text/text_file.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

// A Tolv logger "T9" with two inputs whose device time counts from 01.01.2023 (TmBasis), its
// raw table on rohdaten, and the message boxes the import shows.
class RawTextImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateRawTable("T9", 2, false);
    record_.iername = "T9";
    record_.IERTyp = "Tolv";
    record_.KNOTENADR = "0009";
    record_.AnzEing = 2;
    record_.TmBasis = kBase;
    TolvHSDatei& h = record_.HS_Datei[0];
    h.HS_SpalteSpPlatzNr = 1;
    h.HS_SpalteTm = 3;
    h.HS_SpalteStartEing = 4;
    h.HS_AnzEing = 2;
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      messages_.push_back(prompt);
      return platform::ui::vbOK;
    });
  }
  void TearDown() override { platform::ui::SetMsgBoxAnswerer({}); }

  std::string File(const std::vector<std::string>& lines) const {
    const std::string path = b_ / "antworten.txt";
    EXPECT_TRUE(platform::text::WriteTextLines(path, lines));
    return path;
  }
  static std::vector<std::string> Rows() {
    return RawRows(rohdaten, "SELECT TM, DateiNr, SatzNr, E001, E002 FROM T9 ORDER BY TM");
  }

  static constexpr int32_t kBase = 1672531200;  // 01.01.2023 00:00 as Tm
  CollectorBasis b_;
  TolvTyp record_;
  std::vector<std::string> messages_;
};

// Records run from "y" to "x" (what follows the "x" is no input value) and land once at their
// collector time; a refused record (a value missing, record number 0) is logged with its line
// and counted, not stored; lines without a "y" before an "x" are lines without data. The
// count of lines read closes the message; a second import stores nothing again.
TEST_F(RawTextImportTest, StoresEachRecordOnceAndReportsTheCounts) {
  const std::string path = File({
      "12:00:01 Sende r0",
      "12:00:02 Antwort y;17;1000;5;6;x;AB;CD;EF",
      "",
      "12:00:03 Antwort y;18;1900;7x;8",
      "12:00:04 Antwort y;0;2800;9;9;x",
      "12:00:05 x vor y;19;3700;1;1",
  });
  const std::vector<std::string> rows{std::to_string(kBase + 1000) + "|0|17|5|6"};
  for (const char* stored : {"1", "0"}) {
    SCOPED_TRACE(stored);
    messages_.clear();
    ADO_RohdatenAusTextImportieren(path, record_, 0);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(messages_, std::vector<std::string>{std::string(stored) +
                                                  " Dtensätze importiert  2 Datensätze "
                                                  "abgewiesen  3 Zeilen ohne Daten von 6 Zeilen "
                                                  "in der Datei " +
                                                  path});
  }
  EXPECT_NE(b_.LogText().find("T9 Datensatz Zeile 4 Tm 1900 nicht importiert: Satz "
                              "unvollständig auf Pos 18 : 1 von 2 Werten"),
            std::string::npos);
  EXPECT_NE(b_.LogText().find("T9 Datensatz Zeile 5 Tm 2800 nicht importiert: Satznummer = 0. "
                              "[Nicht erlaubt]"),
            std::string::npos);
}

// A record whose time is no number is passed over with a log line and the import goes on;
// a file that cannot be read ends the import without a message.
TEST_F(RawTextImportTest, ABadTimeIsPassedOverAndAMissingFileEndsSilently) {
  const std::string path = File({"y;17;1000;5;6;x", "y;18;abc;7;8;x", "y;19;3000;1;1;x"});
  ADO_RohdatenAusTextImportieren(path, record_, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{std::to_string(kBase + 1000) + "|0|17|5|6",
                                              std::to_string(kBase + 3000) + "|0|19|1|1"}));
  EXPECT_EQ(messages_, std::vector<std::string>{"2 Dtensätze importiert  1 Datensätze "
                                                "abgewiesen  0 Zeilen ohne Daten von 3 Zeilen in "
                                                "der Datei " +
                                                path});
  EXPECT_NE(b_.LogText().find("T9 Datensatz Zeile 2 Tm abc nicht importiert: Satz auf Pos 18 : "
                              "Zeit ungültig : abc"),
            std::string::npos);

  messages_.clear();
  ADO_RohdatenAusTextImportieren(b_ / "fehlt.txt", record_, 0);
  EXPECT_NE(LetzterFehler, "");
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace orvo
