#include "orvomaster/exports/csv_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/exports/testing/file_size_limit.h"
#include "orvomaster/exports/testing/lpex_basis.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

// Collector T0012 with one meter on input 1 of its counter file, read up to today's
// quarter hours; the clock stands at 10.12.2026 06:38:46 and the export folder is Export\.
class CsvExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExportsState();
    basis_.RawTable("T0012");
    AktTolv = TolvTyp();
    AktTolv.iername = "T0012";
    AktTolv.Eing[1].lznr = 101;
    AktTolv.Eing[1].ZNr = "Z101";
    AktTolv.HS_Datei[0].HS_AnzEing = 1;
    // The analog files have no inputs but are read as far as the counter file.
    for (size_t datei : {0, 3, 4}) AktTolv.HS_Datei[datei].HS_PosLastReadTm = TmOf(2026, 12, 10, 6);
    basis_.WriteFile("Export/.keep", "");
    FtpExportPfad = ".\\Export";
    // Quarter hours from 07.12. 23:45 up to 10.12. 00:15, input 1 counting up by 0.25.
    int i = 0;
    for (int32_t tm = TmOf(2026, 12, 7, 23, 45); tm <= TmOf(2026, 12, 10, 0, 15); tm += 900) {
      basis_.RawRow("T0012", tm, std::to_string(i++) + ".25");
    }
    // The analog files' rows (without inputs they add no columns).
    basis_.RawRow("T0012", TmOf(2026, 12, 8, 12), "0", "0", 3);
    basis_.RawRow("T0012", TmOf(2026, 12, 8, 12), "0", "0", 4);
  }
  void TearDown() override {
    AktTolv = TolvTyp();
    ResetExportsState();
  }
  int32_t Export() {
    return ErzeugeExportDatei(lastSend_, mail_,
                              [this](const std::string& z) { grid_.push_back(z); });
  }
  static std::string Ini() {
    return platform::ini::ReadIniString("ADOMaster005", "ftpExportLastSendTag", kOrvoIni,
                                        "<fehlt>");
  }

  LpexBasis basis_;
  std::string lastSend_ = "07.12.2026";
  std::string mail_;
  std::vector<std::string> grid_;
};

// Three days back: one file named after yesterday with the quarter hours after the last day
// sent up to midnight before today, ";" after every cell, no empty lines; afterwards the field
// and the INI key hold yesterday, and a second run finds nothing due.
TEST_F(CsvExportTest, WritesTheMissedDaysAndMovesTheLastDay) {
  ASSERT_EQ(Export(), 0) << LetzterFehler;
  const std::string datei = basis_.ReadFile("Export/T0012_20261209.csv");
  EXPECT_EQ(datei.rfind("Datum Uhrzeit;Z101;\r\n08.12.2026 00:15;2,25;\r\n08.12.2026 00:30;", 0),
            0u);
  EXPECT_EQ(datei.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(datei.find(";;"), std::string::npos);
  EXPECT_NE(datei.find("\r\n10.12.2026 00:00;193,25;\r\n"), std::string::npos);
  EXPECT_EQ(datei.size(), datei.rfind("10.12.2026 00:00;193,25;\r\n") + 26);
  EXPECT_EQ(lastSend_, "09.12.2026");
  EXPECT_EQ(Ini(), "09.12.2026");
  ASSERT_EQ(grid_.size(), 2u);
  EXPECT_EQ(grid_[0], "10.12.2026 06:38:46Erzeuge ftp-Export Datei von 08.12.2026 bis 10.12.2026");
  EXPECT_EQ(grid_[1], "10.12.2026 06:38:46Datei gespeichert : .\\Export\\T0012_20261209.csv");
  EXPECT_EQ(mail_, "10.12.2026 06:38:46\tDatei gespeichert : .\\Export\\T0012_20261209.csv\r");
  EXPECT_NE(basis_.LogText().find("Datei gespeichert .\\Export\\T0012_20261209.csv"),
            std::string::npos);

  grid_.clear();
  EXPECT_EQ(Export(), 0);
  EXPECT_TRUE(grid_.empty());
}

// The failures, as a table: a last day after today (the loader finds nothing), an export
// folder that does not exist (the write fails), a field that holds no date, an export folder
// that is not set (refused, not the root of the file system). None moves the last day sent;
// the first two report to the log grid and the status mail, the refusals to the log.
TEST_F(CsvExportTest, FailuresKeepTheLastDay) {
  struct Case {
    const char* lastSend;
    const char* folder;
    int32_t result;
    const char* meldung;
  };
  const Case cases[] = {
      {"12.12.2026", ".\\Export\\", 0,
       "Fehler beim erzeugen ftp-Exportgrid von 13.12.2026 bis 10.12.2026"},
      {"07.12.2026", ".\\Fehlt\\", 0, "Fehler speichern : .\\Fehlt\\T0012_20261209.csv "},
      {"", ".\\Export\\", -1, kLastSendKeinDatum},
      {"07.12.2026", "", -1, kKeinExportPfad},
      {"07.12.2026", " ", -1, kKeinExportPfad},
  };
  int boxen = 0;
  platform::ui::SetMsgBoxAnswerer([&](const std::string&, int, const std::string&) {
    ++boxen;
    return platform::ui::vbOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lastSend) + "|" + c.folder);
    lastSend_ = c.lastSend;
    FtpExportPfad = c.folder;
    mail_.clear();
    EXPECT_EQ(Export(), c.result);
    EXPECT_EQ(lastSend_, c.lastSend);
    EXPECT_EQ(Ini(), "<fehlt>");
    if (c.result == 0) {
      EXPECT_EQ(mail_.rfind(std::string("10.12.2026 06:38:46\t") + c.meldung, 0), 0u) << mail_;
    } else {
      EXPECT_EQ(LetzterFehler, c.meldung);
      EXPECT_NE(basis_.LogText().find(std::string("Fehler in ErzeugeExportDatei : ") + c.meldung),
                std::string::npos);
    }
  }
  // A collector name that would leave the export folder is refused; nothing is written.
  lastSend_ = "07.12.2026";
  FtpExportPfad = ".\\Export\\Tief";
  basis_.WriteFile("Export/Tief/.keep", "");
  AktTolv.iername = "../T0012";
  EXPECT_EQ(Export(), 0);
  EXPECT_EQ(lastSend_, "07.12.2026");
  EXPECT_EQ(Ini(), "<fehlt>");
  EXPECT_EQ(basis_.ReadFile("Export/T0012_20261209.csv"), "");
  platform::ui::SetMsgBoxAnswerer(nullptr);
  EXPECT_EQ(boxen, 0);
}

