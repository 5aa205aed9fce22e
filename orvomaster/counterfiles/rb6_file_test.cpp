/*
 * Tests of the RB6 file operations, each in its own temporary database folder DB001 with Mandant
 * 001. They check built names, created bytes against a stored fixture and a hash, and the codes
 * for missing, empty, invalid and locked files. They also check that single record writes change
 * only their record. Files are inspected through their native path, because the operations take
 * stored paths that may contain "\".
 */
#include "orvomaster/counterfiles/rb6_file.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <filesystem>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/counterfiles/testing/stopping_seam.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::DateiBytes;
using testing::SatzAus;
using testing::SatzSetzen;

class Rb6FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    MandantNr = "001";
    // DBPath ends in "\" as RB6_DateiName requires; the Z1 folder below it is left for creation to
    // make.
    DBPath = dir_.path() + "/DB001\\";
    fs::create_directories(dir_ / "DB001");
  }
  void TearDown() override { ResetFoundationState(); }

  // A new 1-block file at DBPath for meter 4711, tariff 1.
  std::string NeueDatei() {
    const std::string pfad = RB6_DateiName(DBPath, 4711, 1);
    EXPECT_EQ(RB6_CreateDateiMitPfad(pfad, 1), 0);
    return pfad;
  }
  // std::filesystem needs the path of this machine, not the stored path the operations take.
  std::string Nativ(const std::string& pfad) { return platform::fs::ResolvePath(pfad); }

  platform::fs::TempFolder dir_;
};

TEST_F(Rb6FileTest, NameJoinsFolderMandantMeterAndTariff) {
  struct Fall {
    std::string mandant;
    int32_t zaehler;
    int32_t tarif;
    std::string name;
  };
  // Mandant "001" gives Z1 because it is read as a number. The meter pads to at least six digits,
  // so 1234567 keeps all seven, and tariff 12 becomes 012.
  for (const Fall& f : {Fall{"001", 4711, 1, ".\\DB001\\Z1\\004711001.orvo"},
                        Fall{"", 4711, 1, ".\\DB001\\Z0\\004711001.orvo"},
                        Fall{"2600", 1234567, 12, ".\\DB001\\Z2600\\1234567012.orvo"}}) {
    MandantNr = f.mandant;
    EXPECT_EQ(RB6_DateiName(".\\DB001\\", f.zaehler, f.tarif), f.name) << f.mandant;
  }
}

TEST_F(Rb6FileTest, NewOneBlockFileMatchesTheFixtureAndItsFolderIsMade) {
  const std::string pfad = NeueDatei();
  EXPECT_TRUE(fs::is_directory(dir_ / "DB001/Z1"));
  EXPECT_EQ(DateiBytes(Nativ(pfad)), testing::FixtureBytes("rb6_neu_1block.orvo"));
}

TEST_F(Rb6FileTest, NewFileForTheWritersHasItsParametersAndKnownHash) {
  // 6000 blocks of 1212 bytes give 7,272,000 bytes and a capacity of 100 x 6000 = 600,000 in
  // record 5's Tm; parameter 1 lands in record 3's value.
  ASSERT_EQ(RB6_CreateDatei(DBPath, 4711, 1, 6000, 1, 1, 0, 0), 0);
  const std::string bytes = DateiBytes(Nativ(RB6_DateiName(DBPath, 4711, 1)));
  ASSERT_EQ(bytes.size(), 7'272'000u);
  EXPECT_EQ(SatzAus(bytes, 3).Wert, 1.0);
  EXPECT_EQ(SatzAus(bytes, 5).Tm, 600'000);
  // The hash pins every byte of the large file, including the records not checked field by field.
  EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), bytes.size()),
                                     QCryptographicHash::Sha256)
                .toHex()
                .toStdString(),
            "2f16d665e41f8ecd61bbbaa7e9e1ac1fc547ac0e1c41c209f66ec8d476f33416");
}

