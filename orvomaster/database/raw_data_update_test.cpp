/*
 * Tests ADO_RohdatenbankUpdate on Jet databases of Mandant 005, reading each table's columns back
 * as name and DAO type code. The cases cover an empty database and whether the stamp lets the
 * update run. They also cover an older layout that receives only the late columns, a repeat run
 * that adds nothing, and a closed connection that still logs and stamps.
 */
#include "orvomaster/database/raw_data_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ini/ini_file.h"

namespace orvo {
namespace {

namespace db = platform::db;

constexpr const char* kIni = ".\\Orvo.INI";

// The columns of a table in order, each as "name:DAO type", or nothing when it is missing.
std::vector<std::string> Columns(db::Connection& connection, const std::string& table) {
  std::vector<std::string> columns;
  try {
    db::Recordset rs = connection.Execute("SELECT * FROM " + table);
    for (int i = 0; i < rs.FieldCount(); ++i) {
      columns.push_back(rs.Fields(i).Name() + ":" + std::to_string(rs.Fields(i).DaoType()));
    }
  } catch (const std::exception&) {
  }
  return columns;
}

// The first column comes back upper case when the update creates the table; an existing table
// keeps its own spelling, as a later test shows.
const std::vector<std::string> kMinMaxTm = {"TABELLE:10",  "DateiNr:4",  "MinTm:4",    "MaxTm:4",
                                            "HS_SatzNr:4", "MaxDatum:8", "MinDatum:8", "MaxNr:4"};
const std::vector<std::string> kZaehlerStaende = {"LZNR:4", "Tm:4",     "DT:8",     "Ta:4",
                                                  "Idx:4",  "ZStand:7", "Impulse:7"};

// An empty Jet raw-data database of Mandant 005, opened as `rohdaten`.
class RawDataUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    rohdaten = folder_.Open("Rohdaten.mdb");
  }
  void TearDown() override { ResetDatabaseState(); }

  // Reads the stored text as it is, so the test sees exactly what was written.
  std::string Stamp() { return platform::ini::ReadIniString("OrvoMaster005", "OrvoMaster", kIni); }
  void SetStamp(const std::string& value) {
    platform::ini::WritePrivateProfileString("OrvoMaster005", "OrvoMaster", value, kIni);
  }
  bool Logged() {
    // The logged version is written with a decimal comma.
    return folder_.LogText().find("Starte Orvo Master Update2,01") != std::string::npos;
  }

  JetConnectionFolder folder_;
};

TEST_F(RawDataUpdateTest, EmptyDatabaseGetsBothTablesAndTheStamp) {
  ADO_RohdatenbankUpdate(rohdaten, false);
  EXPECT_EQ(Columns(rohdaten, "MinMaxTm"), kMinMaxTm);
  EXPECT_EQ(Columns(rohdaten, "ZaehlerStaende"), kZaehlerStaende);
  EXPECT_TRUE(Logged());
  EXPECT_EQ(Stamp(), "2,01");
}

TEST_F(RawDataUpdateTest, StampDecidesUnlessForced) {
  // Both "2,01" and "2.01" count as current and "3" as higher; without force only "1,5" runs the
  // update.
  struct {
    const char* stamp;
    bool force;
    bool runs;
  } const cases[] = {
      {"2,01", false, false}, {"2.01", false, false}, {"3", false, false},
      {"1,5", false, true},   {"2,01", true, true},   {"3", true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stamp) + (c.force ? " forced" : ""));
    // A fresh database per case, so tables from an earlier run cannot hide whether this one ran.
    rohdaten = folder_.Open("Roh" + std::to_string(++n) + ".mdb");
    SetStamp(c.stamp);
    ADO_RohdatenbankUpdate(rohdaten, c.force);
    EXPECT_EQ(!Columns(rohdaten, "MinMaxTm").empty(), c.runs);
    EXPECT_EQ(Stamp(), c.runs ? "2,01" : c.stamp);  // a higher stamp is lowered when forced
    if (!c.runs) {
      EXPECT_FALSE(Logged());
    }
  }
}

TEST_F(RawDataUpdateTest, ExistingTablesOnlyGetTheLateColumns) {
  // An older layout: MinMaxTm without HS_SatzNr and MaxNr, ZaehlerStaende without Idx and
  // Impulse and with a Single reading.
  rohdaten.Execute("CREATE TABLE MinMaxTm (Tabelle TEXT(10), DateiNr LONG, MinTm LONG)");
  // ZStand as SINGLE (6) shows that an existing column keeps its type instead of becoming Double.
  rohdaten.Execute("CREATE TABLE ZaehlerStaende (Lznr LONG, Tm LONG, ZStand SINGLE)");
  ADO_RohdatenbankUpdate(rohdaten, true);
  EXPECT_EQ(Columns(rohdaten, "MinMaxTm"),
            (std::vector<std::string>{"Tabelle:10", "DateiNr:4", "MinTm:4", "MaxNr:4"}));
  EXPECT_EQ(Columns(rohdaten, "ZaehlerStaende"),
            (std::vector<std::string>{"Lznr:4", "Tm:4", "ZStand:6", "Impulse:7", "Idx:4"}));

  // A second run changes nothing.
  ADO_RohdatenbankUpdate(rohdaten, true);
  // Still five and four columns: neither MaxNr nor the late columns are added twice.
  EXPECT_EQ(Columns(rohdaten, "ZaehlerStaende").size(), 5u);
  EXPECT_EQ(Columns(rohdaten, "MinMaxTm").size(), 4u);
}

TEST_F(RawDataUpdateTest, ClosedConnectionStillWritesTheStamp) {
  // With the connection closed the table steps fail, yet the log line comes before them and the
  // stamp after them.
  rohdaten.Close();
  ADO_RohdatenbankUpdate(rohdaten, true);
  EXPECT_EQ(Stamp(), "2,01");
  EXPECT_TRUE(Logged());
}

}  // namespace
}  // namespace orvo
