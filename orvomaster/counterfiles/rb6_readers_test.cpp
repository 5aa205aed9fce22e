#include "orvomaster/counterfiles/rb6_readers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/counting_seam.h"
#include "orvomaster/counterfiles/testing/mandant_folder.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

class Rb6ReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    testing::Mandant001(dir_);
  }
  void TearDown() override { ResetFoundationState(); }

  // Writes a 1-block file for meter 4711 tariff 1 with the given data records from record 10
  // and record 2 naming `letzte` as the last position.
  void Datei(const std::vector<RB6Satz>& daten, int64_t letzte, int32_t letzterTm) {
    std::string bytes = testing::FixtureBytes("rb6_neu_1block.orvo");
    testing::SatzSetzen(bytes, 2, {letzterTm, static_cast<double>(letzte)});
    for (size_t i = 0; i < daten.size(); ++i) testing::SatzSetzen(bytes, 10 + i, daten[i]);
    dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  }

  platform::fs::TempFolder dir_;
};

TEST_F(Rb6ReadersTest, TimeRangeComesFromRecordTenAndTheHeader) {
  Datei({{1000, 1.0}, {2000, 2.0}, {3000, 3.5}}, 12, 3000);
  int32_t von = -1, bis = -1;
  std::string pfad;
  EXPECT_EQ(RB6_TmVonBisLesen(4711, von, bis, 1, pfad), 0);
  EXPECT_EQ(von, 1000);
  EXPECT_EQ(bis, 3000);
  EXPECT_EQ(pfad, DBPath + "Z1\\004711001.orvo");
}

