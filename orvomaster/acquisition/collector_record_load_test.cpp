/*
 * Tests ADO_Tolv_GetInfoAll against a basis and a raw database that CollectorBasis builds again
 * for every test, with one IER row for each collector kind the loader tells apart and the MODEM,
 * tariff group and meter rows they join. Tests load a fresh TolvTyp by iernr, or by name with
 * iernr 0, through Load, which turns the Variant result into text, and then compare record fields,
 * the log text, or both. Some tests first change globals (FirmenSpMo, MandantNr, BasisDBName, the
 * export settings) or write a counter file, so their expected values hold only after those steps.
 */
#include "orvomaster/acquisition/collector_record_load.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_inputs.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Collectors of every kind the loader tells apart, their links, meters, stored memory-file
// positions and station outputs, in a basis made by the installer and the schema update.
class CollectorRecordLoadTest : public ::testing::Test {
 protected:
  // V11 is a full serial link, TCP has only Com as the text '7', and LOGEM has only a name. Row 7
  // names the link 'Nirgends', which has no MODEM row, and row 8 has a Null node address; both
  // feed the cases below. Tariff group 0, with base tariff 4, is what a meter without a tariff
  // group falls back to.
  void SetUp() override {
    basis_.Basis({
        "INSERT INTO MODEM (ModemName, Com, Baud, SetDefault, InitString, DialCommand, DailTmOut)"
        " VALUES ('V11', 'COM3', 9600, 'ATZ', 'AT&F', 'ATDT', 60)",
        "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
        "INSERT INTO MODEM (ModemName) VALUES ('LOGEM')",
        // iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, Ausgaenge, IERTyp, IP_POrt
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, Ausgaenge, "
        "IERTyp, IP_POrt) VALUES (1, 'Z2519', 2519, 'TCP', ' 127.0.0.1 ', 130, 3, 'Quelm', 10003)",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (2, 'Z0043', 0, 'V11', 16, 'Multibox')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (9, 'Z0042', 42, 'V11', 16, 'Multibox')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (3, 'T7', 7, 'V11', 16, 'tolv')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (4, 'D1', 12, 'V11', 4, 'Dupline')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (5, 'S2820', 2820, 'V11', 24, 'Kesk')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (6, 'O''Neil', 66, 'LOGEM', 4, 'Brask')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE) "
        "VALUES (7, 'X7', 77, 'Nirgends', 4)",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE) "
        "VALUES (8, 'Z4242', Null, 'V11', 4)",
        "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (0, 'ohne', 4)",
        "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (3, 'Wärme', 1)",
    });
    // Meters: lznr, ZQUELLE, EINGNR, STUFE, FAKTOR, IMPULSE, TARIF, TARIFGRP, TARIFGRUPPE,
    // TaGemessen.
    AddMeter("101, 'T7', 1, 1, 0, 0, Null, 1, Null, 7");
    // Meter 102 is the only one with a factor other than 1 or 0 and the only one with 10 pulses,
    // which the loop over the inputs checks for input 2.
    AddMeter("102, 'T7', 2, 1, 2.5, 10, Null, 1, Null, 0");
    AddMeter("103, 'T7', 3, 1, 1, 1, Null, 1, Null, 3");
    // Meters 104 and 105 share the tariff list '3;4;'; only their group names and TaGemessen
    // differ, so the gas group taking TaGemessen 2 instead of the list's first field shows in
    // tariffs 3 and 2.
    AddMeter("104, 'T7', 4, 1, 1, 1, '3;4;', 2, 'Strom', 0");
    AddMeter("105, 'T7', 5, 1, 1, 1, '3;4;', 2, 'Erdgas', 2");
    // Tariff group 0 makes the loader log that no group was assigned, and the input then takes
    // group 0's base tariff of 4.
    AddMeter("106, 'T7', 6, 1, 1, 1, Null, 0, Null, 0");
    // TARIF is Null, so input 7 takes BasisTarif 1 of group 3.
    AddMeter("107, 'T7', 7, 1, 1, 1, Null, 3, Null, 0");
    AddMeter("108, 'T7', 8, 1, 1, 1, '6;', 2, 'Wasser', 0");
    // Meters 201 and 202 of the station sit on inputs 124 and 125; only the first lies within the
    // 124 inputs it loads.
    AddMeter("201, 'Z2519', 124, 1, 1, 1, '2;', 2, Null, 0");
    AddMeter("202, 'Z2519', 125, 1, 1, 1, '2;', 2, Null, 0");
    // 'D0012' is the node address 12 of the Dupline collector D1 as a source name, and the load
    // selects it; meter 302 under the plain name 'D1' is not loaded.
    AddMeter("301, 'D0012', 2, 1, 1, 1, '2;', 2, Null, 0");
    AddMeter("302, 'D1', 3, 1, 1, 1, '2;', 2, Null, 0");
    AddMeter("401, 'O''Neil', 1, 1, 1, 1, '2;', 2, Null, 0");
    // In the raw table Z2519, file 0 holds positions 17 (Tm 1000) and 18 (Tm 2000) and file 1
    // holds position 5 (Tm 1500), so the last stored positions the loader finds are 18/2000 and
    // 5/1500.
    basis_.Raw({"CREATE TABLE Z2519 (DateiNr LONG, SatzNr LONG, Tm LONG)",
                "INSERT INTO Z2519 VALUES (0, 17, 1000)", "INSERT INTO Z2519 VALUES (0, 18, 2000)",
                "INSERT INTO Z2519 VALUES (1, 5, 1500)"});
  }

  // Every meter row gets OFFSET 0, ZNR 'Z' and QuelmTyp 0 added to its ten given values, so only
  // the test that sets OFFSET to Null makes a column Null there.
  void AddMeter(const std::string& values) {
    basis_.Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, STUFE, FAKTOR, IMPULSE, TARIF, "
         "TARIFGRP, TARIFGRUPPE, TaGemessen, OFFSET, ZNR, QuelmTyp) VALUES (" +
         values + ", 0, 'Z', 0)"});
  }

  // Loads `record` by `iernr`; the result as text ("" for Empty).
  static std::string Load(TolvTyp& record, int32_t iernr) {
    // The parameter iernr is a copy passed on by reference, so the loader's writes to it stay
    // local; the record's own iernr field carries the row that was found.
    return vb::CStr(ADO_Tolv_GetInfoAll(record, iernr));
  }

  CollectorBasis basis_;
};

