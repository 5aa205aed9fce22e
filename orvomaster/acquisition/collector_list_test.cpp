#include "orvomaster/acquisition/collector_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/database/table_fields.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
using Names = std::vector<std::string>;

TEST(CollectorListSqlTest, PrefixesAndConditionMakeTheQuery) {
  struct Case {
    int16_t basis;
    const char* prefixes;
    const char* condition;
    const char* where;  // between " SELECT *  From IER" and " ORDER BY IER.IERNAME"
  };
  const Case cases[] = {
      {1, "S;Z;", "", " where (IER.IERNAME Like 'S%') OR (IER.IERNAME Like 'Z%')"},
      {1, "S;Z", "", " where (IER.IERNAME Like 'S%') OR (IER.IERNAME Like 'Z%')"},
      {1, "", "", ""},
      {5, "", " where IER.MODEMNR = 'TCP'", " where IER.MODEMNR = 'TCP'"},
      // The condition holds for every prefix.
      {1, "S;Z;P;", "IER.VERBINDUNG = 'TCP'",
       " where (IER.VERBINDUNG = 'TCP') AND ((IER.IERNAME Like 'S%') OR (IER.IERNAME Like 'Z%')"
       " OR (IER.IERNAME Like 'P%'))"},
      {5, "S;", "IER.EINGAENGE > 3", " where (IER.EINGAENGE > 3) AND ((IER.IERNAME Like 'S%'))"},
      // A base on Oracle lists the names beginning with S, whatever it is asked.
      {4, "Z;P;", "IER.EINGAENGE > 3", " where (IER.IERNAME Like 'S%')"},
      {4, "", "", " where (IER.IERNAME Like 'S%')"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CollectorListSql(c.basis, c.prefixes, c.condition),
              std::string(" SELECT *  From IER") + c.where + " ORDER BY IER.IERNAME")
        << c.basis << " '" << c.prefixes << "' '" << c.condition << "'";
  }
}

// Collectors of the families in the basis of Mandant 005, with the raw data on SQLite.
class CollectorListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rohdatenTyp = 1;
    basis_.Basis({
        "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
        "INSERT INTO MODEM (ModemName, Com, Baud) VALUES ('V11', 'COM3', 9600)",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_POrt) VALUES (1, 'Z2519', 2519, 'TCP', '127.0.0.1', 3, 'Quelm', 10003)",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (2, 'S2820', 2820, 'V11', 4, 'Kesk')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (3, 'T7', 7, 'V11', 4, 'tolv')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (4, 'Z4242', 4242, 'Nirgends', 4, 'Quelm')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (5, 'P5', 5, 'V11', 2, 'Brask')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) "
        "VALUES (6, 'O''Neil', 66, 'V11', 2, 'Brask')",
    });
    // Stored raw rows of the station's memory file 0: the newest is position 18 at Tm 2000.
    basis_.Raw({"CREATE TABLE Z2519 (DateiNr LONG, SatzNr LONG, Tm LONG)",
                "INSERT INTO Z2519 VALUES (0, 17, 1000)",
                "INSERT INTO Z2519 VALUES (0, 18, 2000)"});
  }

  // The collector names of the grid rows below the header.
  Names Listed() const {
    int32_t name_col = -1;
    for (int32_t c = 0; c < grid_.Cols(); ++c) {
      if (vb::UCase(grid_.TextMatrix(0, c)) == "IERNAME") name_col = c;
    }
    Names names;
    for (int32_t r = 1; r < grid_.Rows(); ++r) names.push_back(grid_.TextMatrix(r, name_col));
    return names;
  }
  static bool RawTable(const std::string& name) { return ADO_TabelleVorhanden(name, rohdaten); }

  CollectorBasis basis_;
  platform::ui::FlexGrid grid_;
};

