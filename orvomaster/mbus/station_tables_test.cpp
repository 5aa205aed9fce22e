// The station M-Bus tables on SQLite and the store run that decodes a job's telegrams through
// the built four-channel control into them and into the index list.
#include "orvomaster/mbus/station_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/table_fields.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/mbus/testing/mbus_control_registry.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// A status label that keeps every caption it was given.
class RecordingLabel : public PlainStatusLabel {
 public:
  void SetCaption(std::string_view caption) override {
    captions.emplace_back(caption);
    PlainStatusLabel::SetCaption(caption);
  }
  std::vector<std::string> captions;
};

// The columns of a table of the raw-data database, as its first row's field names.
std::vector<std::string> Columns(const std::string& table) {
  platform::db::Recordset rs;
  rs.Open("SELECT * FROM " + table, rohdaten);
  std::vector<std::string> names;
  for (int i = 0; i < rs.FieldCount(); ++i) names.push_back(vb::LCase(rs.Fields(i).Name()));
  rs.Close();
  return names;
}

class StationTablesTest : public ::testing::Test {
 protected:
  StationTablesTest() {
    ResetMBusState();
    liste_.resize(1);  // row 0: the header
    for (const char* name : {"Z4711", "z4712", "T0012", "Z47;13"}) {
      TolvTyp t;
      t.iername = name;
      liste_.push_back(t);
    }
    station_.iername = "Z4711";
  }
  ~StationTablesTest() override { ResetMBusState(); }

  MeterBasis basis_{"001"};
  std::vector<TolvTyp> liste_;
  TolvTyp station_;
  RecordingLabel label_;
};

TEST_F(StationTablesTest, TablesAreMadeForCentralStationsOnlyAndOlderOnesExtended) {
  basis_.Raw(
      {"CREATE TABLE Z4799_MB (nr INTEGER PRIMARY KEY, KanalNr INTEGER, MB_TmRead "
       "INTEGER)"});
  TolvTyp older;
  older.iername = "Z4799";
  liste_.push_back(older);
  Quelm_MBusTabelle_ErzeugenADO(liste_);
  EXPECT_EQ(Columns("Z4711_MB"),
            (std::vector<std::string>{"nr", "kanalnr", "mb_id", "lznr", "mb_tmread", "anz",
                                      "mb_tmread_datum", "mb_txt"}));
  EXPECT_FALSE(ADO_TabelleVorhanden("z4712_MB", rohdaten));
  EXPECT_FALSE(ADO_TabelleVorhanden("T0012_MB", rohdaten));
  EXPECT_EQ(Columns("Z4799_MB"),
            (std::vector<std::string>{"nr", "kanalnr", "mb_tmread", "lznr", "mb_id"}));
  // A second start changes nothing.
  Quelm_MBusTabelle_ErzeugenADO(liste_);
  EXPECT_EQ(Columns("Z4711_MB").size(), 8u);
}

