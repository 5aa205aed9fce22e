/*
 * Tests the reconnects, the start's opens and CloseAlleDB against a scratch start folder of
 * Mandant 005 whose DB005 folder receives database files made by Make. The fixture records process
 * ends, settings-form calls and message boxes instead of acting on them, so a failed start can be
 * checked without ending the test process. Settings are written to Orvo.INI with SetIni, because
 * each reconnect reloads its DB number's settings from there. Results are read back through each
 * connection's Data Source, its State, the engine-type globals and the day log's lines. Database
 * state is reset both before and after every test.
 */
#include "orvomaster/database/system_connections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/failed_start.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/connection_file.h"
#include "orvomaster/foundation/connection_secrets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/dao_engine.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

// A fresh start folder of Mandant 005 whose database folder holds the base and raw-data
// files; the process end, the settings form and message boxes are recorded.
class SystemConnectionsTest : public ::testing::Test {
 protected:
  // Resets first so connections and settings of an earlier test cannot leak in; BasisDBName is set
  // because ADO_ConnectBasis builds its empty-server default from it without ReadStartConnection
  // running.
  void SetUp() override {
    ResetDatabaseState();
    BasisDBName = "basis.mdb";
    Kommandozeile = "-M005";
    // EndAfterFailedStart ends through this hook, so a failed start only appends its status here.
    SetProcessExit([this](int status) { exits_.push_back(status); });
    SetEinstellungenZeigen([this] { ++settings_shown_; });
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string&) {
      boxes_.push_back(prompt);
      // Only yes/no boxes get answer_, which lets a test steer the raw-data question; every other
      // box is acknowledged with OK.
      return buttons == ui::vbYesNo ? answer_ : ui::vbOK;
    });
  }
  // Clears the hooks set here and those the start functions install (CloseAlleDB, the log-table
  // writer), then resets so connections opened by the test are closed.
  void TearDown() override {
    SetProcessExit(nullptr);
    SetEinstellungenZeigen(nullptr);
    ui::SetMsgBoxAnswerer({});
    SetCloseAlleDB(nullptr);
    SetLogTabellenSchreiber(nullptr);
    ResetDatabaseState();
  }

  // Makes a database file in DB005 and returns its stored path.
  std::string Make(const std::string& name) {
    // The file is created on disk below the folder, but the path returned is the form the program
    // stores, for example ".\DB005\anders.mdb", which is what Data Source is compared with.
    testing::MakeJetFile(folder_ / ("DB005/" + name));
    return DBPath + name;
  }
  static void SetIni(const std::string& section, const std::string& key, const std::string& value) {
    // ASSERT_TRUE needs a void function; a failed write stops the test before a reconnect reads
    // stale settings.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString(section, key, value, kOrvoIni));
  }
  static std::string DataSource(const db::Connection& conn) {
    return vb::CStr(conn.Property("Data Source"));
  }
  // The log's lines without their time stamps.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string log = folder_.Log();
    for (size_t pos = 0; pos < log.size();) {
      const size_t end = log.find("\r\n", pos);
      const std::string line = log.substr(pos, end - pos);
      // Drops the time stamp up to the first tab; with no tab, find gives npos and npos + 1 wraps
      // to 0, keeping the whole line.
      lines.push_back(line.substr(line.find('\t') + 1));
      // A trailing "\r\n" moves pos to the end, so no empty last line is added; a last line
      // without one ends the loop through npos.
      pos = end == std::string::npos ? log.size() : end + 2;
    }
    return lines;
  }

  MandantStartFolder folder_{"005"};
  std::vector<int> exits_;
  std::vector<std::string> boxes_;
  int settings_shown_ = 0;
  int answer_ = ui::vbYes;
};

TEST_F(SystemConnectionsTest, BasisWithoutSettingsOpensTheFileOfTheDatabaseFolder) {
  Make("basis.mdb");
  EXPECT_TRUE(ADO_ConnectBasis());
  EXPECT_EQ(DataSource(adobasis), ".\\DB005\\basis.mdb");
  // ConnectSlot takes the type from the empty DBTyp[0], giving 0 even though the file opened.
  EXPECT_EQ(adobasisTyp, 0);  // the type field stays empty

  // A type 01 setting on a missing file: the old connection is released first, the open fails, and
  // adobasisTyp keeps 0 because only success sets it.
  SetIni("DB005_00", "txtConnectDBNr", "01;;;" + DBPath + "fehlt.mdb;;;;");
  EXPECT_FALSE(ADO_ConnectBasis());
  EXPECT_EQ(adobasis.State(), db::adStateClosed);
  EXPECT_EQ(adobasisTyp, 0);
}

