#include "orvomaster/virtualmeters/list_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_append.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/virtualmeters/state.h"
#include "orvomaster/virtualmeters/testing/vbz_basis.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using testing::kT0;
using testing::VbzBasis;
using Proben = std::vector<std::pair<int64_t, double>>;

// A 15-minute file `pfad` with (kT0 + 900 i, 100) for i = 1 .. 20.
void Serie(const std::string& pfad) {
  RB_15pDateiAnlegenMitPfad(pfad, kT0, 10, 0);
  std::vector<Probe15p> proben;
  for (int i = 1; i <= 20; ++i) proben.push_back({kT0 + 900.0 * i, 900, 100});
  RB_15pWerteSchreiben(pfad, proben, false);
}

// An RB6 file `pfad` with the readings i at kT0 + 900 i, i = 1 .. anzahl.
void Datensaetze(std::string pfad, int anzahl) {
  for (int i = 1; i <= anzahl; ++i) RB6_WertAnhaengen("", 0, kT0 + 900 * i, i, 0, pfad, 1);
}

TEST(VbzListCommandsTest, AResetFollowsTheFileKindAndRefusesWhatItMustNotTouch) {
  VbzBasis basis;
  const std::string dat = DBPath + "teil.dat";
  const std::string p15 = DBPath + "klein.15p";
  const std::string orvo = DBPath + "zaehler.orvo";
  const std::string txt = DBPath + "notiz.txt";
  Serie(dat);
  Serie(p15);
  Datensaetze(orvo, 20);
  std::ofstream(VbzBasis::Nativ(txt)) << "bleibt";
  const std::string draussen = (std::filesystem::temp_directory_path() /
                                ("vbz_draussen_" + std::to_string(::getpid()) + ".15p"))
                                   .string();
  Serie(draussen);
  const std::string vorherDraussen = VbzBasis::Bytes(draussen);

  const int32_t bis = kT0 + 900 * 10;
  EXPECT_EQ(VbzDateiRuecksetzen(dat, bis), 0);
  EXPECT_EQ(VbzDateiRuecksetzen(p15, bis), 0);
  EXPECT_EQ(VbzDateiRuecksetzen(orvo, bis), 0);
  // A ".dat" file stays a 15-minute file, cut at the time.
  const Proben serie = VbzBasis::Lesen(dat);
  ASSERT_FALSE(serie.empty());
  EXPECT_EQ(serie.back().first, bis);
  EXPECT_EQ(VbzBasis::Lesen(p15).back().first, bis);
  EXPECT_EQ(VbzBasis::Lesen(orvo).back().first, bis);

  // Another kind, no date, a file outside the folders: untouched, -1.
  const std::string vorherP15 = VbzBasis::Bytes(p15);
  EXPECT_EQ(VbzDateiRuecksetzen(txt, bis), -1);
  EXPECT_EQ(VbzBasis::Bytes(txt), "bleibt");
  EXPECT_EQ(VbzDateiRuecksetzen(p15, 0), -1);
  EXPECT_EQ(VbzDateiRuecksetzen(DBPath + "..\\..\\" + draussen, kT0 + 900), -1);
  EXPECT_EQ(VbzDateiRuecksetzen(draussen, kT0 + 900), -1);
  EXPECT_TRUE(VbzBasis::Bytes(draussen) == vorherDraussen);
  EXPECT_TRUE(VbzBasis::Bytes(p15) == vorherP15);
  std::string fehler;
  EXPECT_FALSE(VbzDateiLoeschen(draussen, fehler));
  EXPECT_TRUE(VbzBasis::Vorhanden(draussen));
  std::filesystem::remove(draussen);

  // While a computation holds the mark nothing is done.
  {
    const VbzBelegung belegung;
    EXPECT_EQ(VbzDateiRuecksetzen(p15, kT0 + 900), std::nullopt);
    EXPECT_FALSE(VbzDateiLoeschen(p15, fehler));
    EXPECT_EQ(fehler, kVbzBelegt);
    EXPECT_FALSE(Vbz15pAuffuellen(p15, kT0 + 90000));
  }
  EXPECT_TRUE(VbzBasis::Bytes(p15) == vorherP15);
  EXPECT_TRUE(VbzDateiLoeschen(p15, fehler));
  EXPECT_FALSE(VbzBasis::Vorhanden(p15));
  EXPECT_FALSE(VbzDateiLoeschen(p15, fehler));
  EXPECT_FALSE(fehler.empty());
}

TEST(VbzListCommandsTest, DumpAndTheStartOfAMissingRecordFile) {
  VbzBasis basis;
  const std::string orvo = DBPath + "zaehler.orvo";
  Datensaetze(orvo, 120);
  const auto dump = VbzDateiDump(orvo);
  ASSERT_TRUE(dump);
  EXPECT_TRUE(dump->datensatzDatei);
  EXPECT_GT(platform::vb::CDbl(dump->anzahl), 0);
  EXPECT_EQ(dump->csvName, DBPath + "zaehler.csv");
  const std::string p15 = DBPath + "serie.15p";
  Serie(p15);
  const auto text = VbzDateiDump(p15);
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->datensatzDatei);
  EXPECT_TRUE(VbzBasis::Vorhanden(DBPath + "serie.txt"));

  // A missing record file starts with (time, 0); an existing one is left alone.
  const std::string neu = DBPath + "neu.orvo";
  EXPECT_TRUE(VbzDatensatzDateiBeginnen(neu, kT0));
  EXPECT_EQ(VbzBasis::Lesen(neu), (Proben{{kT0, 0.0}}));
  const std::string vorher = VbzBasis::Bytes(orvo);
  EXPECT_TRUE(VbzDatensatzDateiBeginnen(orvo, kT0 + 900 * 200));
  EXPECT_TRUE(VbzBasis::Bytes(orvo) == vorher);
}

TEST(VbzListCommandsTest, ARowRestartsTwoQuarterHoursBeforeItsStoredEnd) {
  VbzBasis basis;
  basis.Teil(111, std::vector<int32_t>(12005, 100), "virtuell", 130);
  basis.Formelzaehler(1, 211, "VBZ11", "Z1*2", {111});
  VbzListe liste;
  ListeInGrid(liste);
  ASSERT_EQ(liste.size(), 1u);
  VbzAuswahl auswahl;
  ScriptControl sc;
  // Without stored data from the needed start (kT0 + 4500), at most 5000 quarter hours.
  ASSERT_TRUE(VbzZeileBerechnen(liste[0], auswahl, sc));
  const std::string datei = VbzBasis::P15(211);
  EXPECT_EQ(VbzBasis::Lesen(datei).back().first, kT0 + 4500 + 900 * 5000);
  // Then from 1800 s before the stored end: 5000 more end 1800 s short of twice as far.
  ASSERT_TRUE(VbzZeileBerechnen(liste[0], auswahl, sc));
  EXPECT_EQ(VbzBasis::Lesen(datei).back().first, kT0 + 4500 + 900 * 10000 - 1800);
  // Mark and colour are the list computation's, never this command's.
  EXPECT_EQ(liste[0].Markierung, "0");
  EXPECT_EQ(liste[0].farbe, VbzFarbe::Keine);
}

}  // namespace
}  // namespace orvo