TEST_F(Rb6ReadersTest, TimeRangeOfAMissingOrBusyFileIsZero) {
  int32_t von = -1, bis = -1;
  std::string pfad;
  EXPECT_EQ(RB6_TmVonBisLesen(4711, von, bis, 2, pfad), -1);
  EXPECT_EQ(von, 0);
  EXPECT_EQ(bis, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DB001/Z1/004711002.orvo"));

  Datei({{1000, 1.0}}, 10, 1000);
  DateiSperre andere(dir_ / "DB001/Z1/004711001.orvo");
  von = bis = -1;
  EXPECT_EQ(RB6_TmVonBisLesen(4711, von, bis, 1, pfad), -1);
  EXPECT_EQ(von, 0);
}

TEST_F(Rb6ReadersTest, LastValueStepsBackOverUnwrittenRecords) {
  struct Fall {
    std::vector<RB6Satz> daten;
    int64_t letzte;
    RB6Satz erwartet;
  };
  for (const Fall& f : {Fall{{{1000, 1.0}, {2000, 2.5}}, 11, {2000, 2.5}},
                        Fall{{{1000, 1.0}, {2000, 2.5}, {0, 0.0}}, 12, {2000, 2.5}},
                        Fall{{{1000, 1.0}, {0, 0.0}, {0, 0.0}}, 12, {1000, 1.0}},
                        // With the last position at 10 the step back reaches header records.
                        Fall{{{0, 0.0}}, 10, {0, 0.0}}}) {
    Datei(f.daten, f.letzte, 0);
    double wert = -1;
    int32_t tm = -1;
    EXPECT_EQ(RB6_LetztenWertLesen(4711, wert, tm, 1), 0) << f.letzte;
    EXPECT_EQ(tm, f.erwartet.Tm) << f.letzte;
    EXPECT_EQ(wert, f.erwartet.Wert) << f.letzte;
  }
  double wert = 0;
  int32_t tm = 0;
  EXPECT_EQ(RB6_LetztenWertLesen(4711, wert, tm, 3), -1);
}

// Records 10 .. 40 with Tm 1000 x (n - 9) and reading n / 2: record n holds Tm (n - 9) x 1000.
class Rb6RangeTest : public Rb6ReadersTest {
 protected:
  void SetUp() override {
    Rb6ReadersTest::SetUp();
    std::vector<RB6Satz> daten;
    for (int64_t n = 10; n <= 40; ++n) daten.push_back({Tm(n), n / 2.0});
    Datei(daten, 40, Tm(40));
  }
  static int32_t Tm(int64_t n) { return static_cast<int32_t>((n - 9) * 1000); }
};

TEST_F(Rb6RangeTest, RangeReadsFromTheRecordBeforeTheFoundStart) {
  struct Fall {
    int32_t von, bis;
    int32_t vonDanach, bisDanach;
    int64_t erster, letzter;  // records in rows 0 and last
  };
  const Fall faelle[] = {
      // 0 reads the whole file from record 9 of the header, and hands back the times.
      {0, 0, Tm(10), Tm(40), 9, 40},
      // A start found at record 14 is lowered to 13: row 0 is record 12.
      {Tm(14), Tm(29), Tm(14), Tm(29), 12, 29},
      // An end 9 or fewer records before the last reads on to the last record.
      {Tm(14), Tm(31), Tm(14), Tm(31), 12, 40},
      {Tm(14), Tm(30), Tm(14), Tm(30), 12, 30},
      {Tm(14), 0, Tm(14), Tm(40), 12, 40},
  };
  for (const Fall& f : faelle) {
    int32_t von = f.von, bis = f.bis;
    WerteFeld feld;
    ASSERT_EQ(RB6_WerteLesen(4711, von, bis, feld, 900, 1), 0) << f.von << " " << f.bis;
    EXPECT_EQ(von, f.vonDanach);
    EXPECT_EQ(bis, f.bisDanach);
    ASSERT_EQ(feld.LetzteSpalte(), 3);
    ASSERT_EQ(feld.LetzteZeile(), f.letzter - f.erster) << f.von << " " << f.bis;
    for (int32_t z = 0; z <= feld.LetzteZeile(); ++z) {
      const int64_t n = f.erster + z;
      EXPECT_EQ(feld(0, z), n >= 10 ? Tm(n) : 0) << n;
      EXPECT_EQ(feld(1, z), n >= 10 ? n / 2.0 : 0) << n;
      EXPECT_EQ(feld(2, z), 0);
      EXPECT_EQ(feld(3, z), 0);
    }
  }
}

TEST_F(Rb6RangeTest, RangeInsideTheFirstRecordReadsNothing) {
  WerteFeld feld(1, 1);
  feld(0, 0) = 7;
  const WerteFeld vorher = feld;
  int32_t von = Tm(10), bis = Tm(10);
  EXPECT_EQ(RB6_WerteLesen(4711, von, bis, feld, 900, 1), -5);
  EXPECT_EQ(feld, vorher);
}

TEST_F(Rb6RangeTest, MandantDecidesWhatIsRead) {
  // Mandant 1450 keeps no counter files: success, nothing read.
  MandantNr = "1450";
  WerteFeld feld;
  int32_t von = 0, bis = 0;
  EXPECT_EQ(RB6_WerteLesen(4711, von, bis, feld, 900, 1), 0);
  EXPECT_TRUE(feld.Leer());
  EXPECT_EQ(von, 0);

  // An empty Mandant is Mandant 0, the folder Z0 that RB6_DateiName names.
  MandantNr = "";
  std::filesystem::create_directories(dir_ / "DB001/Z0");
  std::filesystem::copy_file(dir_ / "DB001/Z1/004711001.orvo", dir_ / "DB001/Z0/004711001.orvo");
  EXPECT_EQ(RB6_WerteLesen(4711, von, bis, feld, 900, 1), 0);
  EXPECT_EQ(feld.LetzteZeile(), 31);
}

TEST_F(Rb6RangeTest, MissingAndEmptyFilesFail) {
  WerteFeld feld;
  int32_t von = 0, bis = 0;
  EXPECT_EQ(RB6_WerteLesen(4711, von, bis, feld, 900, 2), -1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DB001/Z1/004711002.orvo"));

  dir_.WriteFile("DB001/Z1/004711003.orvo", "");
  EXPECT_EQ(RB6_WerteLesen(4711, von, bis, feld, 900, 3), -1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DB001/Z1/004711003.orvo"));
  EXPECT_TRUE(feld.Leer());
}

TEST_F(Rb6ReadersTest, RangeReadTouchesOnlyItsRecords) {
  // 3000 records; a range of 20 records in the middle.
  std::string bytes = testing::FixtureBytes("rb6_neu_1block.orvo");
  for (int64_t n = 10; n < 3010; ++n)
    testing::SatzSetzen(bytes, n, {static_cast<int32_t>(n * 60), 1.0 * n});
  testing::SatzSetzen(bytes, 2, {3009 * 60, 3009.0});
  dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  testing::CountingSeam zaehler;
  int32_t von = 1500 * 60, bis = 1519 * 60;
  WerteFeld feld;
  ASSERT_EQ(RB6_WerteLesen(4711, von, bis, feld, 900, 1), 0);
  EXPECT_EQ(feld(0, 2), 1500 * 60);
  EXPECT_EQ(feld(0, feld.LetzteZeile()), 1519 * 60);
  // Two bisections of about 12 probes each, the header and the 22 rows.
  EXPECT_LT(zaehler.reads(), 80);
}

TEST_F(Rb6RangeTest, RecordAtATimeGivesItsPositionAndThePreviousValue) {
  std::string pfad = DBPath + "Z1\\004711001.orvo";
  int32_t tm = -1, pos = 0;
  double wert = -1, vorher = -1;
  EXPECT_EQ(RB6_WertZuTmLesen(pfad, Tm(20), tm, wert, pos, vorher), 0);
  EXPECT_EQ(pos, 20);
  EXPECT_EQ(tm, Tm(20));
  EXPECT_EQ(wert, 10.0);
  EXPECT_EQ(vorher, 9.5);
  // The newest record is found at its own time, not its predecessor.
  EXPECT_EQ(RB6_WertZuTmLesen(pfad, Tm(40), tm, wert, pos, vorher), 0);
  EXPECT_EQ(pos, 40);
  EXPECT_EQ(tm, Tm(40));
  EXPECT_EQ(wert, 20.0);
  EXPECT_EQ(vorher, 19.5);

  EXPECT_EQ(RB6_WertZuTmLesen(DBPath + "Z1\\004711009.orvo", Tm(20), tm, wert, pos, vorher), -1);
  EXPECT_EQ(pos, -1);
}

}  // namespace
}  // namespace orvo
