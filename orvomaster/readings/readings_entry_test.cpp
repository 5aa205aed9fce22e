#include "orvomaster/readings/readings_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/portal/online_table.h"
#include "orvomaster/portal/state.h"
#include "orvomaster/readings/station_step.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using platform::vb::Variant;
using Rows = std::vector<std::string>;

// Collector "T7" (counter files and readings table) with meters 11 on input 1 and 13 on
// input 3, input 2 without a meter; the portal databox "T7" has meters 701 to 703 on the
// three inputs. Twelve raw rows every 15 minutes after T0 carry 1, 2 and 3 pulses.
class ReadingsEntryTest : public ::testing::Test {
 protected:
  static constexpr int32_t kRows = 12;

  void SetUp() override {
    t0_ = ReadingsBasis::At("10.01.2026 00:00:00");
    TolvTyp& r = b_.record;
    r.Speichermodell = 6;
    for (int32_t i : {1, 3}) {
      r.Eing[i].lznr = 10 + i;
      r.Eing[i].Tarif = 1;
      r.Eing[i].Zname = "Z" + std::to_string(10 + i);
      b_.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (" + std::to_string(10 + i) +
                ", 'T7', " + std::to_string(i) + ")"});
      ReadingsBasis::Readings(
          {"INSERT INTO zaehler (lznr) VALUES (" + std::to_string(10 + i) + ")"});
    }
    ReadingsBasis::Portal({"INSERT INTO lumio_databoxes VALUES (1, 50, 'T7')",
                           "INSERT INTO lumio_meters VALUES (701, 1, 1)",
                           "INSERT INTO lumio_meters VALUES (702, 1, 2)",
                           "INSERT INTO lumio_meters VALUES (703, 1, 3)"});
    rohdaten.BeginTrans();
    for (int32_t k = 1; k <= kRows; ++k) b_.RawRow(t0_ + 900 * k, 1, "1", "2", "3");
    rohdaten.CommitTrans();
  }

  Variant Run(Variant& tm_von) {
    Variant von_eing(int32_t{0});
    return Tolv_ZaehlerstaendeEintragen(b_.record, b_.grid, b_.label, detail_, nullptr, b_.log_grid,
                                        tm_von, von_eing, Variant(int32_t{1}));
  }
  static Rows Count(platform::db::Connection& db, const std::string& sql) {
    return RawRows(db, sql);
  }
  bool Logged(const std::string& text) const {
    for (int32_t r = 0; r < b_.log_grid.Rows(); ++r) {
      if (b_.log_grid.TextMatrix(r, 1).find(text) != std::string::npos) return true;
    }
    return false;
  }
  static double LastValue(int32_t lznr) {
    double value = 0;
    int32_t tm = 0;
    EXPECT_EQ(RB6_LetztenWertLesen(lznr, value, tm, 1), 0);
    return value;
  }

  ReadingsBasis b_;
  PlainStatusLabel detail_;
  int32_t t0_ = 0;
};

// Every input starts from its own last reading: input 1's file ends two hours after input 3's,
// and input 3 still gets all twelve rows. The rows reach the counter files, zaehlerstaende
// (tm = raw Tm - 3600) and the portal, the input without a meter the portal only. A second
// run writes nothing new.
TEST_F(ReadingsEntryTest, EachInputContinuesFromItsOwnLastReading) {
  CollectorBasis::CounterFile(11, 1, t0_ - 86400, t0_ + 7200, 50);
  CollectorBasis::CounterFile(13, 1, t0_ - 86400, t0_, 100);
  b_.record.Eing[1].PeakLastReadTm = t0_ + 7200;
  b_.record.Eing[1].PeakLastReadZStand = 50;
  b_.record.Eing[3].PeakLastReadTm = t0_;
  b_.record.Eing[3].PeakLastReadZStand = 100;

  Variant tm_von(int32_t{0});
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_EQ(platform::vb::CLng(tm_von), t0_);  // the last input's start
  EXPECT_EQ(LastValue(11), 50 + 4);
  EXPECT_EQ(LastValue(13), 100 + 3 * kRows);
  EXPECT_EQ(b_.record.Eing[3].PeakLastReadTm, t0_ + 900 * kRows);
  EXPECT_EQ(b_.record.Eing[1].PeakLastReadTm, t0_ + 900 * kRows);

  const std::string readings =
      "SELECT lznr, COUNT(*), MIN(tm), MAX(zstand) FROM zaehlerstaende GROUP BY lznr ORDER BY lznr";
  const std::string first = std::to_string(t0_ + 900 - 3600);
  const Rows stored{"11|12|" + first + "|12", "13|12|" + first + "|36"};
  EXPECT_EQ(Count(ado_ZStaende, readings), stored);
  const std::string portal =
      "SELECT meter_id, COUNT(*), MAX(value) FROM lumio_meter_readings_005 GROUP BY meter_id "
      "ORDER BY meter_id";
  const Rows online{"701|12|12", "702|12|24", "703|12|36"};
  EXPECT_EQ(Count(adoExport, portal), online);
  EXPECT_EQ(b_.label.Caption(), "Fertig mit einlesen");
  EXPECT_FALSE(Logged("Keine Daten zum schreiben"));

  tm_von = Variant(int32_t{0});
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_EQ(LastValue(13), 100 + 3 * kRows);
  EXPECT_EQ(Count(ado_ZStaende, readings), stored);
  EXPECT_EQ(Count(adoExport, portal), online);
  EXPECT_TRUE(Logged("T7 Eing. 3 RB6 Keine Daten zum schreiben [ "));
}