// The fields the cases below look at, as texts.
std::map<std::string, std::string> Fields(const TolvTyp& r) {
  // Numbers go through std::to_string, so a flag set to true reads "-1"; fixed-width texts are
  // compared untrimmed except the three modem strings, which are right-trimmed.
  auto s = [](auto v) { return std::to_string(v); };
  return {
      {"iernr", s(r.iernr)},
      {"iername", r.iername},
      {"KNOTENADR", r.KNOTENADR.str()},
      {"Com", s(r.Com)},
      {"Baud", s(r.Baud)},
      {"AnzEing", s(r.AnzEing)},
      {"IstStation", s(r.IstStation)},
      {"TmBasis", s(r.TmBasis)},
      {"TmIstMEZ", s(r.TmIstMEZ)},
      {"SetDefault", vb::RTrim(r.SetDefault.str())},
      {"InitString", vb::RTrim(r.InitString.str())},
      {"DialCommand", vb::RTrim(r.DialCommand.str())},
      {"IP_Port", s(r.IP_Port)},
      {"MODEMNR", r.MODEMNR},
      {"DailTmOut", s(r.DailTmOut)},
      {"TmOutRead", vb::CStr(vb::Variant(r.TmOutRead))},
      {"TmOutConnect", vb::CStr(vb::Variant(r.TmOutConnect))},
      {"Parity", r.Parity + s(r.DataBits) + s(r.StopBits)},
      {"AnalogEingaenge", s(r.AnalogEingaenge)},
      {"AnzMBusEing", s(r.AnzMBusEing)},
      {"Speichermodell", s(r.Speichermodell)},
      {"HS_AnzDateien", s(r.HS_AnzDateien)},
  };
}

