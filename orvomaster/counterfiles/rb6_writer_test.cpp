/*
 * Runs RB6_WerteSchreiben for meter 4711, tariff 1, in a temporary DB001 folder and checks what it
 * leaves behind: fixture bytes, data records, header records 2, 5 and 6, the .SAV backup, grid
 * cells changed by the checks, and MB_LastRead. The fixture's Schreiben fills the grid and leaves
 * pfad empty, so the name is derived. It passes value column 1, factor 1 and lastReadSetzen. Daten
 * reads the file's records back through Reihe. Cases that need a new file first remove DB001/Z1,
 * the folder that holds the meter's file.
 */
#include "orvomaster/counterfiles/rb6_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_grid.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/counterfiles/testing/stopping_seam.h"
#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::DateiBytes;
using testing::Reihe;
using testing::SatzAus;
using Zeilen = std::vector<std::pair<std::string, std::string>>;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

class Rb6WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    MandantNr = "001";
    DBPath = dir_.path() + "/DB001\\";
    fs::create_directories(dir_ / "DB001");
  }
  void TearDown() override {
    // The basis connection is closed and replaced, so the next test's tariff lookup starts without
    // it.
    adobasis.Close();
    adobasis = platform::db::Connection();
    ResetFoundationState();
  }

  // One run over the meter 4711, tariff 1, into a file of `bloecke` blocks when new.
  int32_t Schreiben(const Zeilen& zeilen, bool zaehlerstaende, bool ohnePruefung = false,
                    int32_t bloecke = 1) {
    testing::RasterFuellen(raster_, zeilen);
    std::string pfad;
    // Passed by reference; 1 stores grid values unchanged.
    double faktor = 1;
    return RB6_WerteSchreiben(DBPath, 4711, raster_, 1, nullptr, zaehlerstaende, pfad, bloecke, 1,
                              faktor, true, ohnePruefung);
  }
  std::string Nativ() const { return platform::fs::ResolvePath(RB6_DateiName(DBPath, 4711, 1)); }
  std::string Bytes() const { return DateiBytes(Nativ()); }
  std::vector<RB6Satz> Daten() const { return Reihe(Bytes()); }

  platform::fs::TempFolder dir_;
  platform::ui::FlexGridModel raster_;
};

TEST_F(Rb6WriterTest, IncrementsIntoANewFileMatchTheFixture) {
  ASSERT_EQ(
      Schreiben(
          {{"01.01.2024 00:15", "5"}, {"01.01.2024 00:30", "7,25"}, {"01.01.2024 00:45", "1"}},
          false),
      0);
  // The fixture holds the opening record 0 at T0 and the running totals 5, 12.25 and 13.25.
  EXPECT_EQ(Bytes(), testing::FixtureBytes("rb6_zuwachs.orvo"));
}

TEST_F(Rb6WriterTest, RowCountsAndMissingDates) {
  // A single reading row returns -1 before the file is created.
  EXPECT_EQ(Schreiben({{"01.01.2024 00:15", "5"}}, true), -1);
  EXPECT_FALSE(fs::exists(Nativ()));
  // No row yields a Tm, so the scan from both ends finds none.
  EXPECT_EQ(Schreiben({{"kein Datum", "5"}, {"", "6"}}, true), -11);
  EXPECT_EQ(LetzterFehler, "Kein Anfangsdatum gefunden");
  // One increment row is enough; the new file's opening record 0 sits a quarter hour before it.
  EXPECT_EQ(Schreiben({{"01.01.2024 00:15", "5"}}, false), 0);
  EXPECT_EQ(Daten(), (std::vector<RB6Satz>{{T0, 0.0}, {T0 + 900, 5.0}}));
}

