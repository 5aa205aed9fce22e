#include "orvomaster/acquisition/raw_text_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/text/text_file.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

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

// Every refused record is logged with its own reason, whichever step refused it: a time more
// than an hour ahead of the PC clock (which the store refuses without setting LetzterFehler,
// also right after a line that did set it), a record number 0 or past the Long range, a time
// not after 1970, a value that is no number. No line is logged without a reason.
TEST_F(RawTextImportTest, EachRefusedRecordIsLoggedWithItsOwnReason) {
  int32_t ahead = DateVarToTm(platform::vb::Variant(platform::vb::Now())) + 7200;
  const std::string device = std::to_string(ahead - kBase);
  const std::string before1970 = std::to_string(-kBase - 100);
  const std::string path = File({
      "12:00:01 Sende r0",
      "y;17;" + device + ";5;6;x",
      "y;0;2000;1;1;x",
      "y;18;" + device + ";5;6;x",
      "y;99999999999;3000;1;1;x",
      "y;19;" + before1970 + ";1;1;x",
      "y;20;4000;abc;1;x",
      "y;21;5000;1;1;x",
  });
  ADO_RohdatenAusTextImportieren(path, record_, 0);
  EXPECT_EQ(Rows(), std::vector<std::string>{std::to_string(kBase + 5000) + "|0|21|1|1"});
  EXPECT_EQ(messages_, std::vector<std::string>{"1 Dtensätze importiert  6 Datensätze "
                                                "abgewiesen  1 Zeilen ohne Daten von 8 Zeilen "
                                                "in der Datei " +
                                                path});
  const std::string future =
      "Zeit liegt mehr als eine Stunde nach der PC-Zeit : " + TmToText(ahead);
  const struct {
    int line;
    std::string time;
    std::string reason;
  } refused[] = {
      {2, device, future},
      {3, "2000", "Satznummer = 0. [Nicht erlaubt]"},
      {4, device, future},
      {5, "3000", "Satznummer ungültig : 99999999999"},
      {6, before1970, "Satz auf Pos 19 : Speicherplatz nicht beschrieben, Zeit : " + before1970},
      {7, "4000", "Satz auf Pos 20 : Wert ungültig in Eingang 1 : abc"},
  };
  const std::string log = b_.LogText();
  for (const auto& r : refused) {
    const std::string line = "T9 Datensatz Zeile " + std::to_string(r.line) + " Tm " + r.time +
                             " nicht importiert: " + r.reason + "\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(log.find("nicht importiert: \r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace orvo