// Each case lists only the fields it checks. Z0043 has node address 0 stored, so the name gives
// 43, held as "43  " in the four-place KNOTENADR. Z4242 has a Null node, which the name fills as
// 4242.
TEST_F(CollectorRecordLoadTest, FixtureRowsGiveTheRecordFields) {
  struct Case {
    const char* what;
    int32_t iernr;
    const char* iername;  // for a load by node address
    std::string result;
    std::map<std::string, std::string> fields;
  };
  const Case cases[] = {
      {"central station on TCP",
       1,
       "",
       "0",
       {{"iername", "Z2519"},
        {"KNOTENADR", "2519"},
        {"AnzEing", "124"},
        {"IstStation", "-1"},
        {"TmBasis", "315532800"},
        {"TmIstMEZ", "0"},
        {"SetDefault", "10003"},
        {"IP_Port", "10003"},
        {"MODEMNR", "127.0.0.1"},
        {"Com", "7"},
        {"Baud", "19200"},
        {"DailTmOut", "90"},
        {"TmOutConnect", "3"},
        {"TmOutRead", "3"},
        {"Parity", "N81"},
        {"AnalogEingaenge", "0"},
        {"AnzMBusEing", "0"},
        {"Speichermodell", "2"}}},
      {"by node address from the name", 0, "Z2519", "0", {{"iernr", "1"}, {"KNOTENADR", "2519"}}},
      {"node address 0 stored, taken from the name", 2, "", "0", {{"KNOTENADR", "43  "}}},
      {"stored node 42 found by the name Z0042",
       0,
       "Z0042",
       "0",
       {{"iernr", "9"}, {"KNOTENADR", "42  "}}},
      {"logger on a serial link",
       3,
       "",
       "0",
       {{"KNOTENADR", "7   "},
        {"Com", "3"},
        {"Baud", "9600"},
        {"SetDefault", "ATZ"},
        {"InitString", "AT&F"},
        {"DialCommand", "ATDT"},
        {"DailTmOut", "60"},
        {"IstStation", "0"},
        {"TmBasis", "0"},
        {"TmIstMEZ", "-1"},
        {"MODEMNR", ""},
        {"HS_AnzDateien", "1"}}},
      {"Dupline", 4, "", "0", {{"Baud", "19200"}, {"IP_Port", "10001"}, {"IstStation", "-1"}}},
      {"S2820", 5, "", "0", {{"AnzEing", "16"}, {"IstStation", "0"}}},
      {"name with an apostrophe", 6, "", "0", {{"iername", "O'Neil"}, {"Com", "1"}}},
      {"Z collector not on TCP keeps the modem's SetDefault",
       8,
       "",
       "0",
       {{"SetDefault", "ATZ"}, {"IstStation", "-1"}, {"KNOTENADR", "4242"}}},
  };
  // Each case starts from a new record, and iername is set before the load because a load with
  // iernr 0 takes its node address from that name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TolvTyp record;
    record.iername = c.iername;
    EXPECT_EQ(Load(record, c.iernr), c.result);
    std::map<std::string, std::string> fields = Fields(record);
    for (const auto& [name, value] : c.fields) EXPECT_EQ(fields[name], value) << name;
  }
}

// The record is filled beforehand so the test can show that a failed load leaves Baud, inputs and
// memory files alone. With iernr 0 KNOTENADR is still written from characters 2 to 5 of the name:
// Z13 gives "0013", and Zab12 gives "ab12", which is no number, so no query runs and nothing is
// logged.
TEST_F(CollectorRecordLoadTest, AMissingRowGivesMinusOneAndLeavesTheRecord) {
  struct Case {
    int32_t iernr;
    const char* iername;
    const char* log;  // what the line names; none when no query ran
    const char* knotenadr;
  };
  const Case cases[] = {
      {99, "Alt", "Kein Eintrag in IER für iernr = 99", "    "},
      {7, "Alt", "Keine Verbindung 'Nirgends' in MODEM für iernr = 7", "    "},
      {0, "Z9999", "Kein Eintrag in IER für KNOTENADR = 9999", "9999"},
      {0, "Z13", "Kein Eintrag in IER für KNOTENADR = 13", "0013"},
      {0, "Zab12", nullptr, "ab12"},  // no number: no query at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iername + std::to_string(c.iernr));
    TolvTyp record;
    record.iername = c.iername;
    record.Baud = 1200;
    record.Eing[1].lznr = 55;
    record.HS_AnzDateien = 3;
    EXPECT_EQ(Load(record, c.iernr), "-1");
    EXPECT_EQ(record.KNOTENADR.str(), c.knotenadr);
    EXPECT_EQ(record.Baud, 1200);
    EXPECT_EQ(record.Eing[1].lznr, 55);
    EXPECT_EQ(record.HS_AnzDateien, 3);
    // Every such log line has the form "Fehler : ADO_Tolv_GetInfoAll für <iername> : <message>".
    if (c.log != nullptr) {
      EXPECT_NE(basis_.LogText().find(std::string("Fehler : ADO_Tolv_GetInfoAll für ") + c.iername +
                                      " : " + c.log),
                std::string::npos)
          << basis_.LogText();
    }
  }
}

