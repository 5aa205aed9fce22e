#include "orvomaster/program/fetch_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_list_reader.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/program/testing/log_texts.h"
#include "orvomaster/program/testing/logger_cycle_window.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using testing::Count;
using testing::DailyLogs;

// The cycle over the collector list of a basis with logger T12 on loopback, the window's part
// played by plain values that record what the cycle did to them.
class FetchCycleTest : public ::testing::Test, public testing::LoggerCycleWindow {
 protected:
  FetchCycleTest() {
    Kesk_ListeLadenInFlexgrid(adobasis, collectors, "T", "");
    collectors.SetRow(1);
    f.Titel = "OrvoMaster";
    f.TastenLaufend = [this](bool running) { buttons.push_back(running); };
    f.ZaehlerdateienInTabelle = [this] { ++transfers; };
  }
  ~FetchCycleTest() override { MandantNr = mandant_; }

  std::vector<bool> buttons;
  int transfers = 0;

 private:
  std::string mandant_ = MandantNr;
};

TEST_F(FetchCycleTest, ReadsTheListThenComputesTheVirtualMetersAndGivesEverythingBack) {
  f.Durchlaeufe = "";
  f.MaxDatensaetze = "7";
  f.ImportZStand = true;
  collectors.SetCols(11);
  collectors.SetTextMatrix(1, 10, "OK");  // a mark of the last cycle is emptied first
  cmdASCIIDatenholenAlle(d, f, z);

  EXPECT_EQ(collectors.TextMatrix(1, 10), "Ok");
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(z.MaxDatensaetzeProLauf, 7);
  EXPECT_EQ(buttons, (std::vector<bool>{true, false}));
  EXPECT_TRUE(timer2);
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_FALSE(z.laeuft);
  EXPECT_EQ(label.Caption(), "Fertig");
  EXPECT_NE(z.txtMasterMail.find("\tOrvoMaster R=0  " + MandantNr + " Starte Datenholen alle\r"),
            std::string::npos)
      << z.txtMasterMail;
  EXPECT_NE(z.txtMasterMail.find("Starte Datenholen für T12"), std::string::npos);
  EXPECT_NE(z.txtMasterMail.find("\tDatenholen beendet \r"), std::string::npos);
  EXPECT_EQ(z.txtMasterMailFehler, "");
  EXPECT_TRUE(Logged("Starte Datenholen alle"));
  EXPECT_TRUE(Logged("Datenholen alle beendet"));
  EXPECT_TRUE(Logged("Fertig VBZ berechnen"));
  EXPECT_TRUE(Logged("Eintrag in Tabelle Zählerstände starten."));
  EXPECT_EQ(transfers, 1);

  // A cancelled cycle's mark skips the virtual meters; Timer2 off stays off.
  timer2 = false;
  f.ImportZStand = false;
  collectors.SetRow(1);
  f.TastenLaufend = [this](bool running) {
    if (running) z.VBZNichtberechnen = -1;  // as the cancel buttons set it during the walk
  };
  cmdASCIIDatenholenAlle(d, f, z);
  EXPECT_TRUE(Logged("VBZ NICHT berechnen"));
  EXPECT_FALSE(timer2);
  EXPECT_EQ(transfers, 1);
}

TEST_F(FetchCycleTest, OnTheSwitchSundayMorningTheFollowUpWorkIsSkipped) {
  MandantNr = "8210";
  rohdaten.Execute(
      "INSERT INTO MinMaxTm (Tabelle, DateiNr, MaxTm, HS_SatzNr) VALUES ('X1', 0, 1, 1)");
  // 03:30 on the last Sunday of October 2024.
  testing::SetRunningClock(platform::vb::CDate(platform::vb::Variant("27.10.2024 03:30:00")));
  f.ImportZStand = true;
  cmdASCIIDatenholenAlle(d, f, z);
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tabelle FROM MinMaxTm WHERE Tabelle = 'X1'").size(), 0u);
  EXPECT_TRUE(Logged("Starte VBZ berechnen"));
  EXPECT_FALSE(Logged("Fertig VBZ berechnen"));
  EXPECT_TRUE(
      Logged("Eintrag in Tabelle Zählerstände starten."
             "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit"));
  EXPECT_EQ(transfers, 0);
  EXPECT_EQ(Beschaeftigt, 0);

  // Mandant 2500: the M-Bus import before the virtual meters is skipped as well; the one
  // after Timer2 runs again still runs (each import that runs logs the missing customer as a
  // line of its own).
  MandantNr = "2500";
  cmdASCIIDatenholenAlle(d, f, z);
  EXPECT_TRUE(Logged("Beendet Import M-Bus Zähler"));
  EXPECT_EQ(Count(DailyLogs(b.basis / "DB005/LOG005"), "\tFEHLER Customer_ID = "), 1);
}