// A write that fails in the middle of the file (here at the process's file-size limit) fails
// and leaves the complete old file, and no temporary file, behind.
TEST_F(CsvExportTest, WriteFailingMidwayKeepsTheOldFile) {
  basis_.WriteFile("Export/T0012_20261209.csv", "alt;\r\n");
  {
    testing::FileSizeLimit grenze(300);
    EXPECT_EQ(Export(), 0);
  }
  EXPECT_EQ(basis_.ReadFile("Export/T0012_20261209.csv"), "alt;\r\n");
  EXPECT_EQ(lastSend_, "07.12.2026");
  EXPECT_EQ(Ini(), "<fehlt>");
  std::vector<std::string> dateien;
  for (const auto& e : std::filesystem::directory_iterator(basis_ / "Export"))
    dateien.push_back(e.path().filename().string());
  std::sort(dateien.begin(), dateien.end());
  EXPECT_EQ(dateien, (std::vector<std::string>{".keep", "T0012_20261209.csv"}));
  EXPECT_EQ(mail_.rfind("10.12.2026 06:38:46\tFehler speichern : ", 0), 0u) << mail_;
}

// Collector T0124 with 124 inputs in its counter file (so a fill of the grid takes at most 2000
// quarter hours) and one analog input in each of its files 3 and 4; meters on counter input 1
// and on both analog inputs. Every file holds a row every quarter hour from 10.11.2026 00:00
// to 10.12.2026 06:00, each value the row's number. The last day sent lies 30 days back.
class CsvExportBacklogTest : public CsvExportTest {
 protected:
  void SetUp() override {
    CsvExportTest::SetUp();
    std::string ddl =
        "CREATE TABLE T0124 (NR COUNTER, DateiNr LONG, DT DATETIME, Tm LONG, SatzNr LONG";
    for (int i = 1; i <= 124; ++i)
      ddl += ", E" +
             std::string(i < 10    ? "00"
                         : i < 100 ? "0"
                                   : "") +
             std::to_string(i) + " DOUBLE";
    basis_.Raw({ddl + ")"});
    Daten();
    Sammler();
  }