// Dropping Zaehler makes the meters query fail after the IER and MODEM rows were read, so -3 comes
// back with Baud already set. The second load depends on the close, the cleared BasisOffen and the
// missing file name together: the basis open fails, and Empty shows as "".
TEST_F(CollectorRecordLoadTest, AFailedMetersQueryOrBasisOpenEndsTheLoad) {
  basis_.Basis({"DROP TABLE Zaehler"});
  TolvTyp record;
  EXPECT_EQ(Load(record, 3), "-3");
  EXPECT_EQ(record.Baud, 9600);  // the master data were read
  EXPECT_NE(basis_.LogText().find("ADO_Tolv_GetInfoAll : "), std::string::npos);

  adobasis.Close();
  BasisOffen = 0;
  BasisDBName = "fehlt.mdb";
  TolvTyp other;
  other.iername = "T7";
  EXPECT_EQ(Load(other, 3), "");
  EXPECT_NE(basis_.LogText().find("Fehler : ADO_Tolv_GetInfoAll für T7 : "), std::string::npos);
  EXPECT_NE(basis_.LogText().find(" Beim öffnen der basis.mdb "), std::string::npos);
}

// T7 has meters on inputs 1 to 8 only, so input 9 shows the defaults a load gives an input that no
// meter fills.
TEST_F(CollectorRecordLoadTest, MetersGiveTheInputsAndTheirTariffs) {
  TolvTyp record;
  ASSERT_EQ(Load(record, 3), "0");
  struct Expected {
    int eing;
    int32_t lznr;
    int tarif;
    double faktor;
  };
  const Expected expected[] = {
      {1, 101, 5, 1},                    // tagemessen 7 capped to 5; factor 0 made 1
      {2, 102, 5, 2.5},                  // tagemessen 0 gives 5
      {3, 103, 3, 1},   {4, 104, 3, 1},  // first field of the tariff list
      {5, 105, 2, 1},                    // a gas group takes tagemessen
      {6, 106, 4, 1},                    // no tariff group: the base tariff of group 0
      {7, 107, 1, 1},                    // no tariff: the base tariff of its group
      {8, 108, 6, 1},                    // water: the first field of the list
      {9, 0, 0, 1},                      // no meter: factor and pulses still 1
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.eing);
    EXPECT_EQ(record.Eing[e.eing].lznr, e.lznr);
    EXPECT_EQ(record.Eing[e.eing].Tarif, e.tarif);
    EXPECT_EQ(record.Eing[e.eing].Faktor, e.faktor);
    EXPECT_EQ(record.Eing[e.eing].impulse, e.eing == 2 ? 10 : 1);
  }
  // The node address in the message keeps its padding: "7   " from the four-place KNOTENADR,
  // followed by a blank.
  EXPECT_NE(basis_.LogText().find("Fehler : Dem Eing 6 auf 7    wurde keine Tarifgruppe "
                                  "zugewiesen. [lznr=106]"),
            std::string::npos);
}

// The Null OFFSET fails one assignment of meter 103, which is logged with the phase reached (-10).
// Zname and Tarif of the same meter are still set, so the fault skips only that step.
TEST_F(CollectorRecordLoadTest, AFaultInOneColumnIsLoggedAndTheLoadGoesOn) {
  basis_.Basis({"UPDATE Zaehler SET OFFSET = Null, ZNAME = 'Halle' WHERE LZNR = 103"});
  TolvTyp record;
  ASSERT_EQ(Load(record, 3), "0");
  EXPECT_EQ(record.Eing[3].lznr, 103);
  EXPECT_EQ(record.Eing[3].Zname, "Halle");
  EXPECT_EQ(record.Eing[3].Tarif, 3);
  EXPECT_NE(basis_.LogText().find("Fehler : ADO_Tolv_GetInfoAll für T7 : Unzulässige Verwendung "
                                  "von Null status = -10"),
            std::string::npos);
}

