#include "orvomaster/database/connect_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/database_compaction.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/installation_lock.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/lock_holder_process.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/connection_string.h"
#include "platform/db/dao_engine.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

class ConnectEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDatabaseState(); }
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer({});
    ResetDatabaseState();
  }

  // A database file in the Mandant's folder; its stored path and its path here.
  std::string MakeBasis(const std::string& name = "basis.mdb") {
    testing::MakeJetFile(folder_ / ("DB005/" + name));
    return DBPath + name;
  }

  MandantStartFolder folder_{"005"};
};

TEST_F(ConnectEngineTest, OdbcTextIsLetterForLetterAndQuotesWhatWouldBreakIt) {
  EXPECT_EQ(OdbcVerbindungsText("MySQL ODBC 5.1 Driver", "_", "127.0.0.1", "3306", "root", "pw"),
            "DRIVER={MySQL ODBC 5.1 Driver}; DATABASE=_; SERVER=127.0.0.1; Port=3306; UID=root; "
            "PWD=pw; Option=3");
  EXPECT_EQ(OdbcVerbindungsText("d", "db", "s", "1", "u", "a;b}c"),
            "DRIVER={d}; DATABASE=db; SERVER=s; Port=1; UID=u; PWD={a;b}}c}; Option=3");
}

// A value that starts with a quote mark is braced, so that reading the text back takes it as
// one value: the masked text keeps the password hidden and the parse finds every key.
TEST_F(ConnectEngineTest, OdbcTextBracesAValueThatStartsWithAQuote) {
  const std::string text = OdbcVerbindungsText("d", "db", "'s", "1", "\"u", "geheim");
  EXPECT_EQ(text, "DRIVER={d}; DATABASE=db; SERVER={'s}; Port=1; UID={\"u}; PWD=geheim; Option=3");
  EXPECT_EQ(db::PasswordsMasked(text),
            "DRIVER={d}; DATABASE=db; SERVER={'s}; Port=1; UID={\"u}; PWD=***; Option=3");
  const std::vector<db::ConnectionPart> parts = db::ParseConnectionString(text);
  EXPECT_EQ(db::ConnectionValue(parts, "UID"), "\"u");
  EXPECT_EQ(db::ConnectionValue(parts, "PWD"), "geheim");
}

TEST_F(ConnectEngineTest, AccessFileIsRecognisedByItsName) {
  const std::string server = MakeBasis("basis.MDB");
  db::Connection conn;
  int16_t typ = 0;
  std::string dbname, treiber;
  EXPECT_EQ(ADO_ConnectDB(conn, typ, "", "", server, "", dbname, treiber, false), -1);
  EXPECT_EQ(typ, 1);
  EXPECT_EQ(treiber, "Microsoft.Jet.OLEDB.4.0");
  EXPECT_EQ(conn.State(), db::adStateOpen);
  EXPECT_EQ(conn.Mode(), db::adModeReadWrite);
}

TEST_F(ConnectEngineTest, HexPasswordReachesTheProviderAsPlainText) {
  const std::string server = MakeBasis();
  for (const std::string plain : {"geheim", "x&hy"}) {
    const std::string stored = plain == "geheim" ? PasswortFuerIni(plain) : plain;
    db::Connection conn;
    int16_t typ = 1;
    std::string dbname, treiber;
    ASSERT_EQ(ADO_ConnectDB(conn, typ, "", stored, server, "", dbname, treiber, false), -1);
    EXPECT_EQ(vb::CStr(conn.Property("Jet OLEDB:Database Password")), plain);
  }
}