// A formula meter over meter 11 on input 1 of T12: the cycle's step for the virtual meters
// computes it from the readings the walk has just entered into meter 11's counter file.
TEST_F(FetchCycleTest, TheVirtualMetersAreComputedFromTheReadingsJustEntered) {
  b.basis.Basis(
      {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, FAKTOR, IMPULSE) VALUES (11, 'T12', 1, 1, 1)",
       "INSERT INTO zaehler (LZNR, ZNR, ZNAME, ZQUELLE, STUFE, FAKTOR, IMPULSE, TARIFGRP, "
       "TARIFGRUPPE, TaGemessen) VALUES (201, 'VBZ1', 'Doppelt', 'virtuell', 0, 1, 1, 3, "
       "'Strom', 1)",
       "INSERT INTO VBZListe (VBZLNr, VBZNr, VBZName, Formel) VALUES (1, 'VBZ1', 'Doppelt', "
       "'Z1*2')",
       "INSERT INTO VBZ_Zuordnung (VBZNr, Zeile, lznr) VALUES (1, 1, 11)"});
  b.Records(13);
  FirmenSpMo = 2;  // the company keeps counter data files: meter 11's is its RB6 file
  Kesk_ListeLadenInFlexgrid(adobasis, collectors, "T", "");
  collectors.SetRow(1);
  cmdASCIIDatenholenAlle(d, f, z);
  FirmenSpMo = 0;

  EXPECT_TRUE(Logged("Fertig VBZ berechnen"));
  // The quarter hours from an hour after meter 11's first reading up to the program's clock
  // (14:01 raw time), each twice the pulses T12 counted on input 1; the files' times are the
  // raw times moved by the summer-time hour.
  const std::string file = DBPath + "00000201.15p";
  Header15p header;
  int32_t newest = 0;
  int32_t oldest = 0;
  ASSERT_EQ(RB_15pHeaderLesen(file, header, newest, oldest), 0);
  EXPECT_EQ(oldest, testing::kFirstRecordTm + 900 * 5 + 3600);
  EXPECT_EQ(newest, testing::kFirstRecordTm + 900 * 12);
  double sum = 0;
  double max_value = 0;
  int32_t max_tm = 0;
  int32_t from = 0;
  EXPECT_EQ(RB_15pLesen(file, from, newest, sum, "", max_value, max_tm), 4);
  const std::vector<std::string> pulses = RawRows(
      rohdaten, "SELECT SUM(E001) FROM T12 WHERE DateiNr = 0 AND TM BETWEEN " +
                    std::to_string(oldest - 3600) + " AND " + std::to_string(newest - 3600));
  ASSERT_EQ(pulses.size(), 1u);
  EXPECT_EQ(sum, 2 * platform::vb::Val(pulses[0]));
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

