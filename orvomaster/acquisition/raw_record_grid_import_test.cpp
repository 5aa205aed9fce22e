#include "orvomaster/acquisition/raw_record_grid_import.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/codepage.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

// Logger K7 whose file 0 holds the record number in column 0, the device time in column 1 and
// two values from column 2; its raw table already holds records 5 to 9 of the time before
// the memory wrapped. The import grid is filled per test; the operator answers `answer_`.
class GridImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    ResetAcquisitionState();
    std::string file = folder_ / "Rohdaten.mdb";
    db::OpenSqliteSession(file, /*create=*/true);
    rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    testing::CreateRawTable("K7", 2, false);
    for (int satz = 5; satz <= 9; ++satz) {
      rohdaten.Execute("INSERT INTO K7 (TM, DateiNr, SatzNr, MEZ, E001, Databox_ID) VALUES (" +
                       std::to_string(kBase + satz * 900) + ", 0, " + std::to_string(satz) +
                       ", 2, 1, 0)");
    }
    record_.iername = "K7";
    record_.AnzEing = 2;
    record_.TmBasis = 315532800;
    TolvHSDatei& h = record_.HS_Datei[0];
    h.HS_SpalteSpPlatzNr = 0;
    h.HS_SpalteTm = 1;
    h.HS_SpalteStartEing = 2;
    h.HS_AnzEing = 2;
    grid_.SetCols(4);
    grid_.SetRows(1);
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      prompts_.push_back(prompt);
      return answer_;
    });
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer(nullptr);
    ResetAcquisitionState();
    ResetDatabaseState();
  }

  // A grid row: record number, device time (seconds since 1980), two value texts.
  void AddRow(int satz, int32_t device_time, const std::string& a, const std::string& b) {
    grid_.AddItem(std::to_string(satz) + "\t" + std::to_string(device_time) + "\t" + a + "\t" + b);
  }

  int32_t Import(double offset = 0) {
    db::Recordset rs = testing::OpenRawTable("K7");
    return ADO_GridInKeskTabelleSpeichern(rs, record_, 0, grid_, offset, "K7_0_240101.txt",
                                          &counts_);
  }

  // Rows as "SatzNr:Tm-base:E001:E002", by NR.
  std::vector<std::string> Rows() {
    db::Recordset rs;
    rs.Open("SELECT * FROM K7 ORDER BY NR", rohdaten);
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      auto text = [&](const char* name) {
        vb::Variant v = rs.Fields(name).Value();
        return v.IsNull() ? std::string("N") : std::to_string(vb::CDbl(v));
      };
      rows.push_back(std::to_string(vb::CLng(rs.Fields("SatzNr").Value())) + ":" +
                     std::to_string(vb::CLng(rs.Fields("TM").Value()) - kBase) + ":" +
                     text("E001") + ":" + text("E002"));
    }
    return rows;
  }

  static constexpr int32_t kBase = 330000000;  // a Tm of 1980, past the earliest import Tm
  MandantStartFolder folder_;
  TolvTyp record_;
  ui::FlexGrid grid_;
  int answer_ = ui::vbYes;
  std::vector<std::string> prompts_;
  GridImportCounts counts_;
};

TEST_F(GridImportTest, AfterAMemoryWrapNewTimesAreStoredWhateverTheirRecordNumbers) {
  const int32_t device = kBase - 315532800;
  AddRow(8, device + 8 * 900, "8", "8");             // stored already
  AddRow(1, device + 20 * 900, "1.234,5", "2'000");  // after the wrap
  AddRow(2, device + 21 * 900, "9", "9");
  AddRow(2, device + 21 * 900, "7,25", "7");  // the same time again in the file
  AddRow(3, 1000, "3", "3");                  // below 25.04.1980 17:46:40
  ASSERT_EQ(Import(), 0);
  std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[5], "1:18000:1234.500000:2000.000000");
  EXPECT_EQ(rows[6], "2:18900:9.000000:9.000000");
  EXPECT_EQ(counts_.stored, 2);
  EXPECT_EQ(counts_.present, 2);
  EXPECT_EQ(counts_.refused, 0);
  ASSERT_EQ(prompts_.size(), 1u);
  EXPECT_EQ(prompts_[0],
            "Hier muss jetzt geprüft werden, ob der ZStand aus der Datei umgerechnet werden "
            "muss!\r\nEs können keine IEEE754 importiert werden. Nur Longdaten!\r\nWollen Sie "
            "fortfahren?");
  EXPECT_NE(platform::text::Cp1252ToUtf8(folder_.Log())
                .find("K7 Import K7_0_240101.txt : 2 Zeilen gespeichert, 2 vorhanden, 0 "
                      "abgewiesen"),
            std::string::npos);
}