TEST_F(CollectorListTest, ListsTheCollectorsAndMakesTheirRawTables) {
  Names boxes;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& prompt, int, const std::string&) {
    boxes.push_back(prompt);
    return platform::ui::vbOK;
  });
  Kesk_ListeLadenInFlexgrid(adobasis, grid_, "S;Z;P;O;X;", "");
  platform::ui::SetMsgBoxAnswerer({});

  ASSERT_EQ(Listed(), (Names{"O'Neil", "P5", "S2820", "Z2519", "Z4242"}));
  ASSERT_EQ(TolvListe.size(), 6u);
  EXPECT_EQ(TolvListe[0].iername, "");
  EXPECT_EQ(TolvListe[2].iername, "P5");
  EXPECT_EQ(TolvListe[4].iernr, 1);

  EXPECT_TRUE(RawTable("P5"));
  EXPECT_TRUE(RawTable("S2820"));
  EXPECT_FALSE(RawTable("T7"));     // not listed
  EXPECT_FALSE(RawTable("Z4242"));  // its record did not load
  // The station's old table got the later columns and kept its rows.
  EXPECT_TRUE(ADO_FeldExistiert("Z2519", "E003", rohdaten));
  EXPECT_TRUE(ADO_FeldExistiert("Z2519", "Databox_ID", rohdaten));

  EXPECT_TRUE(vb::Right(grid_.TextMatrix(4, 4), 8) == " P=10003") << grid_.TextMatrix(4, 4);
  EXPECT_TRUE(vb::Right(grid_.TextMatrix(3, 4), 8) == " P=10001") << grid_.TextMatrix(3, 4);
  EXPECT_EQ(grid_.TextMatrix(4, 8), "Do  01.01.1970  00:33:20");
  EXPECT_EQ(grid_.TextMatrix(4, 9), "18");

  const std::string log = basis_.LogText();
  EXPECT_NE(log.find("Starte : Sub Kesk_ListeLadenInFlexgrid"), std::string::npos);
  EXPECT_NE(log.find("Fehler ADO_Tolv_GetInfoAll rc=-1  "), std::string::npos);
  EXPECT_NE(log.find("Dauer Kesk_ListeLadenInFlexgrid = "), std::string::npos);
  // A name that cannot name a table is shown to the operator, and the list goes on.
  EXPECT_EQ(boxes,
            Names{"Fehler beim anlegen der Rohdatentabelle für Zeile 1 Datensammler O'Neil"});
}

TEST_F(CollectorListTest, TheConditionHoldsForEveryPrefix) {
  // Z2519 has three inputs: the condition keeps it out although Z is not the first prefix.
  Kesk_ListeLadenInFlexgrid(adobasis, grid_, "S;Z;", "IER.EINGAENGE > 3");
  EXPECT_EQ(Listed(), (Names{"S2820", "Z4242"}));
  EXPECT_EQ(TolvListe.size(), 3u);
}

// Collectors new to the raw data (no raw table yet) load without a failed lookup: they have
// stored nothing, except what the bookkeeping already says. The list then makes their tables.
TEST_F(CollectorListTest, NewCollectorsLoadWithoutAFailedLookup) {
  ADO_RohdatenbankUpdate(rohdaten, true);
  basis_.Raw(
      {"INSERT INTO MinMaxTm (Tabelle, DateiNr, MaxTm, HS_SatzNr) "
       "VALUES ('P5', 0, 7200, 8)"});
  Kesk_ListeLadenInFlexgrid(adobasis, grid_, "S;P;", "");
  ASSERT_EQ(Listed(), (Names{"P5", "S2820"}));
  EXPECT_EQ(TolvListe[1].HS_Datei[0].HS_PosLastRead, 8);
  EXPECT_EQ(TolvListe[1].HS_Datei[0].HS_PosLastReadTm, 7200);
  EXPECT_EQ(TolvListe[2].HS_Datei[0].HS_PosLastRead, 0);
  EXPECT_EQ(TolvListe[2].HS_Datei[0].HS_PosLastReadTm, 0);
  EXPECT_TRUE(RawTable("S2820"));
  Kesk_ListeLadenInFlexgrid(adobasis, grid_, "S;P;", "");  // the tables exist now
  EXPECT_EQ(TolvListe[2].HS_Datei[0].HS_PosLastRead, 0);
  EXPECT_EQ(basis_.LogText().find("Fehler"), std::string::npos) << basis_.LogText();
}

TEST_F(CollectorListTest, NoCollectorGivesTheHeaderAndOneEmptyRecord) {
  TolvListe.resize(4);
  Kesk_ListeLadenInFlexgrid(adobasis, grid_, "Q;", "");
  ASSERT_EQ(TolvListe.size(), 1u);
  EXPECT_EQ(TolvListe[0].iername, "");
  EXPECT_EQ(Listed(), Names{""});  // the grid's one empty row
  const std::string log = basis_.LogText();
  EXPECT_NE(log.find("Dauer Kesk_ListeLadenInFlexgrid = "), std::string::npos);
  EXPECT_EQ(log.find("Fehler"), std::string::npos);
}

}  // namespace
}  // namespace orvo