TEST_F(SystemConnectionsTest, RawDataOnAGivenFileThenBackOnTheConfiguredOne) {
  const std::string other = Make("anders.mdb");
  Make("rohdaten.mdb");
  // A given path overrides DBServer[2] for this call only.
  EXPECT_TRUE(ADO_ConnectRohdaten(other));
  EXPECT_EQ(DataSource(rohdaten), other);
  // With no stored setting and an empty path, the file is DBPath plus "rohdaten.mdb"
  // (RohdatenDBName is empty after the reset), and the type is forced to "1".
  EXPECT_TRUE(ADO_ConnectRohdaten(""));
  EXPECT_EQ(DataSource(rohdaten), ".\\DB005\\rohdaten.mdb");
  EXPECT_EQ(DBTyp[2], "1");
  EXPECT_EQ(rohdatenTyp, 1);
}

TEST_F(SystemConnectionsTest, ReadingsWithoutServerFailAndLog) {
  // An empty server is refused before any connect attempt, and exactly one log line records it.
  EXPECT_FALSE(ADO_ConnectZStaende(0));
  EXPECT_EQ(LetzterFehler, "Keine IP bzw. kein DBName angegeben.");
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"Fehler Connect to Lumio errorcoe = Keine IP bzw. kein DBName "
                                     "angegeben."});
}

TEST_F(SystemConnectionsTest, ReadingsDatabaseNameFollowsTheMandant) {
  const std::string file = Make("zst.mdb");
  struct Case {
    const char* mandant;
    int32_t neben;
    const char* expected;
  };
  // 9000 maps its secondary Mandant (9002 gives "_mirv2", 0 keeps "cfg"), 9004 and 9006 ignore it,
  // 9005 has no rule, and an empty suffix reads as -1 and matches nothing.
  for (const Case c : {Case{"9000", 9002, "_mirv2"}, Case{"9000", 9001, "_mirv"},
                       Case{"9000", 0, "cfg"}, Case{"9005", 9002, "cfg"}, Case{"", 9002, "cfg"},
                       Case{"9004", 0, "_mirv4"}, Case{"9006", 1, "_mirv6"}}) {
    MandantSuffix = c.mandant;
    // The section is computed after MandantSuffix changes, since section names carry the Mandant
    // (DB005_01, DB600_03).
    SetIni(DBSektion(vb::Variant::Long(1)), "txtConnectDBNr", "01;;;" + file + ";;cfg;;");
    EXPECT_TRUE(ADO_ConnectZStaende(c.neben)) << LetzterFehler;
    EXPECT_EQ(DBName[1], c.expected) << c.mandant << " " << c.neben;
    EXPECT_EQ(ado_ZStaendeTyp, 1);
  }
}

TEST_F(SystemConnectionsTest, ExportTakesTheReadingsSettingsWithThePortalDatabase) {
  const std::string file = Make("zst.mdb");
  SetIni("DB005_01", "txtConnectDBNr", "01;;;" + file + ";;zst;;");
  // ADO_ConnectExport loads only slot 3, so slot 1 must already be filled for its fields to be
  // copied.
  ADO_InitDatenbanktxtArrays();
  EXPECT_TRUE(ADO_ConnectExport()) << LetzterFehler;
  EXPECT_EQ(DBName[3], "Lu~mio");
  EXPECT_EQ(platform::ini::ReadIniString("DB005_03", "txtConnectDBNr", kOrvoIni),
            "01;;;" + file + ";;Lu~mio;;");
  // Storing also writes a section for engine 01, without the type field.
  EXPECT_EQ(platform::ini::ReadIniString("DB005_03_01", "txtConnect", kOrvoIni),
            ";;" + file + ";;Lu~mio;;");
  EXPECT_EQ(adoExportTyp, 1);
}