TEST_F(Rb6WriterTest, ChecksReplaceOutliersByTheNeighboursMean) {
  struct Fall {
    std::vector<std::string> werte;
    std::vector<double> geschrieben;
    std::string zelle;  // the changed cell of row 1
  };
  // A row 1 that is too large (150, 151) or too small (80) is replaced by the mean of rows 0 and
  // 2, in the grid text with a decimal comma and in the file.
  for (const Fall& f : {Fall{{"100", "150", "120"}, {100, 110, 120}, "110"},
                        Fall{{"100", "151", "121"}, {100, 110.5, 121}, "110,5"},
                        Fall{{"100", "80", "120"}, {100, 110, 120}, "110"},
                        Fall{{"100", "80", "121"}, {100, 110.5, 121}, "110,5"}}) {
    fs::remove_all(dir_ / "DB001/Z1");
    ASSERT_EQ(Schreiben({{"01.01.2024 00:15", f.werte[0]},
                         {"01.01.2024 00:30", f.werte[1]},
                         {"01.01.2024 00:45", f.werte[2]}},
                        true),
              0);
    EXPECT_EQ(raster_.TextMatrix(1, 1), f.zelle);
    const auto daten = Daten();
    ASSERT_EQ(daten.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(daten[i].Wert, f.geschrieben[i]) << f.werte[1];
  }
}

TEST_F(Rb6WriterTest, MarkerBecomesZeroAndChecksCanBeSwitchedOff) {
  // The checks turn the marker value in row 0 into 0 in the grid.
  ASSERT_EQ(Schreiben({{"01.01.2024 00:15", "2147483647"}, {"01.01.2024 00:30", "5"}}, true), 0);
  EXPECT_EQ(raster_.TextMatrix(0, 1), "0");
  fs::remove_all(dir_ / "DB001/Z1");
  ASSERT_EQ(
      Schreiben(
          {{"01.01.2024 00:15", "100"}, {"01.01.2024 00:30", "150"}, {"01.01.2024 00:45", "120"}},
          true, true),
      0);
  EXPECT_EQ(Daten()[1].Wert, 150);
}

TEST_F(Rb6WriterTest, GapsAreFilledPerQuarterHour) {
  struct Fall {
    const char* name;
    Zeilen zeilen;
    std::vector<RB6Satz> daten;
  };
  // 1800 s rounds to 2 quarter hours, giving one midpoint of 150. 3600 s rounds to 4, and a slope
  // of 400/3600 gives 200, 300, 400. 910 s has remainder 10 and rounds to 1, so nothing is filled.
  // The rollover's slope is (1E9 − 999999900 + 100) / 2700.
  const Fall faelle[] = {
      {"1800 s",
       {{"01.01.2024 00:15", "100"}, {"01.01.2024 00:45", "200"}},
       {{T0 + 900, 100}, {T0 + 1800, 150}, {T0 + 2700, 200}}},
      {"3600 s",
       {{"01.01.2024 00:15", "100"}, {"01.01.2024 01:15", "500"}},
       {{T0 + 900, 100}, {T0 + 1800, 200}, {T0 + 2700, 300}, {T0 + 3600, 400}, {T0 + 4500, 500}}},
      {"910 s",
       {{"01.01.2024 00:15:00", "100"}, {"01.01.2024 00:30:10", "200"}},
       {{T0 + 900, 100}, {T0 + 1810, 200}}},
      {"rollover",
       {{"01.01.2024 00:15", "999999900"}, {"01.01.2024 01:00", "100"}},
       {{T0 + 900, 999999900},
        {T0 + 1800, 999999900 + 200.0 / 2700 * 900},
        {T0 + 2700, 999999900 + 200.0 / 2700 * 1800},
        {T0 + 3600, 100}}},
  };
  for (const Fall& f : faelle) {
    fs::remove_all(dir_ / "DB001/Z1");
    // Checks are off, so the plausibility rules leave the readings as given.
    ASSERT_EQ(Schreiben(f.zeilen, true, true), 0) << f.name;
    const auto daten = Daten();
    ASSERT_EQ(daten.size(), f.daten.size()) << f.name;
    for (size_t i = 0; i < daten.size(); ++i) {
      EXPECT_EQ(daten[i].Tm, f.daten[i].Tm) << f.name << " " << i;
      EXPECT_DOUBLE_EQ(daten[i].Wert, f.daten[i].Wert) << f.name << " " << i;
    }
  }
}

TEST_F(Rb6WriterTest, SpringClockChangeWritesTheRowTwiceInsteadOfFilling) {
  // 31.03.2024 is the last Sunday of March; the row at 01:45 lies 900 s before 02:00.
  const int32_t t = TmOf(2024, 3, 31, 1, 45);
  // 01:45 is 900 s from 02:00, under 1350, so the row is written again at its own Tm with the same
  // value, and the 4500 s up to 03:00 are not filled.
  ASSERT_EQ(Schreiben({{"31.03.2024 01:45", "100"}, {"31.03.2024 03:00", "200"}}, true, true), 0);
  EXPECT_EQ(Daten(), (std::vector<RB6Satz>{{t, 100}, {t, 100}, {t + 4500, 200}}));
}

TEST_F(Rb6WriterTest, RowsBeforeTheEndRewindItBesideABackupAndLaterDataComesBack) {
  // Five readings fill positions 10 to 14.
  ASSERT_EQ(Schreiben({{"01.01.2024 00:15", "10"},
                       {"01.01.2024 00:30", "20"},
                       {"01.01.2024 00:45", "30"},
                       {"01.01.2024 01:00", "40"},
                       {"01.01.2024 01:15", "50"}},
                      true, true),
            0);
  const std::string vorher = Bytes();
  // T0+2700 lies before the end T0+4500, so the run copies the file to .SAV, rewinds to record 11
  // and writes 33 and 44; the 50 at T0+4500 comes back from the backup.
  ASSERT_EQ(Schreiben({{"01.01.2024 00:45", "33"}, {"01.01.2024 01:00", "44"}}, true, true), 0);
  // Dropping the five characters of ".orvo" and adding ".SAV" names the backup.
  EXPECT_EQ(DateiBytes(Nativ().substr(0, Nativ().size() - 5) + ".SAV"), vorher);
  // The rewind ends at record 11, the last one before the rows; the rest comes from the rows
  // and the backup.
  EXPECT_EQ(
      Daten(),
      (std::vector<RB6Satz>{
          {T0 + 900, 10}, {T0 + 1800, 20}, {T0 + 2700, 33}, {T0 + 3600, 44}, {T0 + 4500, 50}}));
  const std::string nachher = Bytes();
  // Record 2 names the restored end at position 14; record 6 holds 44, the last row's value,
  // because it is taken before the restore.
  EXPECT_EQ(SatzAus(nachher, 2), (RB6Satz{T0 + 4500, 14}));
  EXPECT_EQ(SatzAus(nachher, 6), (RB6Satz{14, 44}));
}

TEST_F(Rb6WriterTest, ARewindKeepsEveryRecordBeforeTheRowsAndRestoresEveryOneAfterThem) {
  // Rows and records as (seconds after T0, value); the grid shows them as date texts.
  const auto zeilen = [](const std::vector<RB6Satz>& saetze) {
    Zeilen z;
    for (const RB6Satz& s : saetze) {
      char zeit[32];
      std::snprintf(zeit, sizeof zeit, "01.01.2024 %02d:%02d:%02d", s.Tm / 3600, s.Tm / 60 % 60,
                    s.Tm % 60);
      z.push_back({zeit, std::to_string(static_cast<int>(s.Wert))});
    }
    return z;
  };
  std::vector<RB6Satz> gespeichert;  // 10 .. 80 a quarter hour apart from 00:15
  for (int k = 1; k <= 8; ++k) gespeichert.push_back({k * 900, k * 10.0});
  struct Fall {
    const char* name;
    std::vector<RB6Satz> zeilen;
  };
  // In the first case, the stored record at 3600 is the first at or after the rows, so 900 .. 2700
  // stay. Records from 4500 on come back, and 700 s between the rows is no gap. In the last case,
  // 1200 lies between 900 and 1800, so only 900 stays.
  const Fall faelle[] = {
      {"the rows end nearer the next record", {{3600, 41}, {4300, 44}}},
      {"the rows end just before a record", {{6300, 71}, {7199, 79}}},
      {"the rows start on the first record", {{900, 11}, {1800, 22}}},
      {"the rows lie between the first records", {{1200, 12}, {1500, 13}}},
  };
  for (const Fall& f : faelle) {
    // The stored records before the first row, the rows, the stored records after the last.
    std::vector<RB6Satz> erwartet;
    for (const RB6Satz& s : gespeichert) {
      if (s.Tm < f.zeilen.front().Tm) erwartet.push_back({T0 + s.Tm, s.Wert});
    }
    for (const RB6Satz& s : f.zeilen) erwartet.push_back({T0 + s.Tm, s.Wert});
    for (const RB6Satz& s : gespeichert) {
      if (s.Tm > f.zeilen.back().Tm) erwartet.push_back({T0 + s.Tm, s.Wert});
    }
    fs::remove_all(dir_ / "DB001/Z1");
    // The first run writes the eight stored records into a new file.
    ASSERT_EQ(Schreiben(zeilen(gespeichert), true, true, 1), 0) << f.name;
    ASSERT_EQ(Daten().size(), 8u) << f.name;
    ASSERT_EQ(Schreiben(zeilen(f.zeilen), true, true), 0) << f.name;
    EXPECT_EQ(Daten(), erwartet) << f.name;
    // Every case ends before 7200, so the end record comes back from the backup and record 2 names
    // its Tm again.
    EXPECT_EQ(SatzAus(Bytes(), 2).Tm, T0 + 7200) << f.name;
  }
}

TEST_F(Rb6WriterTest, ASummerRewindWithinTheHourTakesItsOwnBackupNotAStaleOne) {
  const int32_t t = TmOf(2024, 7, 1, 12, 0);
  ASSERT_EQ(Schreiben({{"01.07.2024 11:30", "10"},
                       {"01.07.2024 11:45", "20"},
                       {"01.07.2024 12:00", "30"},
                       {"01.07.2024 12:15", "40"}},
                      true, true),
            0);
  const std::string vorher = Bytes();
  const std::string sav = Nativ().substr(0, Nativ().size() - 5) + ".SAV";
  std::string alt = vorher;
  // The stale backup holds 999 at t + 900, position 13; the run must replace it with its own copy
  // of the current file.
  testing::SatzSetzen(alt, 13, {t + 900, 999});
  dir_.WriteFile("DB001/Z1/004711001.SAV", alt);
  // The first row lies before the end t + 900, so the run rewinds and takes a fresh backup; the
  // restored t + 900 record must read 40, not 999.
  ASSERT_EQ(Schreiben({{"01.07.2024 11:45", "22"}, {"01.07.2024 12:00", "33"}}, true, true), 0);
  EXPECT_EQ(DateiBytes(sav), vorher);
  EXPECT_EQ(Daten(), (std::vector<RB6Satz>{{t - 1800, 10}, {t - 900, 22}, {t, 33}, {t + 900, 40}}));
}

TEST_F(Rb6WriterTest, ARunWithoutRewindKeepsNoBackupAndSkipsOldRows) {
  ASSERT_EQ(Schreiben({{"01.01.2024 00:15", "10"}, {"01.01.2024 00:30", "20"}}, true, true), 0);
  // The first row equals the end, not before it, so there is no rewind and no backup, and the 99
  // is skipped as not newer.
  ASSERT_EQ(Schreiben({{"01.01.2024 00:30", "99"}, {"01.01.2024 00:45", "30"}}, true, true), 0);
  EXPECT_FALSE(fs::exists(Nativ().substr(0, Nativ().size() - 5) + ".SAV"));
  EXPECT_EQ(Daten(), (std::vector<RB6Satz>{{T0 + 900, 10}, {T0 + 1800, 20}, {T0 + 2700, 30}}));
}

TEST_F(Rb6WriterTest, AHeaderNamingAPositionInsideTheHeaderIsRefused) {
  ASSERT_EQ(Schreiben({{"01.01.2024 00:15", "10"}, {"01.01.2024 00:30", "20"}}, true, true), 0);
  std::string bytes = Bytes();
  // Record 2 now names position 5, below 9, inside the header.
  testing::SatzSetzen(bytes, 2, {T0 + 1800, 5.0});
  dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  // The run stops with -44 before any backup or open, so the bytes stay the same.
  EXPECT_EQ(Schreiben({{"01.01.2024 00:45", "30"}, {"01.01.2024 01:00", "40"}}, true, true), -44);
  EXPECT_EQ(Bytes(), bytes);
}

TEST_F(Rb6WriterTest, GrowsTheCapacityWhenTheRowsDoNotFit) {
  Zeilen zeilen;
  // Rows a quarter hour apart from 00:15 to 23:45, so no gap fills.
  for (int i = 1; i <= 95; ++i) {
    char zeit[32];
    std::snprintf(zeit, sizeof zeit, "01.01.2024 %02d:%02d", i * 15 / 60, i * 15 % 60);
    zeilen.push_back({zeit, std::to_string(i)});
  }
  ASSERT_EQ(Schreiben(zeilen, true, true), 0);
  const std::string bytes = Bytes();
  // 95 rows + last position 9 exceed 100 by 4: 1004 more positions.
  EXPECT_EQ(SatzAus(bytes, 5).Tm, 1104);
  EXPECT_EQ(Daten().size(), 95u);
}

TEST_F(Rb6WriterTest, StoppedAfterAnyCallTheFileReadsAsBeforeOrAfterOrHasItsBackup) {
  const Zeilen erste = {{"01.01.2024 00:15", "10"},
                        {"01.01.2024 00:30", "20"},
                        {"01.01.2024 00:45", "30"},
                        {"01.01.2024 01:00", "40"}};
  // The second run rewinds and fills the 2700 s gap up to 01:30, so the stops can fall in the
  // backup, the writes, the fills and the header write.
  const Zeilen zweite = {{"01.01.2024 00:45", "33"}, {"01.01.2024 01:30", "60"}};
  ASSERT_EQ(Schreiben(erste, true, true), 0);
  const std::string vorher = Bytes();
  ASSERT_EQ(Schreiben(zweite, true, true), 0);
  const auto danach = Daten();
  const std::string sav = Nativ().substr(0, Nativ().size() - 5) + ".SAV";
  // Each round restores the old bytes, removes any backup and runs under a StoppingSeam with the
  // allowance erlaubt; rounds go on with a larger allowance until a run is not stopped.
  for (int erlaubt = 0;; ++erlaubt) {
    dir_.WriteFile("DB001/Z1/004711001.orvo", vorher);
    fs::remove(sav);
    bool gestoppt = false;
    {
      testing::StoppingSeam stopp(erlaubt);
      Schreiben(zweite, true, true);
      gestoppt = stopp.gestoppt();
    }
    const auto daten = Daten();
    const bool wieVorher = daten == Reihe(vorher);
    EXPECT_TRUE(wieVorher || daten == danach || DateiBytes(sav) == vorher)
        << "stopped after " << erlaubt;
    if (!gestoppt) break;
  }
}

TEST_F(Rb6WriterTest, TariffSettingAndLastReadTimeComeFromTheBasis) {
  const std::string basis = dir_ / "DB001/basis.mdb";
  // Tariff 1 has Anl 1, and meter 4711 starts with a last read of 0.
  testing::MakeJetFile(
      basis, {"CREATE TABLE Ta (Ta_Nr INTEGER, Anl INTEGER)", "INSERT INTO Ta VALUES (1, 1)",
              "CREATE TABLE zaehler (lznr INTEGER, MB_LastRead INTEGER)",
              "INSERT INTO zaehler VALUES (4711, 0)"});
  int16_t typ = 1;
  std::string dbname, treiber;
  ASSERT_EQ(ADO_ConnectDB(adobasis, typ, "", "", basis, "", dbname, treiber, false), -1);
  // A work grid of the readings ends in an empty row: the last read is the last dated row.
  ASSERT_EQ(Schreiben({{"01.01.2024 00:15", "100"},
                       {"01.01.2024 00:30", "150"},
                       {"01.01.2024 00:45", "120"},
                       {"", ""}},
                      true),
            0);
  EXPECT_EQ(Daten()[1].Wert, 150) << "Anl 1 switches the checks off";
  adobasis.Close();
  // T0 + 2700 is the 00:45 row, the last one with a date.
  EXPECT_EQ(testing::QueryJetFile(basis, "SELECT MB_LastRead FROM zaehler"),
            std::vector<std::string>{std::to_string(T0 + 2700)});
}

}  // namespace
}  // namespace orvo