  // The rows of the three files, every quarter hour from 10.11. 00:00 to 10.12. 06:00.
  void Daten() const {
    const int32_t erste = TmOf(2026, 11, 10);
    const int32_t viertelstunden = (TmOf(2026, 12, 10, 6) - erste) / 900;
    basis_.Raw({"DELETE FROM T0124"});
    basis_.Raw({"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(viertelstunden) +
                "), d(nr) AS (SELECT 0 UNION ALL SELECT 3 UNION ALL SELECT 4) "
                "INSERT INTO T0124 (DateiNr, Tm, SatzNr, E001) SELECT d.nr, " +
                std::to_string(erste) + " + 900 * n.i, n.i, n.i FROM n, d"});
  }

  // The collector T0124 in AktTolv, read up to 10.12. 06:00, last sent 10.11.
  void Sammler() {
    AktTolv = TolvTyp();
    AktTolv.iername = "T0124";
    AktTolv.Eing[1].lznr = 101;
    AktTolv.Eing[1].ZNr = "Z101";
    AktTolv.Eing[125].lznr = 301;
    AktTolv.Eing[125].ZNr = "A301";
    AktTolv.Eing[126].lznr = 302;
    AktTolv.Eing[126].ZNr = "A302";
    AktTolv.HS_Datei[0].HS_AnzEing = 124;
    AktTolv.HS_Datei[3].HS_AnzEing = 1;
    AktTolv.HS_Datei[3].HS_EingOffset = 124;
    AktTolv.HS_Datei[4].HS_AnzEing = 1;
    AktTolv.HS_Datei[4].HS_EingOffset = 125;
    for (size_t datei : {0, 3, 4}) AktTolv.HS_Datei[datei].HS_PosLastReadTm = TmOf(2026, 12, 10, 6);
    lastSend_ = "10.11.2026";
  }

  // The data lines of a file: their times as Tm, and the lines themselves.
  static void Zeilen(const std::string& datei, std::vector<int32_t>& tms,
                     std::vector<std::string>& zeilen) {
    size_t start = datei.find("\r\n") + 2;
    for (size_t ende = datei.find("\r\n", start); ende != std::string::npos;
         start = ende + 2, ende = datei.find("\r\n", start)) {
      const std::string zeile = datei.substr(start, ende - start);
      zeilen.push_back(zeile);
      tms.push_back(DateToTm(platform::vb::Variant(platform::vb::CDate(
                                 platform::vb::Variant(zeile.substr(0, zeile.find(';'))))),
                             false));
    }
  }
};

// 29 days of quarter hours (2784) are more than one fill holds: the file named after
// yesterday holds every quarter hour from 11.11. 00:15 to 10.12. 00:00 exactly once, in order,
// with its counter and analog values, the 00:00 lines that end a piece and the period
// included; the last day sent becomes yesterday.
TEST_F(CsvExportBacklogTest, EveryQuarterHourOfABacklogLongerThanTheGridIsWrittenOnce) {
  ASSERT_EQ(Export(), 0) << LetzterFehler;
  const std::string datei = basis_.ReadFile("Export/T0124_20261209.csv");
  EXPECT_EQ(datei.rfind("Datum Uhrzeit;Z101;A301;A302;\r\n", 0), 0u) << datei.substr(0, 80);
  std::vector<int32_t> tms;
  std::vector<std::string> zeilen;
  Zeilen(datei, tms, zeilen);
  ASSERT_EQ(tms.size(), 2784u);
  EXPECT_EQ(tms.front(), TmOf(2026, 11, 11, 0, 15));
  EXPECT_EQ(tms.back(), TmOf(2026, 12, 10));
  for (size_t i = 1; i < tms.size(); ++i) ASSERT_EQ(tms[i] - tms[i - 1], 900) << zeilen[i];
  // Values are the quarter hour's number from 10.11. 00:00.
  EXPECT_EQ(zeilen[2783 - 4 * 96 - 48], "05.12.2026 12:00;2448,00;2448,00;2448,00;");
  EXPECT_EQ(zeilen[20 * 96 - 1], "01.12.2026 00:00;2016,00;2016,00;2016,00;");  // a piece's end
  EXPECT_EQ(zeilen.back(), "10.12.2026 00:00;2880,00;2880,00;2880,00;");
  for (const std::string& zeile : zeilen) ASSERT_EQ(zeile.find(";;"), std::string::npos) << zeile;
  EXPECT_EQ(lastSend_, "09.12.2026");
  EXPECT_EQ(Ini(), "09.12.2026");
  EXPECT_EQ(mail_, "10.12.2026 06:38:46\tDatei gespeichert : .\\Export\\T0124_20261209.csv\r");
}