TEST_F(SystemConnectionsTest, ExportOfMandant600UsesSqlServerAndLogsNoPassword) {
  // Mandant 600 skips the copy from slot 1; its type "00" reads as 0 and is replaced by "3".
  MandantNr = MandantSuffix = "600";
  SetIni("DB600_03", "txtConnectDBNr", "00;sa;geheim;sqlhost;1433;Online;SQL Server;");
  EXPECT_FALSE(ADO_ConnectExport());
  EXPECT_EQ(DBTyp[3], "3");
  // Nothing is stored for 600, because only the copy branch saves settings.
  EXPECT_EQ(platform::ini::ReadIniString("DB600_03_03", "txtConnect", kOrvoIni), "");
  const std::string log = folder_.ReadFile("DB005/LOG600/261210ed.log");
  EXPECT_NE(log.find("DB Typ : 3\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("DB txt_User : sa\r\n"), std::string::npos);
  EXPECT_NE(log.find("DB txt_IP : sqlhost\r\n"), std::string::npos);
  EXPECT_NE(log.find("Errorcode = "), std::string::npos);
  // The failure log writes type, user, server, port, database and driver one per line, but never
  // the password.
  EXPECT_EQ(log.find("geheim"), std::string::npos);
}

TEST_F(SystemConnectionsTest, StartOpenOnAFreshMandantFolder) {
  Make("basis.mdb");
  Make("Rohdaten.mdb");
  // No zant.conf exists, so the start replaces its lines with DBPath plus basis.mdb on engine 1
  // and opens the raw-data file beside it.
  ADO_OeffneBasisMDB(true, false);
  EXPECT_TRUE(exits_.empty());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(MandantNr, "005");
  EXPECT_EQ(DBTypBasis, 1);
  EXPECT_EQ(RohdatenPfad, ".\\DB005\\");
  EXPECT_EQ(DBVerbindungZant[1], ".\\DB005\\basis.mdb");
  EXPECT_EQ(DataSource(adobasis), ".\\DB005\\basis.mdb");
  EXPECT_EQ(adobasis.State(), db::adStateOpen);
  EXPECT_EQ(DataSource(rohdaten), ".\\DB005\\Rohdaten.mdb");
  EXPECT_EQ(rohdaten.State(), db::adStateOpen);

  // The program end now closes them.
  SetProcessExit([](int) {});
  // ProgrammBeenden calls the CloseAlleDB hook that ADO_OeffneBasisMDB installed; the exit hook is
  // replaced first so the test survives the end.
  ProgrammBeenden();
  SetProcessExit(nullptr);
  EXPECT_EQ(adobasis.State(), db::adStateClosed);
  EXPECT_EQ(rohdaten.State(), db::adStateClosed);
}

// Without an operator the start cannot show the settings form: it logs and ends with a
// non-zero status, and a wrong path never leaves an empty base database behind.
TEST_F(SystemConnectionsTest, MissingBaseDatabaseEndsTheStart) {
  // No operator is present here, so the settings form must not be shown.
  EXPECT_EQ(ActionAfterFailedStart(), FailedStartAction::kExit);
  ADO_OeffneBasisMDB(false, false);
  EXPECT_EQ(exits_, std::vector<int>{kExitStatusDatenbankFehler});
  EXPECT_EQ(settings_shown_, 0);
  ASSERT_EQ(boxes_.size(), 1u);
  // The box names the file and the connection text of adobasis.
  EXPECT_EQ(boxes_[0].rfind("Fehler beim öffnen der Datenbank .\\DB005\\basis.mdb\r"
                            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=.\\DB005\\basis.mdb;"
                            "Jet OLEDB:Database Password=;Persist Security Info=",
                            0),
            0u)
      << boxes_[0];
  // A failed open must not create the missing base file.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DB005/basis.mdb"));
  // The log is Windows-1252: "ö" is one byte there.
  EXPECT_NE(folder_.Log().find("Programmende: Fehler beim \xF6"
                               "ffnen der Datenbank"),
            std::string::npos);

  exits_.clear();
  // With weiterBeiFehler the base failure is ignored, and with frageRohdaten false the raw-data
  // failure is silent too.
  ADO_OeffneBasisMDB(false, true);
  EXPECT_TRUE(exits_.empty());
}

// A server base of zant.conf that does not open: the box shows the connection text of
// adobasis with its password masked, never in clear; so does the log line of the end.
TEST_F(SystemConnectionsTest, TheFailureBoxMasksThePasswordOfTheConnectionText) {
  // Mandant 1450 keeps the zant.conf lines on engine 4; the lines are kind, server, user, password
  // and catalog, each scrambled with kZantConfKey.
  Kommandozeile = "-M1450";
  std::string bytes;
  for (const char* line : {"1", "orahost", "scott", "geheim", "orvo"}) {
    bytes += ZantConfZeileCodieren(line, kZantConfKey) + "\r\n";
  }
  folder_.WriteFile("zant.conf", bytes);
  ReadStartConnection();
  ASSERT_EQ(DBTypBasis, 4);
  // No engine 4 client is installed, so the base open fails and the start ends.
  OpenStartDatabases();
  EXPECT_EQ(exits_, std::vector<int>{kExitStatusDatenbankFehler});
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].rfind("Fehler beim öffnen der Datenbank orahost\rProvider=OraOLEDB", 0), 0u)
      << boxes_[0];
  EXPECT_NE(boxes_[0].find("Data Source=orahost;"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[0].find("User ID=scott;"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[0].find("Password=***;"), std::string::npos) << boxes_[0];
  EXPECT_EQ(boxes_[0].find("geheim"), std::string::npos) << boxes_[0];
  EXPECT_EQ(folder_.Log().find("geheim"), std::string::npos);
}

TEST_F(SystemConnectionsTest, MissingRawDataAsksWhetherToEnd) {
  Make("basis.mdb");
  // frageRohdaten false: the closed raw data raise no box.
  ADO_OeffneBasisMDB(false, false);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(rohdaten.State(), db::adStateClosed);

  // No keeps the program running and opens the settings form instead.
  answer_ = ui::vbNo;
  ADO_OeffneBasisMDB(true, false);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Rohdaten.mdb\r"), std::string::npos);
  EXPECT_NE(boxes_[0].find(" Soll das Programm beendet werden?"), std::string::npos);
  EXPECT_EQ(settings_shown_, 1);
  EXPECT_TRUE(exits_.empty());

  answer_ = ui::vbYes;
  ADO_OeffneBasisMDB(true, false);
  EXPECT_EQ(exits_, std::vector<int>{kExitStatusDatenbankFehler});
}

// The start opens the base database by the start's connection (the file of the database
// folder on the embedded default), whatever the settings of DB number 0 say, and the raw
// data by the settings of DB number 2, falling back on the raw-data file.
TEST_F(SystemConnectionsTest, StartRoadOnTheEmbeddedDefault) {
  Make("basis.mdb");
  Make("Rohdaten.mdb");
  Make("anders.mdb");
  // The start ignores DB number 0's setting and opens the zant.conf lines, here basis.mdb.
  SetIni("DB005_00", "txtConnectDBNr", "01;;;" + DBPath + "anders.mdb;;;;");
  // The configured raw data name a missing file, so the fallback opens Rohdaten.mdb and the result
  // is true.
  SetIni("DB005_02", "txtConnectDBNr", "01;;;" + DBPath + "fehlt.mdb;;;;");
  ReadStartConnection();
  EXPECT_TRUE(OpenStartDatabases());  // the raw data by the fallback
  EXPECT_TRUE(exits_.empty());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(DBTypBasis, 1);
  EXPECT_EQ(DataSource(adobasis), ".\\DB005\\basis.mdb");
  EXPECT_EQ(adobasis.State(), db::adStateOpen);
  EXPECT_EQ(adobasisTyp, 1);
  EXPECT_EQ(DataSource(rohdaten), ".\\DB005\\Rohdaten.mdb");
  EXPECT_EQ(rohdaten.State(), db::adStateOpen);
  EXPECT_EQ(rohdatenTyp, 1);

  // Configured raw data that open are taken as they are.
  ResetDatabaseState();
  SetIni("DB005_02", "txtConnectDBNr", "01;;;" + DBPath + "anders.mdb;;;;");
  ReadStartConnection();
  // False means rohdaten opened by DB number 2's settings rather than by the fallback.
  EXPECT_FALSE(OpenStartDatabases());
  EXPECT_EQ(DataSource(rohdaten), ".\\DB005\\anders.mdb");
  EXPECT_TRUE(exits_.empty());
}

// A base or raw-data database that cannot be opened ends the start with its message.
TEST_F(SystemConnectionsTest, StartRoadEndsWhenADatabaseStaysClosed) {
  struct Case {
    const char* present;
    const char* message;
  };
  for (const Case c :
       {Case{"Rohdaten.mdb", "Fehler beim öffnen der Datenbank .\\DB005\\basis.mdb\r"},
        Case{"basis.mdb", "Fehler beim öffnen der Datenbank .\\DB005\\Rohdaten.mdb\r"}}) {
    // The folder is rebuilt each round so only the case's one file exists: a missing basis.mdb
    // fails the base open, a missing Rohdaten.mdb the raw-data open.
    ResetDatabaseState();
    std::filesystem::remove_all(folder_ / "DB005");
    std::filesystem::create_directories(folder_ / "DB005");
    Make(c.present);
    exits_.clear();
    boxes_.clear();
    ReadStartConnection();
    OpenStartDatabases();
    EXPECT_EQ(exits_, std::vector<int>{kExitStatusDatenbankFehler}) << c.present;
    ASSERT_EQ(boxes_.size(), 1u) << c.present;
    EXPECT_EQ(boxes_[0].rfind(c.message, 0), 0u) << boxes_[0];
  }
}

TEST_F(SystemConnectionsTest, CloseAllLogsOnlyWhatWasOpen) {
  Make("rohdaten.mdb");
  const std::string basis = Make("basis.mdb");
  ASSERT_TRUE(ADO_ConnectRohdaten(""));
  // The base file is opened only through DAO, so adobasis stays closed and logs no "Close DB
  // Basis"; the DAO sweep closes the database and its recordset without a log line.
  auto dao = db::dao::DBEngine().OpenDatabase(basis);
  auto rs = dao.OpenRecordset("t");
  CloseAlleDB();
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Close Alle DB ", "Close DB rohdaten",
                                                  "Fertig DB Close Alle"}));
  EXPECT_EQ(rohdaten.State(), db::adStateClosed);
  EXPECT_FALSE(dao.IsOpen());
}

}  // namespace
}  // namespace orvo
