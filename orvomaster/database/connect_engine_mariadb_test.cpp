// The engine-5 paths against the private MariaDB server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/backend.h"
#include "platform/db/odbc_backend.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/db/testing/relay_process.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;

// A scratch database on the server and a start folder of Mandant 005.
class MariaDbConnectTest : public db::testing::MariaDbTest {
 protected:
  // A skipped or fatally failed base SetUp leaves `folder_` null and the state untouched.
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
  }
  void TearDown() override {
    ::unsetenv("ORVO_DB_COMMAND_TIMEOUT");
    // The database state is reset both before and after each test, so the shared connections and
    // types of one test never reach the next.
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  // ADO_ConnectDB on engine 5 with the test user.
  int16_t Connect(db::Connection& conn, const std::string& passwort, std::string& dbname,
                  bool anlegen = false) {
    int16_t typ = 5;
    // The driver name is given explicitly because ADO_ConnectDB builds the ODBC text from
    // `treiber` for engine 5.
    std::string treiber = "MySQL ODBC 5.1 Driver";
    return ADO_ConnectDB(conn, typ, server_.user, passwort, server_.host, server_.port, dbname,
                         treiber, anlegen);
  }
  // Runs native SQL as the test user on its own database.
  void Admin(const std::string& sql) {
    auto session = db::OpenOdbcSession(db::testing::MariaDbConnectionText(
        server_, server_.database, server_.user, server_.password));
    Run(*session, sql);
  }

  std::unique_ptr<MandantStartFolder> folder_;
};

TEST_F(MariaDbConnectTest, ConnectsWithTheHexPasswordAndAClientCursor) {
  db::Connection conn;
  std::string dbname = database_->name();
  // The INI form of the password goes through ADO_ConnectDB's descrambling. Engine 5 must then
  // leave a client-side cursor and the requested database.
  ASSERT_EQ(Connect(conn, PasswortFuerIni(server_.password), dbname), -1) << LetzterFehler;
  EXPECT_EQ(conn.DefaultDatabase(), database_->name());
  EXPECT_EQ(conn.CursorLocation(), db::adUseClient);
  // The connection text read back must not show the plain password.
  EXPECT_EQ(conn.ConnectionString().find(server_.password), std::string::npos);

  db::Connection wrong;
  dbname = database_->name();
  // The ";" in the wrong password makes OdbcValue brace it. The failure text must still not repeat
  // the password.
  EXPECT_EQ(Connect(wrong, "Falsch;Passwort", dbname), 0);
  EXPECT_NE(LetzterFehler, "");
  EXPECT_EQ(LetzterFehler.find("Falsch;Passwort"), std::string::npos) << LetzterFehler;
}

// After CREATE DATABASE the connection is on the new database, whose name may hold a
// backtick.
TEST_F(MariaDbConnectTest, CreatePathLeavesTheConnectionOnTheNewDatabase) {
  // The database does not exist yet, so the first open fails and `anlegen` leads to CREATE
  // DATABASE. The backtick tests the doubling done by BacktickName.
  const std::string name = database_->name() + "_neu`x";
  db::Connection conn;
  std::string dbname = name;
  ASSERT_EQ(Connect(conn, server_.password, dbname, /*anlegen=*/true), -1) << LetzterFehler;
  EXPECT_EQ(LetzterFehler, "Neuanlage");
  EXPECT_EQ(conn.DefaultDatabase(), name);
  conn.Execute("CREATE TABLE probe (id INT)");
  conn.Close();
  // The drop doubles the backtick by hand, the same way BacktickName does.
  Admin("DROP DATABASE `" + database_->name() + "_neu``x`");
}