// A piece that cannot be built (the counter file read only up to 05.12.) ends the export
// after the days before it: the file holds the first piece's 20 whole days and is named after
// the last of them, the last day sent moves to that day, and the failure is reported. The
// records of 01.12. 00:00 came 100 seconds late: that quarter hour ends the first file with
// all its values, and the next export does not send it again.
TEST_F(CsvExportBacklogTest, ThePiecesBeforeAFailedOneAreWrittenAndCountAsSent) {
  basis_.Raw({"UPDATE T0124 SET Tm = Tm + 100 WHERE Tm = " + std::to_string(TmOf(2026, 12, 1))});
  AktTolv.HS_Datei[0].HS_PosLastReadTm = TmOf(2026, 12, 5);
  ASSERT_EQ(Export(), 0) << LetzterFehler;
  EXPECT_EQ(basis_.ReadFile("Export/T0124_20261209.csv"), "");
  std::vector<int32_t> tms;
  std::vector<std::string> zeilen;
  Zeilen(basis_.ReadFile("Export/T0124_20261130.csv"), tms, zeilen);
  ASSERT_EQ(tms.size(), 20u * 96u);
  EXPECT_EQ(tms.front(), TmOf(2026, 11, 11, 0, 15));
  EXPECT_EQ(tms.back(), TmOf(2026, 12, 1));
  EXPECT_EQ(zeilen.back(), "01.12.2026 00:00;2016,00;2016,00;2016,00;");
  EXPECT_EQ(lastSend_, "30.11.2026");
  EXPECT_EQ(Ini(), "30.11.2026");
  EXPECT_EQ(mail_,
            "10.12.2026 06:38:46\tFehler beim erzeugen ftp-Exportgrid von 01.12.2026 bis "
            "10.12.2026\r10.12.2026 06:38:46\tDatei gespeichert : .\\Export\\T0124_20261130.csv\r");

  // The next export takes up the rest.
  AktTolv.HS_Datei[0].HS_PosLastReadTm = TmOf(2026, 12, 10, 6);
  mail_.clear();
  ASSERT_EQ(Export(), 0) << LetzterFehler;
  tms.clear();
  zeilen.clear();
  Zeilen(basis_.ReadFile("Export/T0124_20261209.csv"), tms, zeilen);
  ASSERT_EQ(tms.size(), 9u * 96u);
  EXPECT_EQ(tms.front(), TmOf(2026, 12, 1, 0, 15));
  EXPECT_EQ(lastSend_, "09.12.2026");
}