// A second entry on the same record without a reload continues every store from where the
// first left it: the counter file from its last reading, not from the reading the record was
// loaded with.
TEST_F(ReadingsEntryTest, ASecondEntryContinuesTheCounterFile) {
  CollectorBasis::CounterFile(13, 1, t0_ - 86400, t0_ + 900 * kRows, 100);
  b_.record.Eing[3].PeakLastReadTm = t0_ + 900 * kRows;
  b_.record.Eing[3].PeakLastReadZStand = 100;
  b_.record.Eing[1].lznr = 0;
  b_.RawRow(t0_ + 900 * (kRows + 1), 1, "1", "2", "3");
  Variant tm_von(int32_t{0});
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_EQ(LastValue(13), 103);
  EXPECT_EQ(b_.record.Eing[3].PeakLastReadZStand, 103);

  b_.RawRow(t0_ + 900 * (kRows + 2), 1, "1", "2", "3");
  tm_von = Variant(int32_t{0});
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_EQ(LastValue(13), 106);
}

// A readings-table step that fails (a refused insert) is shown, put in the log grid and
// logged, as the counter-file and portal steps report theirs.
TEST_F(ReadingsEntryTest, AFailedReadingsTableStepIsReported) {
  ReadingsBasis::Readings(
      {"CREATE TRIGGER refuse BEFORE INSERT ON zaehlerstaende "
       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"});
  Variant tm_von(int32_t{0});
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_TRUE(Logged("Fehler T7 Eing. 1 Schreiben in Tabelle Zählerstände. rc=-4  gesperrt"));
  EXPECT_TRUE(Logged("Fehler T7 Eing. 3 Schreiben in Tabelle Zählerstände. rc=-4  gesperrt"));
  EXPECT_NE(b_.LogText().find("Fehler T7 Eing. 1 Schreiben in Tabelle Zählerstände. rc=-4"),
            std::string::npos);
  EXPECT_EQ(Count(adoExport, "SELECT COUNT(*) FROM lumio_meter_readings_005"), Rows{"36"});

  // A readings table that is missing, or has no value column, fails the step the same way.
  struct Case {
    const char* name;
    std::string statement;
    std::string line;
  };
  const Case cases[] = {
      {"missing",
       {"DROP TABLE zaehlerstaende"},
       "Fehler T7 Eing. 1 Schreiben in Tabelle Zählerstände. rc=-5  Tabelle zaehlerstaende "
       "nicht lesbar : "},
      {"without a value column",
       {"CREATE TABLE zaehlerstaende (lznr INTEGER, tm INTEGER, ta INTEGER)"},
       "Fehler T7 Eing. 3 Schreiben in Tabelle Zählerstände. rc=-5  Tabelle zaehlerstaende ohne "
       "Spalten für Zähler, Index und Wert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadingsBasis::Readings({c.statement});
    tm_von = Variant(int32_t{0});
    EXPECT_TRUE(Run(tm_von).IsEmpty());
    EXPECT_TRUE(Logged(c.line));
    EXPECT_NE(b_.LogText().find(c.line), std::string::npos);
  }
}

// The counter file checked is the RB6 file the run writes: when it is missing the input starts
// at the installation and the file is created. A meter that cannot be loaded skips its
// counter file and readings table with a log line, and still reaches the portal.
TEST_F(ReadingsEntryTest, MissingCounterFileAndUnloadableMeter) {
  b_.Basis(
      {"DELETE FROM Zaehler WHERE LZNR = 11",
       "INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat) VALUES (13, '10.01.2026 01:00')"});
  b_.record.Eing[3].PeakLastReadTm = t0_ + 7200;
  const std::string file = RB6_DateiName(DBPath, 13, 1);
  ASSERT_FALSE(IfExistPath(file));

  Variant tm_von(int32_t{0});
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_TRUE(IfExistPath(file));
  EXPECT_EQ(platform::vb::CLng(tm_von), t0_ + 3600);
  EXPECT_EQ(LastValue(13), 3 * (kRows - 4));
  EXPECT_EQ(Count(ado_ZStaende, "SELECT DISTINCT lznr FROM zaehlerstaende"), Rows{"13"});
  EXPECT_EQ(Count(adoExport, "SELECT COUNT(*) FROM lumio_meter_readings_005 WHERE meter_id = 701"),
            Rows{"12"});
  EXPECT_NE(b_.LogText().find("T7 Eing. 1 Zähler 11 nicht geladen"), std::string::npos);
  EXPECT_FALSE(IfExistPath(RB6_DateiName(DBPath, 11, 1)));
}

// The range: VonEing 0 becomes 1; a single input is entered alone; cancel texts stop the run
// before the next input and still end it normally.
TEST_F(ReadingsEntryTest, RangeAndCancel) {
  Variant tm_von(int32_t{0});
  Variant von_eing(int32_t{3});
  b_.record.Speichermodell = 4;
  EXPECT_TRUE(Tolv_ZaehlerstaendeEintragen(b_.record, b_.grid, b_.label, detail_, nullptr,
                                           b_.log_grid, tm_von, von_eing, Variant(int32_t{1}))
                  .IsEmpty());
  EXPECT_EQ(Count(ado_ZStaende, "SELECT DISTINCT lznr FROM zaehlerstaende"), Rows{"13"});
  EXPECT_EQ(Count(adoExport, "SELECT DISTINCT meter_id FROM lumio_meter_readings_005"),
            Rows{"703"});

  AbbruchAlle = "AbbrechenAlle";
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_EQ(Count(ado_ZStaende, "SELECT DISTINCT lznr FROM zaehlerstaende"), Rows{"13"});
  EXPECT_EQ(b_.label.Caption(), "Fertig mit einlesen");
}

// A central station's current values reach the portal's online table once per entry, not
// once per input, and not after a cancel; a failed read is a line in the log grid.
TEST_F(ReadingsEntryTest, StationValuesOncePerEntry) {
  b_.record.IERTyp = "Quelm";
  AktDataboxId = 77;
  int16_t engine = 1;
  ASSERT_GE(LumioOnlineTabelleAnlegen(adoExport, MandantNr, engine), 0) << LetzterFehler;
  ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(adoExport, rsOnlineLog, engine), 0);
  int reads = 0;
  int32_t answer = 0;
  SetStationValuesReader([&](TolvTyp&, QuelmMPTyp& mp, std::string&) {
    ++reads;
    mp.Tm = GetTmUTCJetzt();
    mp.MPNummer = 12;
    return answer;
  });
  const std::string online = "SELECT Databox_ID, MPNr FROM Lumio_Online_" + MandantNr;

  Variant tm_von(int32_t{0});
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(Count(adoExport, online), Rows{"77|12"});

  AbbruchAlle = "AbbrechenAlle";
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_EQ(reads, 1);

  AbbruchAlle.clear();
  answer = -2;
  EXPECT_TRUE(Run(tm_von).IsEmpty());
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(Count(adoExport, online), Rows{"77|12"});
  EXPECT_NE(b_.log_grid.TextMatrix(1, 1).find("Fehler Quelm_MPLesen rc = -2"), std::string::npos)
      << b_.log_grid.TextMatrix(1, 1);

  SetStationValuesReader(nullptr);
  ResetPortalState();
}

// A meter installed after the first raw row, in winter and in summer: raw rows in standard time
// (MEZ 2) every 15 minutes from T0 with 3 pulses, one of them with the overflow mark, and the
// meter on input 3 installed at T0 + 1 h standard time (local time one hour later in summer).
// The counter file, zaehlerstaende and the portal all start with the first raw row after the
// installation, each in its own time (the file local time, the others UTC: raw Tm - 3600),
// from 0, and leave the overflow row out: they end with the same reading.
TEST(ReadingsEntryAgreementTest, InstalledAfterTheFirstRawRowInWinterAndSummer) {
  struct Season {
    const char* t0;       // raw Tm of the first row, as a date text
    const char* einbau;   // installation, local time
    int32_t summer_hour;  // local time - standard time
  };
  for (const Season& season : {Season{"10.01.2026 00:00:00", "10.01.2026 01:00", 0},
                               Season{"15.07.2026 00:00:00", "15.07.2026 02:00", 3600}}) {
    SCOPED_TRACE(season.t0);
    ReadingsBasis b;
    const int32_t t0 = ReadingsBasis::At(season.t0);
    TolvTyp& r = b.record;
    r.Speichermodell = 6;
    r.Eing[3].lznr = 13;
    r.Eing[3].Tarif = 1;
    r.Eing[3].Zname = "Z13";
    b.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (13, 'T7', 3)",
             std::string("INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat) VALUES (13, '") +
                 season.einbau + "')"});
    ReadingsBasis::Readings({"INSERT INTO zaehler (lznr) VALUES (13)"});
    ReadingsBasis::Portal({"INSERT INTO lumio_databoxes VALUES (1, 50, 'T7')",
                           "INSERT INTO lumio_meters VALUES (703, 1, 3)"});
    rohdaten.BeginTrans();
    for (int32_t k = 1; k <= 12; ++k) {
      b.RawRow(t0 + 900 * k, 2, "Null", "Null", k == 7 ? "2147483647" : "3");
    }
    rohdaten.CommitTrans();

    PlainStatusLabel detail;
    Variant tm_von(int32_t{0});
    Variant von_eing(int32_t{3});
    EXPECT_TRUE(Tolv_ZaehlerstaendeEintragen(r, b.grid, b.label, detail, nullptr, b.log_grid,
                                             tm_von, von_eing, Variant(int32_t{1}))
                    .IsEmpty());

    // Rows 5 to 12 lie after the installation; row 7 carries the overflow mark.
    const int32_t first = t0 + 900 * 5;
    const int32_t last = t0 + 900 * 12;
    double reading = 0;
    int32_t tm = 0;
    EXPECT_EQ(RB6_LetztenWertLesen(13, reading, tm, 1), 0);
    EXPECT_EQ(reading, 21);
    EXPECT_EQ(r.Eing[3].TmVon, first + season.summer_hour);
    EXPECT_EQ(r.Eing[3].PeakLastReadTm, last + season.summer_hour);
    const Rows expected{"7|" + std::to_string(first - 3600) + "|" + std::to_string(last - 3600) +
                        "|3|21"};
    EXPECT_EQ(RawRows(ado_ZStaende,
                      "SELECT COUNT(*), MIN(tm), MAX(tm), MIN(zstand), MAX(zstand) "
                      "FROM zaehlerstaende WHERE lznr = 13"),
              expected);
    EXPECT_EQ(RawRows(adoExport,
                      "SELECT COUNT(*), MIN(tm), MAX(tm), MIN(value), MAX(value) "
                      "FROM lumio_meter_readings_005 WHERE meter_id = 703"),
              expected);
  }
}