TEST_F(MariaDbConnectTest, FourConnectionsOpenAndCloseAllClosesThem) {
  // Jet files exist only for the basis and raw-data connections. Sections 01 and 03 point the
  // other two connections at the server, as the type checks below expect.
  testing::MakeJetFile(*folder_ / "DB005/basis.mdb");
  testing::MakeJetFile(*folder_ / "DB005/rohdaten.mdb");
  BasisDBName = "basis.mdb";
  // The fields follow the settings layout: type, user, INI password, host, port, database and
  // driver, each ended by ";".
  const std::string fields = "05;" + server_.user + ";" + PasswortFuerIni(server_.password) + ";" +
                             server_.host + ";" + server_.port + ";" + database_->name() +
                             ";MySQL ODBC 5.1 Driver;";
  ASSERT_TRUE(
      platform::ini::WritePrivateProfileString("DB005_01", "txtConnectDBNr", fields, kOrvoIni));
  ASSERT_TRUE(
      platform::ini::WritePrivateProfileString("DB005_03", "txtConnectDBNr", fields, kOrvoIni));
  ADO_InitDatenbanktxtArrays();
  EXPECT_TRUE(ADO_ConnectBasis()) << LetzterFehler;
  EXPECT_TRUE(ADO_ConnectZStaende(0)) << LetzterFehler;
  EXPECT_TRUE(ADO_ConnectRohdaten("")) << LetzterFehler;
  EXPECT_TRUE(ADO_ConnectExport()) << LetzterFehler;
  EXPECT_EQ(ado_ZStaendeTyp, 5);
  EXPECT_EQ(adoExportTyp, 5);
  EXPECT_EQ(adoExport.DefaultDatabase(), database_->name());

  CloseAlleDB();
  for (const auto* conn : {&adobasis, &ado_ZStaende, &rohdaten, &adoExport}) {
    EXPECT_EQ(conn->State(), db::adStateClosed);
  }
  const std::string log = folder_->Log();
  for (const char* line : {"Close DB Basis", "Close DB ado_ZStaende", "Close DB rohdaten",
                           "Close DB adoExport", "Fertig DB Close Alle"}) {
    // Every close line is looked for with its tab in front and its CRLF ending, so a partial match
    // elsewhere in the log does not count.
    EXPECT_NE(log.find(std::string("\t") + line + "\r\n"), std::string::npos) << line;
  }
  // No plain password may appear in the log after four opens and closes.
  EXPECT_EQ(log.find(server_.password), std::string::npos);
}

// Every DB number on the server, by its Orvo.INI settings alone: no database file exists.
TEST_F(MariaDbConnectTest, FourConnectionsOnTheServerByTheirSettings) {
  const std::string fields = "05;" + server_.user + ";" + PasswortFuerIni(server_.password) + ";" +
                             server_.host + ";" + server_.port + ";" + database_->name() +
                             ";MySQL ODBC 5.1 Driver;";
  // All four DB numbers, 00 to 03, are pointed at the same server database.
  for (const char* section : {"DB005_00", "DB005_01", "DB005_02", "DB005_03"}) {
    ASSERT_TRUE(
        platform::ini::WritePrivateProfileString(section, "txtConnectDBNr", fields, kOrvoIni));
  }
  ADO_InitDatenbanktxtArrays();
  EXPECT_TRUE(ADO_ConnectBasis()) << LetzterFehler;
  EXPECT_TRUE(ADO_ConnectZStaende(0)) << LetzterFehler;
  EXPECT_TRUE(ADO_ConnectRohdaten("")) << LetzterFehler;
  EXPECT_TRUE(ADO_ConnectExport()) << LetzterFehler;
  struct Opened {
    const db::Connection* connection;
    uint8_t typ;
  };
  for (const Opened& opened :
       {Opened{&adobasis, adobasisTyp}, Opened{&ado_ZStaende, ado_ZStaendeTyp},
        Opened{&rohdaten, rohdatenTyp}, Opened{&adoExport, adoExportTyp}}) {
    EXPECT_EQ(opened.connection->State(), db::adStateOpen);
    EXPECT_EQ(opened.typ, 5);
    EXPECT_EQ(opened.connection->DefaultDatabase(), database_->name());
  }
  // Each connection reaches the server on its own: one writes, another reads.
  adobasis.Execute("CREATE TABLE vier_verbindungen (id INT)");
  adoExport.Execute("INSERT INTO vier_verbindungen VALUES (7)");
  db::Recordset rs;
  rs.Open("SELECT id FROM vier_verbindungen", rohdaten);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("id").Value()), 7);
  rs.Close();

  CloseAlleDB();
  for (const auto* conn : {&adobasis, &ado_ZStaende, &rohdaten, &adoExport}) {
    EXPECT_EQ(conn->State(), db::adStateClosed);
  }
  // The close lines in their order.
  const std::string log = folder_->Log();
  size_t at = 0;
  for (const char* line : {"Close Alle DB ", "Close DB Basis", "Close DB ado_ZStaende",
                           "Close DB rohdaten", "Close DB adoExport", "Fertig DB Close Alle"}) {
    // Each search starts just past the previous match, so the lines must appear in exactly this
    // order.
    const size_t found = log.find(std::string("\t") + line + "\r\n", at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found + 1;
  }
  EXPECT_EQ(log.find(server_.password), std::string::npos);
  // No Jet file was created by these opens: the settings alone decided the engine.
  EXPECT_NE(access((*folder_ / "DB005/basis.mdb").c_str(), F_OK), 0);
}