TEST_F(Rb6FileTest, CreationLeavesAnExistingFileAloneAndNoBlocksMakeNoFile) {
  const std::string pfad = RB6_DateiName(DBPath, 4711, 1);
  fs::create_directories(dir_ / "DB001/Z1");
  // Any non-empty content counts as an existing file, so creation returns 0 and leaves it as it
  // is.
  dir_.WriteFile("DB001/Z1/004711001.orvo", "beliebig");
  EXPECT_EQ(RB6_CreateDateiMitPfad(pfad, 1), 0);
  EXPECT_EQ(DateiBytes(Nativ(pfad)), "beliebig");

  const std::string leer = RB6_DateiName(DBPath, 4712, 1);
  // With no blocks the header write finds no file, so -4 comes back and nothing is left behind.
  EXPECT_EQ(RB6_CreateDateiMitPfad(leer, 0), -4);
  EXPECT_FALSE(fs::exists(Nativ(leer)));
}

TEST_F(Rb6FileTest, CreationStoppedAtAnyCallLeavesNoFileOrTheWholeFile) {
  const std::string pfad = RB6_DateiName(DBPath, 4711, 1);
  const std::string fertig = testing::FixtureBytes("rb6_neu_1block.orvo");
  // Each pass allows one more file call before the seam stops creation. The loop ends on the first
  // pass the seam never stopped, so every stopping point of a complete creation is tried.
  for (int erlaubt = 0;; ++erlaubt) {
    // Removing Z1 makes each pass start without folder or file.
    fs::remove_all(dir_ / "DB001/Z1");
    bool gestoppt = false;
    {
      testing::StoppingSeam stopp(erlaubt);
      RB6_CreateDateiMitPfad(pfad, 1);
      gestoppt = stopp.gestoppt();
    }
    const std::string bytes = DateiBytes(Nativ(pfad));
    // Because the file is written under a temporary name and renamed, an interrupted creation must
    // leave no file or the complete fixture, never a part.
    EXPECT_TRUE(bytes.empty() || bytes == fertig) << "stopped after " << erlaubt << " calls";
    if (!gestoppt) break;
  }
}

TEST_F(Rb6FileTest, HeaderOfAMissingOrEmptyFileIsMinusOneAndLeavesNoFile) {
  RB6Header header;
  const std::string pfad = RB6_DateiName(DBPath, 4711, 1);
  // A missing file gives -1, and reading must not create it.
  EXPECT_EQ(RB6_HeaderLesen(pfad, header), -1);
  EXPECT_FALSE(fs::exists(Nativ(pfad)));
  fs::create_directories(dir_ / "DB001/Z1");
  // An empty file counts as missing and is deleted by the read.
  dir_.WriteFile("DB001/Z1/004711001.orvo", "");
  EXPECT_EQ(RB6_HeaderLesen(pfad, header), -1);
  EXPECT_FALSE(fs::exists(Nativ(pfad)));
  // Writing a header to the now missing file also gives -1 without creating it.
  EXPECT_EQ(RB6_HeaderSchreiben(pfad, header), -1);
  EXPECT_FALSE(fs::exists(Nativ(pfad)));
}

TEST_F(Rb6FileTest, InvalidHeaderIsMovedAsideNotDeleted) {
  struct Fall {
    const char* feld;
    int64_t satz;
    RB6Satz wert;
  };
  // There is one case per test in Rb6HeaderGueltig; each makes a single field negative in an
  // otherwise valid new file.
  for (const Fall& f : {Fall{"last Tm", 2, {-1, 9.0}}, Fall{"parameter 2", 4, {0, -0.5}},
                        Fall{"first Tm", 10, {-5, 1.0}}, Fall{"record 3 Tm", 3, {-1, 1.0}},
                        Fall{"capacity", 5, {-100, 0.0}}}) {
    // Clearing Z1 also removes the previous case's .defekt file, so each case finds the plain name
    // free.
    fs::remove_all(dir_ / "DB001/Z1");
    const std::string pfad = NeueDatei();
    std::string bytes = DateiBytes(Nativ(pfad));
    SatzSetzen(bytes, f.satz, f.wert);
    dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
    RB6Header header;
    EXPECT_EQ(RB6_HeaderLesen(pfad, header), -2) << f.feld;
    EXPECT_FALSE(fs::exists(Nativ(pfad))) << f.feld;
    EXPECT_EQ(DateiBytes(Nativ(pfad) + ".defekt"), bytes) << f.feld;
  }
  // A second bad file does not overwrite the first one set aside.
  const std::string pfad = NeueDatei();
  std::string bytes = DateiBytes(Nativ(pfad));
  // The last case's .defekt file is still there, so this one must take .defekt1.
  SatzSetzen(bytes, 2, {-2, 9.0});
  dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  RB6Header header;
  EXPECT_EQ(RB6_HeaderLesen(pfad, header), -2);
  EXPECT_EQ(DateiBytes(Nativ(pfad) + ".defekt1"), bytes);
}