// The site branches of the portal step: input 9 of "Z8195" goes to the pressure-sensor meter
// of customer 8190; inputs above 8 of "Z8119" are rebuilt through the work table, whose
// failure (the embedded engine has no MySQL work tables) goes to the log when nobody can
// answer a message box.
TEST(ReadingsEntrySiteBranchesTest, PressureSensorAndRebuild) {
  ReadingsBasis b;
  testing::CreateRawTable("Z8195", 9, false, ", f LONG");
  testing::CreateRawTable("Z8119", 9, false);
  ReadingsBasis::Portal(
      {"INSERT INTO lumio_customers VALUES (81, 8190)",
       "INSERT INTO lumio_databoxes VALUES (5, 81, 'Z8195')",
       "INSERT INTO lumio_meters VALUES (77, 5, 9)",
       "CREATE TABLE lumio_meter_readings_8190 (meter_id INTEGER, index_id INTEGER, "
       "tm INTEGER, value DOUBLE)"});
  ReadingsBasis::PortalMeter(2, "Z8119", 12, 9);
  const int32_t bound = 1700000100;
  b.Raw({"INSERT INTO Z8195 (TM, MEZ, DateiNr, E009, Databox_ID) VALUES (" +
         std::to_string(bound + 3600) + ", 1, 3, 45, 0)"});
  PlainStatusLabel detail;
  auto run = [&](const std::string& name) {
    b.record.iername = name;
    b.record.AnzEing = 9;
    Variant tm_von(int32_t{0});
    Variant von_eing(int32_t{0});
    return Tolv_ZaehlerstaendeEintragen(b.record, b.grid, b.label, detail, nullptr, b.log_grid,
                                        tm_von, von_eing, Variant(int32_t{1}));
  };

  EXPECT_TRUE(run("Z8195").IsEmpty());
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_id, index_id, tm FROM lumio_meter_readings_8190 "
                    "ORDER BY index_id"),
            (Rows{"77|1|" + std::to_string(bound), "77|2|" + std::to_string(bound)}));

  Kommandozeile = "AUTO";
  EXPECT_TRUE(run("Z8119").IsEmpty());
  Kommandozeile.clear();
  EXPECT_NE(b.LogText().find("Fehler beim berechnen Z8119 12 err = "), std::string::npos)
      << b.LogText();
}

}  // namespace
}  // namespace orvo