// Gaps of a whole piece, as a table. A piece without data, its files read past its end, is
// passed: one run writes the days after it, exactly once each, and moves the last day sent to
// the last day of the last piece written; days of an empty last piece stay due, and a period
// without any data writes no file and is reported. Data not yet read past the piece, or a
// query that fails, still end the export there.
TEST_F(CsvExportBacklogTest, APieceWithoutDataIsPassed) {
  const int32_t stueck1 = TmOf(2026, 11, 11);  // the first piece: 11.11. to 01.12. 00:00
  const int32_t stueck2 = TmOf(2026, 12, 1);   // the second: 01.12. to 10.12. 00:00
  const int32_t ende = TmOf(2026, 12, 10);
  struct Case {
    const char* was;
    int32_t lueckeVon, lueckeBis;  // quarter hours after lueckeVon up to lueckeBis are gone
    const char* dateien;           // of these memory files
    int32_t zaehlerBis;            // the counter file's last record read
    const char* iername;
    const char* datei;  // the file written, "" for none
    int32_t erste, letzte;
    const char* lastSend;
    const char* fehler;  // the reported failure, "" for none
  };
  const Case cases[] = {
      {"no data in the first piece", stueck1, stueck2, "0, 3, 4", TmOf(2026, 12, 10, 6), "T0124",
       "Export/T0124_20261209.csv", TmOf(2026, 12, 1, 0, 15), ende, "09.12.2026", ""},
      {"no analog data in the first piece", stueck1, stueck2, "3", TmOf(2026, 12, 10, 6), "T0124",
       "Export/T0124_20261209.csv", TmOf(2026, 11, 11, 0, 15), ende, "09.12.2026", ""},
      {"no data in the last piece", stueck2, ende, "0, 3, 4", TmOf(2026, 12, 10, 6), "T0124",
       "Export/T0124_20261130.csv", TmOf(2026, 11, 11, 0, 15), stueck2, "30.11.2026", ""},
      {"no data in the whole period", stueck1, ende, "0, 3, 4", TmOf(2026, 12, 10, 6), "T0124", "",
       0, 0, "10.11.2026", "Fehler beim erzeugen ftp-Exportgrid von 11.11.2026 bis 10.12.2026"},
      {"counter file read only into the gap", stueck1, stueck2, "0, 3, 4", TmOf(2026, 11, 20),
       "T0124", "", 0, 0, "10.11.2026",
       "Fehler beim erzeugen ftp-Exportgrid von 11.11.2026 bis 01.12.2026"},
      {"counter query fails", stueck1, stueck1, "0", TmOf(2026, 12, 10, 6), "T0999", "", 0, 0,
       "10.11.2026", "Fehler beim erzeugen ftp-Exportgrid von 11.11.2026 bis 01.12.2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.was);
    Daten();
    Sammler();
    mail_.clear();
    const std::string iniVorher = Ini();
    basis_.Raw({"DELETE FROM T0124 WHERE DateiNr IN (" + std::string(c.dateien) + ") AND Tm > " +
                std::to_string(c.lueckeVon + 449) + " AND Tm < " +
                std::to_string(c.lueckeBis + 450)});
    AktTolv.HS_Datei[0].HS_PosLastReadTm = c.zaehlerBis;
    AktTolv.iername = c.iername;
    ASSERT_EQ(Export(), 0) << LetzterFehler;
    EXPECT_EQ(lastSend_, c.lastSend);
    const std::string fehler =
        *c.fehler ? std::string("10.12.2026 06:38:46\t") + c.fehler + "\r" : std::string();
    if (*c.datei) {
      EXPECT_EQ(Ini(), c.lastSend);
      EXPECT_EQ(basis_.ReadFile("Export/T0124_20261209.csv").empty(),
                std::string(c.datei) != "Export/T0124_20261209.csv");
      EXPECT_EQ(mail_, fehler + "10.12.2026 06:38:46\tDatei gespeichert : .\\Export\\" +
                           std::string(c.datei).substr(7) + "\r");
      std::vector<int32_t> tms;
      std::vector<std::string> zeilen;
      Zeilen(basis_.ReadFile(c.datei), tms, zeilen);
      ASSERT_FALSE(tms.empty());
      EXPECT_EQ(tms.front(), c.erste);
      EXPECT_EQ(tms.back(), c.letzte);
      EXPECT_EQ(tms.size(), static_cast<size_t>((c.letzte - c.erste) / 900 + 1));
      for (size_t i = 1; i < tms.size(); ++i) ASSERT_EQ(tms[i] - tms[i - 1], 900) << zeilen[i];
      EXPECT_EQ(zeilen.back().find(";;"), std::string::npos) << zeilen.back();
      // Counter rows of a piece without analog rows go out with those cells empty.
      if (std::string(c.dateien) == "3") {
        EXPECT_EQ(zeilen.front(), "11.11.2026 00:15;97,00;;97,00;");
      }
      std::filesystem::remove(basis_ / c.datei);
    } else {
      EXPECT_EQ(Ini(), iniVorher);
      EXPECT_EQ(mail_, fehler);
      EXPECT_EQ(basis_.ReadFile("Export/T0124_20261209.csv"), "");
      EXPECT_EQ(basis_.ReadFile("Export/T0124_20261130.csv"), "");
    }
  }
}

// The file writer's cell rules: separators and line breaks inside a cell become blanks, and
// rows without a time are left out.
TEST(ExportGridSchreiben, CellRules) {
  platform::fs::TempFolder folder(/*enter=*/true);
  platform::ui::FlexGrid grid;
  grid.SetRows(4);
  grid.SetCols(2);
  grid.SetTextMatrix(0, 0, "Datum Uhrzeit");
  grid.SetTextMatrix(0, 1, "a;b");
  grid.SetTextMatrix(2, 0, "01.01.2026 00:15");
  grid.SetTextMatrix(2, 1, "x\r\ny\tz\rw\n");
  grid.SetTextMatrix(3, 1, "ohne Zeit");
  ASSERT_TRUE(ExportGridSchreiben(grid, ".\\e.csv"));
  EXPECT_EQ(folder.ReadFile("e.csv"), "Datum Uhrzeit;a b;\r\n01.01.2026 00:15;x y z w ;\r\n");
}

}  // namespace
}  // namespace orvo
