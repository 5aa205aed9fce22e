// The collector load with the basis and the raw data on the private MariaDB server (engine 5).
#include <gtest/gtest.h>

#include <string>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_list_mariadb_fixture.h"
#include "orvomaster/database/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// The tables the load reads, with the columns it names, and a station, a logger whose name
// holds an apostrophe, their meters, a stored memory position and an output.
class CollectorRecordLoadMariaDbTest : public CollectorMariaDbTest {
 protected:
  void SetUp() override {
    SetUpWith({
        "CREATE TABLE Z2519 (DateiNr INT, SatzNr INT, Tm INT)",
        "INSERT INTO MODEM (ModemName, Com, Baud, SetDefault) VALUES "
        "('TCP', '7', Null, Null), ('V11', 'COM3', 9600, 'ATZ')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
        "Ausgaenge, IERTyp, IP_POrt) VALUES "
        "(1, 'Z2519', 2519, 'TCP', ' 127.0.0.1 ', 130, 2, 'Quelm', 10003), "
        "(6, 'O''Neil', 66, 'V11', Null, 4, 0, 'Tolv', Null), "
        "(7, 'X7', 77, 'Nirgends', Null, 4, 0, 'Tolv', Null)",
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, STUFE, ZNR, FAKTOR, IMPULSE, `OFFSET`, "
        "TARIF, TARIFGRP, TARIFGRUPPE, TaGemessen, QuelmTyp) VALUES "
        "(201, 'Z2519', 124, 1, 'a', 0, 1, 0, '2;', 2, Null, 0, 0), "
        "(202, 'Z2519', 125, 1, 'b', 1, 1, 0, '2;', 2, Null, 0, 0), "
        "(401, 'O''Neil', 1, 1, 'c', 1, 1, 0, Null, 3, Null, 0, 0), "
        "(402, 'O''Neil', 2, 1, 'd', 1, 1, 0, Null, 1, Null, 9, 0)",
        "INSERT INTO TAGRP VALUES (3, 'Wärme', 2)",
        "INSERT INTO Z2519 VALUES (0, 17, 1000), (0, 18, 2000)",
        "INSERT INTO Ausgaenge (Nr, LBraskNr, AusgName, SchaltProgNr) VALUES "
        "(1, 1, 'Pumpe', 3), (40, 1, 'Weit', 1)",
    });
  }

  static std::string Load(TolvTyp& record, int32_t iernr) {
    return vb::CStr(ADO_Tolv_GetInfoAll(record, iernr));
  }
};

TEST_F(CollectorRecordLoadMariaDbTest, LoadsTheSameRecordAsOnTheEmbeddedEngine) {
  TolvTyp station;
  ASSERT_EQ(Load(station, 1), "0");
  EXPECT_EQ(station.KNOTENADR.str(), "2519");
  EXPECT_EQ(station.AnzEing, 124);
  EXPECT_EQ(vb::RTrim(station.SetDefault.str()), "10003");
  EXPECT_EQ(station.TmBasis, 315532800);
  EXPECT_EQ(station.MODEMNR, "127.0.0.1");
  EXPECT_EQ(station.Com, 7);
  EXPECT_EQ(station.Eing[124].lznr, 201);
  EXPECT_EQ(station.Eing[124].Faktor, 1);
  EXPECT_EQ(station.Eing[124].Tarif, 2);
  EXPECT_EQ(station.Eing[125].lznr, 0);
  EXPECT_EQ(station.HS_AnzDateien, 2);
  EXPECT_EQ(station.HS_Datei[0].HS_PosLastRead, 18);
  EXPECT_EQ(station.PeakAktSpeicherPlatzTm, 2000);
  EXPECT_EQ(station.Ausg[1].AusgName, "Pumpe");
  EXPECT_EQ(station.Ausg[1].SchaltProgNr, 3);

  // The catalogue was saved and is read back on the next load.
  db::Recordset rows;
  rows.Open("SELECT COUNT(*) AS n FROM HS_Dateien WHERE LTolvNr = 1", adobasis);
  EXPECT_EQ(vb::CStr(rows.Fields("n").Value()), "2");
  rows.Close();

  TolvTyp by_node;
  by_node.iername = "Z2519";
  ASSERT_EQ(Load(by_node, 0), "0");
  EXPECT_EQ(by_node.iernr, 1);

  TolvTyp named;
  ASSERT_EQ(Load(named, 6), "0");
  EXPECT_EQ(named.iername, "O'Neil");
  EXPECT_EQ(named.Com, 3);
  EXPECT_EQ(named.IstStation, 0);
  EXPECT_EQ(named.Eing[1].lznr, 401);
  EXPECT_EQ(named.Eing[1].Tarif, 2);  // the base tariff of group 3
  EXPECT_EQ(named.Eing[2].Tarif, 5);  // tagemessen 9 capped

  TolvTyp missing;
  EXPECT_EQ(Load(missing, 7), "-1");
  EXPECT_NE(folder_->Log().find("Keine Verbindung 'Nirgends' in MODEM"), std::string::npos);
}

}  // namespace
}  // namespace orvo