TEST_F(ConnectEngineTest, FailuresBeforeAndAtTheEngine) {
  db::Connection conn;
  int16_t typ = 4;
  std::string dbname, treiber;
  EXPECT_EQ(ADO_ConnectDB(conn, typ, "u", "p", "", "", dbname, treiber, false), 0);
  EXPECT_EQ(LetzterFehler, "dbDataSource = ''");

  typ = 7;
  EXPECT_EQ(ADO_ConnectDB(conn, typ, "u", "p", "host", "", dbname, treiber, false), 0);
  EXPECT_EQ(LetzterFehler, "DB Flag nicht bekannt...");

  // A wrong path never makes an empty database file.
  typ = 1;
  EXPECT_EQ(ADO_ConnectDB(conn, typ, "", "", DBPath + "fehlt.mdb", "", dbname, treiber, false), 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DB005/fehlt.mdb"));
  EXPECT_NE(LetzterFehler, "");
}

// The connection texts of the server engines, checked as texts: the drivers are not on this
// machine, so each open fails with the driver's reason and never with the password.
TEST_F(ConnectEngineTest, ServerEngineTextsAndClearErrors) {
  struct Case {
    int16_t typ;
    const char* provider;
  };
  for (const Case c : {Case{2, "SQLNCLI.1"}, Case{3, "SQLOLEDB"}}) {
    db::Connection conn;
    int16_t typ = c.typ;
    std::string dbname = "Online", treiber = "SQL Server";
    EXPECT_EQ(ADO_ConnectDB(conn, typ, "sa", "Pw;1", "sqlhost", "1433", dbname, treiber, false), 0);
    EXPECT_EQ(conn.ConnectionString(),
              std::string("Provider=") + c.provider +
                  ";DRIVER={SQL Server}; DATABASE=Online; SERVER=sqlhost; Port=1433; UID=sa; "
                  "Option=3");
    EXPECT_EQ(vb::CStr(conn.Property("Initial Catalog")), "Online");
    EXPECT_NE(LetzterFehler.find("SQL Server"), std::string::npos) << LetzterFehler;
    EXPECT_EQ(LetzterFehler.find("Pw;1"), std::string::npos);
  }

  db::Connection conn;
  int16_t typ = 4;
  std::string dbname, treiber;
  EXPECT_EQ(ADO_ConnectDB(conn, typ, "scott", "tiger", "orahost", "", dbname, treiber, false), 0);
  const std::string text = conn.ConnectionString();
  EXPECT_EQ(text.rfind("Provider=OraOLEDB.Oracle.1;Data Source=orahost;User ID=scott;", 0), 0u)
      << text;
  EXPECT_EQ(text.find("tiger"), std::string::npos);
  EXPECT_NE(LetzterFehler.find("Oracle"), std::string::npos) << LetzterFehler;
  EXPECT_EQ(LetzterFehler.find("tiger"), std::string::npos);
}

// A driver's message keeps its words whatever the password's letters: with the one-letter
// password "p" the missing driver "packet" is named as it is, nothing in it masked.
TEST_F(ConnectEngineTest, ADriverErrorKeepsTheLettersOfAShortPassword) {
  db::Connection conn;
  int16_t typ = 5;
  std::string dbname = "_", treiber = "packet";
  EXPECT_EQ(ADO_ConnectDB(conn, typ, "u", "p", "127.0.0.1", "1", dbname, treiber, false), 0);
  EXPECT_NE(LetzterFehler.find("\"packet\""), std::string::npos) << LetzterFehler;
  EXPECT_EQ(LetzterFehler.find("***"), std::string::npos) << LetzterFehler;
}

TEST_F(ConnectEngineTest, DefaultUsersReachThePortalDatabaseOutsideMandant2230) {
  struct Case {
    const char* mandant;
    const char* user;
    const char* expected;
  };
  for (const Case c :
       {Case{"005", "root", "lu~mio"}, Case{"2230", "root", "_"}, Case{"", "root", "lu~mio"},
        Case{"005", "csqfamtms", "lu~mio"}, Case{"005", "other", "_"}}) {
    MandantNr = c.mandant;
    db::Connection conn;
    int16_t typ = 5;
    std::string dbname = "_", treiber = "MySQL ODBC 5.1 Driver";
    // Port 1 on the loopback refuses at once.
    EXPECT_EQ(ADO_ConnectDB(conn, typ, c.user, "pw", "127.0.0.1", "1", dbname, treiber, false), 0);
    EXPECT_EQ(dbname, c.expected) << c.mandant << " " << c.user;
    EXPECT_EQ(conn.CursorLocation(), db::adUseClient);
    EXPECT_NE(conn.ConnectionString().find(std::string("DATABASE=") + c.expected + ";"),
              std::string::npos);
  }
}

TEST_F(ConnectEngineTest, StartOpenKeepsOpenConnectionsAndRejectsUnknownTypes) {
  const std::string server = MakeBasis();
  std::string shown;
  platform::ui::SetMsgBoxAnswerer([&shown](const std::string& prompt, int, const std::string&) {
    shown = prompt;
    return platform::ui::vbOK;
  });
  db::Connection conn;
  EXPECT_EQ(ADO_ConnectDBStart(conn, 6, "", "", server, "", ""), 0);
  EXPECT_EQ(shown, "Keine gültige Datenbank!");
  EXPECT_EQ(conn.Provider(), "MSDASQL");

  EXPECT_EQ(ADO_ConnectDBStart(conn, 1, "", "", server, "1", ""), -1);
  EXPECT_EQ(ADO_ConnectDBStart(conn, 1, "", "", "anything else", "1", ""), -1);
  EXPECT_EQ(conn.State(), db::adStateOpen);

  // Engine 5 takes the main window's driver.
  AktMySQLTreiber = "Kein Treiber";
  db::Connection mysql;
  EXPECT_EQ(ADO_ConnectDBStart(mysql, 5, "u", "p", "127.0.0.1", "_", "1"), 0);
  EXPECT_EQ(mysql.ConnectionString().find("Provider=MSDASQL;DRIVER={Kein Treiber};"), 0u);
}

TEST_F(ConnectEngineTest, OpenAccessFile) {
  const std::string server = MakeBasis();
  db::Connection conn;
  EXPECT_TRUE(ADO_OeffneMDB(conn, server));
  db::Connection missing;
  EXPECT_FALSE(ADO_OeffneMDB(missing, DBPath + "fehlt.mdb"));
}

// Every handle on the file is closed first, each run keeps its own backup (also two in the
// same minute), the file is replaced only by a finished copy, and the connections that were
// open on it are open again, with the file they had (not what the settings name now).
TEST_F(ConnectEngineTest, CompactionClosesHandlesKeepsUniqueBackupsAndTheData) {
  const std::string file = folder_ / "DB005/basis.mdb";
  testing::MakeJetFile(file, {"CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)",
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 2000) INSERT INTO t SELECT i, hex(randomblob(200)) FROM n",
                              "DELETE FROM t WHERE id > 10"});
  const auto size_before = std::filesystem::file_size(file);
  ASSERT_TRUE(ADO_OeffneMDB(adobasis, DBPath + "basis.mdb"));
  auto dao = db::dao::DBEngine().OpenDatabase(DBPath + "basis.mdb");

  ASSERT_TRUE(ADO_OeffneMDB(rohdaten, DBPath + "basis.mdb"));
  testing::MakeJetFile(folder_ / "DB005/anders.mdb");
  ASSERT_TRUE(ADO_OeffneMDB(adoExport, DBPath + "anders.mdb"));
  ASSERT_TRUE(platform::ini::WritePrivateProfileString(
      "DB005_00", "txtConnectDBNr", "01;;;" + DBPath + "anders.mdb;;;;", kOrvoIni));

  EXPECT_EQ(ADO_CompressDB(DBPath + "basis.mdb"), 0) << LetzterFehler;
  EXPECT_FALSE(dao.IsOpen());
  for (db::Connection* conn : {&adobasis, &rohdaten}) {
    EXPECT_EQ(conn->State(), db::adStateOpen);
    EXPECT_EQ(vb::CStr(conn->Property("Data Source")), DBPath + "basis.mdb");
    EXPECT_EQ(vb::CStr(conn->Execute("SELECT count(*) FROM t").Fields(0).Value()), "10");
  }
  EXPECT_EQ(adoExport.State(), db::adStateOpen);  // on another file: never closed
  EXPECT_LT(std::filesystem::file_size(file), size_before);
  EXPECT_EQ(testing::QueryJetFile(file, "SELECT count(*) FROM t"), std::vector<std::string>{"10"});

  EXPECT_EQ(ADO_CompressDB(DBPath + "basis.mdb"), 0);
  std::vector<std::string> backups;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "DB005")) {
    const std::string name = entry.path().filename().string();
    if (name != "basis.mdb" && name.find("basis.mdb") != std::string::npos) backups.push_back(name);
  }
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_NE(backups[0], backups[1]);
  EXPECT_EQ(backups[0].substr(0, 12), "261210063846");
}