// The customer branches of the cycle, each over the logger on loopback listed under the name
// the branch asks for (row 1, selected): S2820's 16 inputs after its readings; Z6801's Sinus
// SL values after its read (a name beginning with "Z" takes the station road); Z5001's line at
// the start; Mandant 2500's M-Bus import before the virtual meters and again once Timer2 runs
// again.
TEST(FetchCycleBranches, EachCustomerBranchDoesItsOwnStep) {
  const struct {
    const char* name;
    const char* mandant;
    std::vector<std::string> lines;  // screen lines, each somewhere in the log grid
    std::string daily_log;           // a text of the daily log
  } cases[] = {
      {"S2820", "005", {"Starte Datenholen für S2820"}, ""},
      {"Z6801",
       "005",
       {"Ok Z6801 Sinus SL berechnen ", "Ok Z6801 Sinus SL berechnen Anz berechnet = 0",
        "Übertrage SH in Lumio Z6801"},
       ""},
      {"Z5001",
       "005",
       {"Verbindung zu MySQL Datenbank nicht benötigt Z5001"},
       "Verbindung zu MySQL Datenbank nicht benötigt Z5001"},
      {"T12",
       "2500",
       {"Starte Import M-Bus Zähler", "Import M-Bus Zähler beendet", "Beendet Import M-Bus Zähler"},
       " Ende RB6_In_LumioUebertragen Neu Import = Falsch"},
  };
  const std::string mandant = MandantNr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + c.mandant);
    testing::LoggerReadoutBasis b(24);
    b.Records(5);
    b.basis.Basis({std::string("UPDATE IER SET iername = '") + c.name + "' WHERE iernr = 1"});
    platform::ui::FlexGrid collectors;
    Kesk_ListeLadenInFlexgrid(adobasis, collectors, "S;T;Z", "");
    ASSERT_EQ(collectors.Rows(), 2) << LetzterFehler;
    // Z6801's raw table with the columns of its Sinus SL values.
    for (const char* column : {"E015", "E016", "E020"}) {
      if (std::string(c.name) != "Z6801") break;
      rohdaten.Execute(std::string("ALTER TABLE Z6801 ADD COLUMN ") + column + " DOUBLE");
    }
    collectors.SetRow(1);
    platform::ui::FlexGrid log;
    log.SetCols(2);
    log.SetRows(1);
    log.SetFixedRows(1);
    PlainStatusLabel label;
    ZyklusFelder z;
    Datenholen d{collectors, log, label, z.txtMasterMail, b.tcp, b.comm, {}};
    auto logged = [&](const std::string& text) {
      for (int32_t r = 1; r < log.Rows(); ++r) {
        if (log.TextMatrix(r, 1) == text) return true;
      }
      return false;
    };
    ZyklusFenster f;
    f.AktTolvZeile = 1;
    bool timer2 = true;
    // What the log grid held when Timer2 was switched on again.
    bool first_import_before = false;
    bool second_import_before = true;
    f.Timer2Aktiv = [&] { return timer2; };
    f.Timer2Setzen = [&](bool on) {
      timer2 = on;
      if (!on) return;
      first_import_before = logged("Import M-Bus Zähler beendet");
      second_import_before = logged("Beendet Import M-Bus Zähler");
    };
    MandantNr = c.mandant;
    cmdASCIIDatenholenAlle(d, f, z);
    MandantNr = mandant;

    for (const std::string& line : c.lines) EXPECT_TRUE(logged(line)) << line;
    if (!c.daily_log.empty()) {
      EXPECT_NE(DailyLogs(b.basis / "DB005/LOG005").find(c.daily_log), std::string::npos)
          << c.daily_log;
    }
    const TolvTyp& record = TolvListe.at(1);
    const bool s2820 = std::string(c.name) == "S2820";
    EXPECT_EQ(record.AnzEing == 16 && record.HS_Datei[0].HS_AnzEing == 16, s2820);
    const bool z6801 = std::string(c.name) == "Z6801";
    EXPECT_EQ(logged("Ok Z6801 Sinus SL berechnen "), z6801);
    const bool m2500 = std::string(c.mandant) == "2500";
    EXPECT_EQ(logged("Starte Import M-Bus Zähler"), m2500);
    if (m2500) {
      EXPECT_EQ(Count(DailyLogs(b.basis / "DB005/LOG005"), "\tFEHLER Customer_ID = "), 2);
      EXPECT_TRUE(first_import_before);
      EXPECT_FALSE(second_import_before);
    }
  }
}

}  // namespace
}  // namespace orvo