// The station loads 124 inputs, the Dupline collector with node 12 selects its meters by "D0012",
// and the apostrophe in O'Neil does not break the meters query.
TEST_F(CollectorRecordLoadTest, InputLimitDuplineSourceAndApostrophe) {
  TolvTyp station;
  ASSERT_EQ(Load(station, 1), "0");
  EXPECT_EQ(station.Eing[124].lznr, 201);
  EXPECT_EQ(station.Eing[125].lznr, 0);  // beyond the 124 inputs of a full load

  TolvTyp dupline;
  ASSERT_EQ(Load(dupline, 4), "0");
  EXPECT_EQ(dupline.Eing[2].lznr, 301);  // selected as D0012
  EXPECT_EQ(dupline.Eing[3].lznr, 0);

  TolvTyp named;
  ASSERT_EQ(Load(named, 6), "0");
  EXPECT_EQ(named.Eing[1].lznr, 401);
}

// Output number 2 with LBraskNr 1 belongs to the station with iernr 1, so it lands in Ausg[2] with
// its name and Prio. Ausg[0], which no row fills, has MessEing -1.
TEST_F(CollectorRecordLoadTest, StoredPositionsCatalogueAndOutputs) {
  basis_.Basis({"INSERT INTO Ausgaenge (LBraskNr, Nr, AusgName, Prio) VALUES (1, 2, 'Pumpe', 3)"});
  TolvTyp record;
  ASSERT_EQ(Load(record, 1), "0");
  // A Quelm station: counter file and switching actions.
  ASSERT_EQ(record.HS_AnzDateien, 2);
  // For this Quelm station the catalogue holds 2 files, the first numbered 4 and the second with 9
  // inputs, and each takes the last stored position of its DateiNr from the raw table.
  EXPECT_EQ(record.HS_Datei[0].HS_Nr, 4);
  EXPECT_EQ(record.HS_Datei[1].HS_AnzEing, 9);
  EXPECT_EQ(record.HS_Datei[0].HS_PosLastRead, 18);
  EXPECT_EQ(record.HS_Datei[0].HS_PosLastReadTm, 2000);
  EXPECT_EQ(record.HS_Datei[1].HS_PosLastRead, 5);
  EXPECT_EQ(record.HS_Datei[1].HS_PosLastReadTm, 1500);
  // The peak storage place is the last position of file 0, 18 at Tm 2000.
  EXPECT_EQ(record.PeakAktSpeicherPlatz, 18);
  EXPECT_EQ(record.PeakAktSpeicherPlatzTm, 2000);
  EXPECT_EQ(record.Ausg[2].AusgName, "Pumpe");
  EXPECT_EQ(record.Ausg[2].Prio, 3);
  EXPECT_EQ(record.Ausg[0].MessEing, -1);

  // A collector without a raw table has no stored positions.
  TolvTyp other;
  // A preset position of 9 shows that a load sets the positions to 0 when the collector has no raw
  // table.
  other.HS_Datei[0].HS_PosLastRead = 9;
  ASSERT_EQ(Load(other, 3), "0");
  EXPECT_EQ(other.HS_Datei[0].HS_PosLastRead, 0);
}

// A counter file of meter 103, tariff 3 (input 3 of T7): first Tm 1000, last Tm 5000 with the
// reading 4711.5.
void WriteCounterFile() { CollectorBasis::CounterFile(103, 3, 1000, 5000, 4711.5); }

// From its counter file input 3 gets the first Tm as TmVon, and the last Tm with its reading as
// the peak values; input 4 has no file and stays at 0.
TEST_F(CollectorRecordLoadTest, CounterFilesGiveTheLastValues) {
  WriteCounterFile();
  TolvTyp record;
  ASSERT_EQ(Load(record, 3), "0");
  EXPECT_EQ(record.Eing[3].TmVon, 1000);
  EXPECT_EQ(record.Eing[3].PeakLastReadTm, 5000);
  EXPECT_EQ(record.Eing[3].PeakLastReadZStand, 4711.5);
  EXPECT_EQ(record.Eing[4].PeakLastReadTm, 0);  // no file

  // Without readLast the files are not read.
  TolvTyp unread;
  // iernr is a named variable because the loader takes it by non-const reference.
  int32_t iernr = 3;
  ASSERT_EQ(vb::CStr(ADO_Tolv_GetInfoAll(unread, iernr, false)), "0");
  EXPECT_EQ(unread.Eing[3].PeakLastReadTm, 0);
}