// Another process of the installation runs on the database folder: the file is left as
// it is, with no backup made and no handle of this process closed.
TEST_F(ConnectEngineTest, CompactionIsRefusedWhileAnotherProcessHoldsTheFolder) {
  const std::string file = MakeBasis();
  ASSERT_TRUE(TakeSharedInstallationLock(DBPath));
  ASSERT_TRUE(ADO_OeffneMDB(adobasis, file));
  const std::string before = folder_.ReadFile("DB005/basis.mdb");
  {
    orvo::testing::LockHolderProcess other(DBPath);
    ASSERT_TRUE(other.Holding());
    EXPECT_EQ(ADO_CompressDB(file), -1);
    EXPECT_EQ(LetzterFehler, kFileInUseElsewhere);
    EXPECT_NE(folder_.Log().find("FehlerADO_CompressDB : Die Datenbank wird von einem anderen"),
              std::string::npos);
    EXPECT_EQ(adobasis.State(), db::adStateOpen);
    EXPECT_EQ(folder_.ReadFile("DB005/basis.mdb"), before);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "DB005")) {
      if (entry.path().extension() == ".mdb") ++files;
    }
    EXPECT_EQ(files, 1);
  }
  // The other process has ended; this one still holds its own lock and may compact.
  EXPECT_EQ(ADO_CompressDB(file), 0) << LetzterFehler;
  ReleaseSharedInstallationLock();
}

TEST_F(ConnectEngineTest, CompactionFailuresLeaveTheFileAsItWas) {
  EXPECT_EQ(ADO_CompressDB(DBPath + "fehlt.mdb"), -1);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DB005/fehlt.mdb"));
  EXPECT_NE(folder_.Log().find("FehlerADO_CompressDB : "), std::string::npos);

  folder_.WriteFile("DB005/kaputt.mdb", "no database at all");
  EXPECT_EQ(ADO_CompressDB(DBPath + "kaputt.mdb"), -3);
  EXPECT_EQ(folder_.ReadFile("DB005/kaputt.mdb"), "no database at all");
  int others = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "DB005")) {
    const std::string name = entry.path().filename().string();
    if (name.find("komprimiert") != std::string::npos) ADD_FAILURE() << name << " left behind";
    if (name.find("kaputt.mdb") != std::string::npos && name != "kaputt.mdb") ++others;
  }
  EXPECT_EQ(others, 1);  // the backup made before compacting
}

}  // namespace
}  // namespace orvo