TEST_F(Rb6FileTest, HeaderViewTakesTheFirstTmFromRecordTen) {
  const std::string pfad = NeueDatei();
  RB6Header header;
  ASSERT_EQ(RB6_HeaderLesen(pfad, header), 0);
  // A new 1-block file has mark Tm 1, last position 9.0 (no data yet), capacity 100 x 1 block and
  // a zero record 10.
  EXPECT_EQ(header.Kennung.Tm, 1);
  EXPECT_EQ(header.Letzter.Wert, 9.0);
  EXPECT_EQ(header.Kapazitaet.Tm, 100);
  EXPECT_EQ(header.Erster.Tm, 0);
  // Record 10 is the first data record, so the header view's Erster follows it.
  RB6_WertSchreiben(pfad, 10, 1704067200, 42.5);
  ASSERT_EQ(RB6_HeaderLesen(pfad, header), 0);
  EXPECT_EQ(header.Erster.Tm, 1704067200);
  EXPECT_EQ(header.Erster.Wert, 42.5);
}

TEST_F(Rb6FileTest, SingleRecordWritesNothingForPositionOrTmZeroOrAMissingFile) {
  const std::string pfad = NeueDatei();
  const std::string vorher = DateiBytes(Nativ(pfad));
  // Position 0 and Tm 0 are both skipped, so the bytes stay as before.
  RB6_WertSchreiben(pfad, 0, 1000, 1.0);
  RB6_WertSchreiben(pfad, 10, 0, 1.0);
  EXPECT_EQ(DateiBytes(Nativ(pfad)), vorher);
  // One block holds 1212 / 12 = 101 records; writing record 200 extends the file to 200 x 12 =
  // 2400 bytes.
  RB6_WertSchreiben(pfad, 200, 1000, 2.0);  // past the end: the file grows
  const std::string nachher = DateiBytes(Nativ(pfad));
  EXPECT_EQ(nachher.size(), 200u * 12);
  EXPECT_EQ(SatzAus(nachher, 200).Wert, 2.0);

  const std::string fehlt = RB6_DateiName(DBPath, 9, 1);
  // A missing file is neither created nor reported as an error here.
  RB6_WertSchreiben(fehlt, 10, 1000, 1.0);
  EXPECT_FALSE(fs::exists(Nativ(fehlt)));
}

TEST_F(Rb6FileTest, AFileInUseIsRefusedWithTheFirstStageCode) {
  const std::string pfad = NeueDatei();
  // Holding the lock as another operation would makes both calls below find the file busy.
  DateiSperre andere(Nativ(pfad));
  RB6Header header;
  EXPECT_EQ(RB6_HeaderLesen(pfad, header), -1);
  // A busy file gives -1 like a missing one, but the error text differs and the file is not
  // deleted.
  EXPECT_NE(LetzterFehler, "Datei existiert nicht!");
  EXPECT_TRUE(fs::exists(Nativ(pfad)));
  // An existing file would otherwise give 0, so -1 shows the lock is checked before existence.
  EXPECT_EQ(RB6_CreateDateiMitPfad(pfad, 1), -1);
}

}  // namespace
}  // namespace orvo