TEST_F(StationTablesTest, TheStoreRunKeepsOneRowPerAcceptedTelegram) {
  testing::MBusControlRegistry registry;
  Quelm_MBusTabelle_ErzeugenADO(liste_);
  basis_.Basis({"INSERT INTO zaehler (LZNR, ZNAME, MB_Id) VALUES (17, 'Wärme', '44493951')"});
  std::vector<std::string> texte = {testing::MBusFrameHex("ELS_Elster-F96-Plus"),
                                    testing::MBusFrameHex("EMU_EMU-Professional-375-M-Bus"),
                                    "68AA16", "E5", "105BFE5916"};
  std::vector<int32_t> zeiten = {1700000000, 1700000100, 1700000200, 1700000300, 1700000400};
  EXPECT_EQ(
      Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(rohdaten, station_, texte, zeiten, label_), 2)
      << LetzterFehler;
  EXPECT_EQ(RawRows(rohdaten, "SELECT KanalNr, MB_Id, lznr, MB_TmRead, Anz, MB_txt = '" + texte[0] +
                                  "' FROM Z4711_MB ORDER BY nr"),
            (std::vector<std::string>{"1|44493951|17|1700000000|1|1", "2|32629|0|1700000100|1|0"}));
  // The 6- and 2-character texts never reach the control; the short frame is refused.
  EXPECT_EQ(label_.captions,
            (std::vector<std::string>{"Seichern MBuszähler 1 von 5", "Seichern MBuszähler 2 von 5",
                                      "Seichern MBuszähler 5 von 5"}));
  EXPECT_GT(std::stoi(RawRows(adobasis, "SELECT Count(*) FROM MB_IndexListe WHERE Lznr = 17")[0]),
            0);
  // The same telegrams again: new rows with Anz 1, no index row more.
  const std::string index_rows = RawRows(adobasis, "SELECT Count(*) FROM MB_IndexListe")[0];
  EXPECT_EQ(
      Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(rohdaten, station_, texte, zeiten, label_), 2);
  EXPECT_EQ(RawRows(rohdaten, "SELECT Count(*), Max(Anz) FROM Z4711_MB")[0], "4|1");
  EXPECT_EQ(RawRows(adobasis, "SELECT Count(*) FROM MB_IndexListe")[0], index_rows);
}

TEST_F(StationTablesTest, FailuresOfTheStoreRun) {
  Quelm_MBusTabelle_ErzeugenADO(liste_);
  std::vector<std::string> texte = {testing::MBusFrameHex("ELS_Elster-F96-Plus")};
  std::vector<int32_t> zeiten = {1700000000};
  {
    // Not registered: -2 before any row, and the daily log says why.
    testing::MBusControlRegistry unregistered(false);
    EXPECT_EQ(
        Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(rohdaten, station_, texte, zeiten, label_),
        -2);
    EXPECT_NE(basis_.LogText().find("Fehler in Quelm_MBus_LetzteAuslesungEingangAlleSpeichern : "),
              std::string::npos);
  }
  testing::MBusControlRegistry registry;
  // A station without its table stores nothing; a name that is no table name never reaches SQL.
  TolvTyp ohne;
  ohne.iername = "Z9999";
  EXPECT_EQ(Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(rohdaten, ohne, texte, zeiten, label_),
            0);
  ohne.iername = "Z1; DROP TABLE zaehler";
  EXPECT_EQ(Quelm_MBus_LetzteAuslesungEingangAlleSpeichern(rohdaten, ohne, texte, zeiten, label_),
            -2);
  EXPECT_EQ(RawRows(rohdaten, "SELECT Count(*) FROM Z4711_MB")[0], "0");
}

TEST_F(StationTablesTest, TheReadDatesPathCountsARepeatedTelegram) {
  Quelm_MBusTabelle_ErzeugenADO(liste_);
  const std::string t = testing::MBusFrameHex("ELS_Elster-F96-Plus");
  EXPECT_EQ(Quelm_MBus_LetzteAuslesungEingangSpeichern(rohdaten, station_, 0, t, 0, 17, label_), 0);
  EXPECT_EQ(
      Quelm_MBus_LetzteAuslesungEingangSpeichern(rohdaten, station_, 0, "68AA16", 5, 17, label_),
      0);
  EXPECT_EQ(
      Quelm_MBus_LetzteAuslesungEingangSpeichern(rohdaten, station_, 0, t, 1700000000, 17, label_),
      1);
  EXPECT_EQ(
      Quelm_MBus_LetzteAuslesungEingangSpeichern(rohdaten, station_, 0, t, 1700000000, 17, label_),
      1);
  EXPECT_EQ(label_.Caption(), "Seichern MBuszähler 1");
  EXPECT_EQ(RawRows(rohdaten, "SELECT KanalNr, lznr, MB_TmRead, Anz FROM Z4711_MB"),
            (std::vector<std::string>{"0|17|1700000000|2"}));
}

}  // namespace
}  // namespace orvo