// A line with a value missing or unreadable, or cut short, is refused whole with a log line
// naming the file and the row; the good lines around it are stored, and a refused line stores
// nothing that would keep its true record out later.
TEST_F(GridImportTest, ALineWithoutEveryValueIsRefusedWhole) {
  struct Case {
    const char* name;
    std::string row;  // the cells of the middle row, tab-separated
    std::string reason;
  };
  const int32_t device = kBase - 315532800;
  const std::string t21 = std::to_string(device + 21 * 900);
  const Case cases[] = {
      {"a value missing", "2\t" + t21 + "\t7,25\t",
       "Satz unvollständig auf Pos 2 : 1 von 2 Werten"},
      {"a value that is no number", "2\t" + t21 + "\t7\tabc",
       "Satz auf Pos 2 : Wert ungültig in Eingang 2 : abc"},
      {"a value past a Double", "2\t" + t21 + "\t1e400\t7",
       "Satz auf Pos 2 : Wert ungültig in Eingang 1 : 1e400"},
      {"cut after its first value", "2\t" + t21 + "\t7",
       "Satz unvollständig auf Pos 2 : 1 von 2 Werten"},
      {"cut inside its time", "2\t" + t21.substr(0, 5),
       "Satz unvollständig auf Pos 2 : 0 von 2 Werten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rohdaten.Execute("DELETE FROM K7 WHERE SatzNr < 5");
    grid_.SetRows(1);
    AddRow(1, device + 20 * 900, "1", "1");
    grid_.AddItem(c.row);
    AddRow(3, device + 22 * 900, "3", "3");
    ASSERT_EQ(Import(), 0);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[5], "1:18000:1.000000:1.000000");
    EXPECT_EQ(rows[6], "3:19800:3.000000:3.000000");
    EXPECT_EQ(counts_.refused, 1);
    EXPECT_EQ(counts_.refused_rows, std::vector<int32_t>{2});
    EXPECT_NE(platform::text::Cp1252ToUtf8(folder_.Log())
                  .find("K7 Import K7_0_240101.txt Zeile 2 abgewiesen : " + c.reason),
              std::string::npos);
  }
}