TEST_F(MariaDbConnectTest, PortalCustomerOfTheMandant) {
  Admin("CREATE DATABASE IF NOT EXISTS `Lu~mio`");
  Admin(
      "CREATE TABLE IF NOT EXISTS `Lu~mio`.Lumio_customers "
      "(customer_db_number INT, customer_id INT)");
  Admin("DELETE FROM `Lu~mio`.Lumio_customers");
  // Two rows are inserted so that the Mandant must pick its own: 005 is expected to match
  // customer_db_number 5 and give 4711.
  Admin("INSERT INTO `Lu~mio`.Lumio_customers VALUES (5, 4711), (6, 815)");
  db::Connection conn;
  EXPECT_TRUE(ADO_LumioKundenDBNrLesen(conn, server_.host, server_.port, server_.user,
                                       server_.password, "MySQL ODBC 5.1 Driver"))
      << LetzterFehler;
  EXPECT_EQ(LumioKundenID, 4711);

  // No row has customer_db_number 7, so the empty lookup yields 0 while the call still returns
  // true.
  MandantNr = "007";
  EXPECT_TRUE(ADO_LumioKundenDBNrLesen(conn, server_.host, server_.port, server_.user,
                                       server_.password, "MySQL ODBC 5.1 Driver"));
  EXPECT_EQ(LumioKundenID, 0);

  // The wrong password fails the connection, and the error text must start with the fixed prefix
  // built from host, port and user.
  EXPECT_FALSE(ADO_LumioKundenDBNrLesen(conn, server_.host, server_.port, server_.user, "falsch",
                                        "MySQL ODBC 5.1 Driver"));
  EXPECT_EQ(LetzterFehler.rfind("Fehler Lumio Connect " + server_.host + "  " + server_.port +
                                    "  " + server_.user + "errorcode : ",
                                0),
            0u);
  conn.Close();
  Admin("DROP DATABASE `Lu~mio`");
}

// The statement time-out of the settings holds on a connection opened the program's way,
// against a server that stops answering; the program then goes on with a new connection.
TEST_F(MariaDbConnectTest, TheCommandTimeoutSettingHoldsWhenTheServerStopsAnswering) {
  ::setenv("ORVO_DB_COMMAND_TIMEOUT", "2", 1);
  // The relay sits between the connection and the server, so freezing it stops the server's
  // answers without closing the socket.
  db::testing::RelayProcess relay(server_.host, std::stoi(server_.port));
  db::Connection conn;
  ASSERT_EQ(
      ADO_ConnectMySQL(conn, server_.user, server_.password, server_.host,
                       std::to_string(relay.port()), database_->name(), "MySQL ODBC 5.1 Driver"),
      -1)
      << LetzterFehler;
  relay.Freeze();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(conn.Execute("SELECT 1"), platform::vb::VbError);
  // The 2-second time-out plus a 10-second allowance caps how long the hanging statement may take
  // before it throws.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2 + 10));

  db::Connection fresh;
  // The fresh connection goes straight to the server's own port, bypassing the frozen relay, and
  // must open and answer normally.
  EXPECT_EQ(ADO_ConnectMySQL(fresh, server_.user, server_.password, server_.host, server_.port,
                             database_->name(), "MySQL ODBC 5.1 Driver"),
            -1)
      << LetzterFehler;
  EXPECT_EQ(platform::vb::CStr(fresh.Execute("SELECT 'weiter'").Fields(0).Value()), "weiter");
}

}  // namespace
}  // namespace orvo