// A company storage model of 8 with a counter file present yields 10. With MandantNr "1450" the
// model is 4, and input 3 reads ZaehlerStaende instead: its earliest row gives TmVon 700 and its
// latest gives Tm 800 with reading 8.5. The preset 77 on input 1 is cleared, as its meter has no
// readings.
TEST_F(CollectorRecordLoadTest, StorageModelFromCompanyAndMandant1450) {
  WriteCounterFile();
  FirmenSpMo = 8;
  TolvTyp record;
  ASSERT_EQ(Load(record, 3), "0");
  EXPECT_EQ(record.Speichermodell, 10);

  MandantNr = "1450";
  basis_.Basis({"INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (103, 700, 7.5, 3)",
                "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (103, 800, 8.5, 3)"});
  TolvTyp other;
  other.Eing[1].PeakLastReadTm = 77;
  ASSERT_EQ(Load(other, 3), "0");
  EXPECT_EQ(other.Speichermodell, 4);
  EXPECT_EQ(other.Eing[1].PeakLastReadTm, 0);
  // Input 3 takes its last reading from the readings table, not from its counter file.
  EXPECT_EQ(other.Eing[3].PeakLastReadTm, 800);
  EXPECT_EQ(other.Eing[3].TmVon, 700);
  EXPECT_EQ(other.Eing[3].PeakLastReadZStand, 8.5);
}

// A load opens the portal connection when it is not open, by the settings ADO_ConnectExport
// takes (here the readings database's, the default of the export).
TEST_F(CollectorRecordLoadTest, TheLoadOpensTheExportConnection) {
  // An empty readings database and a txtConnectDBNr entry pointing at it are created, and the
  // arrays are rebuilt from the ini file, so that adoExport is still closed before the load and
  // open after it; LetzterFehler explains a failure.
  platform::db::OpenSqliteSession(basis_ / "DB005/zst.mdb", /*create=*/true);
  ASSERT_TRUE(platform::ini::WritePrivateProfileString(
      "DB005_01", "txtConnectDBNr", "01;;;" + DBPath + "zst.mdb;;zst;;", kOrvoIni));
  ADO_InitDatenbanktxtArrays();
  ASSERT_NE(adoExport.State(), platform::db::adStateOpen);
  TolvTyp record;
  ASSERT_EQ(Load(record, 3), "0");
  EXPECT_EQ(adoExport.State(), platform::db::adStateOpen) << LetzterFehler;
  EXPECT_EQ(record.iername, "T7");
}

// Counters, status, slave version and the online flag set between the loads survive the reload,
// while Baud and the inputs are read again. Eing[9] goes back to 0 because no meter covers it, and
// Status compares as "Ok    " because its width is fixed.
TEST_F(CollectorRecordLoadTest, AReloadKeepsTheDeviceStateAndRefreshesMasterData) {
  TolvTyp record;
  ASSERT_EQ(Load(record, 3), "0");
  record.AnzSend = 12;
  record.AnzFehler = 2;
  record.Status = "Ok";
  record.SlaveVersion = "V1.08/V1.08";
  record.OnlineLesen = 1;
  record.Baud = 300;
  record.Eing[1].lznr = 999;
  record.Eing[9].lznr = 999;

  ASSERT_EQ(Load(record, 3), "0");
  EXPECT_EQ(record.AnzSend, 12);
  EXPECT_EQ(record.AnzFehler, 2);
  EXPECT_EQ(record.Status.str(), "Ok    ");
  EXPECT_EQ(record.SlaveVersion, "V1.08/V1.08");
  EXPECT_EQ(record.OnlineLesen, 1);
  EXPECT_EQ(record.Baud, 9600);
  EXPECT_EQ(record.Eing[1].lznr, 101);
  EXPECT_EQ(record.Eing[9].lznr, 0);
}

// The test changes the copy in AktTolv and checks that the list entry keeps its own MsgRead and
// Eing texts.
TEST_F(CollectorRecordLoadTest, ACopyIntoAktTolvIsIndependent) {
  TolvListe.resize(2);
  ASSERT_EQ(Load(TolvListe[1], 3), "0");
  AktTolv = TolvListe[1];
  AktTolv.MsgRead = "y0007x";
  AktTolv.Eing[1].Zname = "anders";
  EXPECT_EQ(TolvListe[1].MsgRead, "");
  EXPECT_EQ(TolvListe[1].Eing[1].lznr, 101);
  EXPECT_EQ(TolvListe[1].Eing[1].Zname, "");
}

}  // namespace
}  // namespace orvo