// A record number past the Long range is refused as its line, with its own reason: the rest
// of the file is stored and the counts say so.
TEST_F(GridImportTest, ARecordNumberPastTheLongRangeRefusesOnlyItsLine) {
  const int32_t device = kBase - 315532800;
  for (int line = 1; line <= 300; ++line) {
    const std::string satz = line == 60 ? "99999999999" : std::to_string(100 + line);
    grid_.AddItem(satz + "\t" + std::to_string(device + (100 + line) * 900) + "\t1\t2");
  }
  ASSERT_EQ(Import(), 0) << LetzterFehler;
  EXPECT_EQ(Rows().size(), 5u + 299u);
  EXPECT_EQ(counts_.stored, 299);
  EXPECT_EQ(counts_.present, 0);
  EXPECT_EQ(counts_.refused, 1);
  EXPECT_EQ(counts_.refused_rows, std::vector<int32_t>{60});
  const std::string log = platform::text::Cp1252ToUtf8(folder_.Log());
  EXPECT_NE(log.find("K7 Import K7_0_240101.txt Zeile 60 abgewiesen : Satznummer ungültig : "
                     "99999999999"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("K7 Import K7_0_240101.txt : 299 Zeilen gespeichert, 0 vorhanden, 1 "
                     "abgewiesen"),
            std::string::npos);
  EXPECT_EQ(log.find("Fehler in ADO_GridInKeskTabelleSpeichern"), std::string::npos);
}

// Each line the store refuses is logged with its own reason, also the refusal for a time
// ahead of the PC clock, which leaves LetzterFehler as the line before set it.
TEST_F(GridImportTest, EachRefusedLineNamesItsOwnReason) {
  const int32_t device = kBase - 315532800;
  int32_t ahead = DateVarToTm(vb::Variant(vb::Now())) + 7200;
  const std::string ahead_text = TmToText(ahead);
  LetzterFehler.clear();
  grid_.AddItem("1\t" + std::to_string(ahead - 315532800) + "\t1\t1");  // first of all
  grid_.AddItem("0\t" + std::to_string(device + 20 * 900) + "\t1\t1");
  grid_.AddItem("2\t" + std::to_string(ahead - 315532800) + "\t1\t1");
  AddRow(3, device + 22 * 900, "3", "3");
  ASSERT_EQ(Import(), 0);
  EXPECT_EQ(counts_.stored, 1);
  EXPECT_EQ(counts_.refused_rows, (std::vector<int32_t>{1, 2, 3}));
  const std::string log = platform::text::Cp1252ToUtf8(folder_.Log());
  const std::string prefix = "K7 Import K7_0_240101.txt Zeile ";
  const std::string future = " abgewiesen : Zeit liegt mehr als eine Stunde nach der PC-Zeit : ";
  EXPECT_NE(log.find(prefix + "1" + future + ahead_text + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(prefix + "2 abgewiesen : Satznummer = 0. [Nicht erlaubt]\r\n"),
            std::string::npos);
  EXPECT_NE(log.find(prefix + "3" + future + ahead_text + "\r\n"), std::string::npos);
}

TEST_F(GridImportTest, TheOffsetMovesTheTimes) {
  AddRow(1, kBase - 315532800 + 20 * 900, "1", "1");
  ASSERT_EQ(Import(-900), 0);
  EXPECT_EQ(Rows().back(), "1:17100:1.000000:1.000000");
}

TEST_F(GridImportTest, DeclinedOrCancelledStoresNothing) {
  AddRow(1, kBase - 315532800 + 20 * 900, "1", "1");
  answer_ = ui::vbNo;
  EXPECT_EQ(Import(), -1);
  EXPECT_EQ(Rows().size(), 5u);
  answer_ = ui::vbYes;
  AbbruchTage = "Abbrechen";
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(Rows().size(), 5u);
}

// The cancel button pressed during the import ends it before the next row: no row is stored
// half, and a later import stores the rest.
TEST_F(GridImportTest, ACancelEndsTheImportBetweenRows) {
  AddRow(1, kBase - 315532800 + 20 * 900, "1", "2");
  AddRow(2, kBase - 315532800 + 21 * 900, "3", "4");
  QTimer::singleShot(0, [] { AbbruchTage = "Abbrechen"; });
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(AbbruchTage, "Abbrechen");  // the cancel came while the import ran
  EXPECT_EQ(RawRows(rohdaten,
                    "SELECT COUNT(*) FROM K7 WHERE SatzNr < 5 AND (E001 IS NULL OR E002 IS NULL)"),
            std::vector<std::string>{"0"});
  AbbruchTage.clear();
  EXPECT_EQ(Import(), 0);
  ASSERT_EQ(Rows().size(), 7u);
  EXPECT_EQ(Rows()[5], "1:18000:1.000000:2.000000");
  EXPECT_EQ(Rows()[6], "2:18900:3.000000:4.000000");
}

// An import started while a fetch holds the busy flag, or from the event loop of another
// import inside its open block of raw rows, is refused before its question and stores
// nothing: its rows would land in the other one's transaction.
TEST_F(GridImportTest, AnImportIsRefusedWhileAFetchRunsOrAnotherBlockIsOpen) {
  AddRow(1, kBase - 315532800 + 20 * 900, "1", "1");
  Beschaeftigt = 1;
  EXPECT_EQ(Import(), -1);
  Beschaeftigt = 0;
  EXPECT_EQ(LetzterFehler, kDatenholenLaeuft);
  EXPECT_EQ(prompts_, std::vector<std::string>{kDatenholenLaeuft});
  EXPECT_EQ(Rows().size(), 5u);

  // The second import is clicked while the first one serves the event loop between its rows:
  // the first pass of the loop, before the first row, waits a little, so that the import
  // serves the loop again at its second row, its first row written and its block open.
  prompts_.clear();
  AddRow(2, kBase - 315532800 + 21 * 900, "2", "2");
  int32_t nested = 1;
  bool waited = false;
  QTimer clicks;
  clicks.setInterval(0);
  QObject::connect(&clicks, &QTimer::timeout, [&] {
    if (nested != 1) return;
    if (Rows().size() == 5u) {
      if (!waited) std::this_thread::sleep_for(std::chrono::milliseconds(30));
      waited = true;
      return;
    }
    ui::FlexGrid other;
    other.SetCols(4);
    other.SetRows(1);
    other.AddItem("3\t" + std::to_string(kBase - 315532800 + 22 * 900) + "\t3\t3");
    db::Recordset rs = testing::OpenRawTable("K7");
    nested = ADO_GridInKeskTabelleSpeichern(rs, record_, 0, other, 0, "K7_0_240102.txt");
  });
  clicks.start();
  EXPECT_EQ(Import(), 0);
  clicks.stop();
  EXPECT_EQ(nested, -1);
  ASSERT_EQ(prompts_.size(), 2u);
  EXPECT_EQ(prompts_[1], kRohdatenBlockOffen);
  EXPECT_EQ(Rows().size(), 7u);
  EXPECT_EQ(RohdatenBloeckeOffen, 0);
}

TEST_F(GridImportTest, AFaultEndsTheImportWithALogLine) {
  record_.AnzEing = 3;  // the table has no E003
  grid_.SetCols(5);
  grid_.AddItem("1\t" + std::to_string(kBase - 315532800 + 20 * 900) + "\t1\t1\t1");
  EXPECT_EQ(Import(), -1);
  EXPECT_EQ(Rows().size(), 5u);
  EXPECT_NE(platform::text::Cp1252ToUtf8(folder_.Log())
                .find("\tFehler in ADO_GridInKeskTabelleSpeichern : " + LetzterFehler),
            std::string::npos);
}

}  // namespace
}  // namespace orvo
