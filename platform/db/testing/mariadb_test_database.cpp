/*
 * Finds the test MariaDB server from environment variables and gives each test a database of its
 * own on it. TestMariaDbServer reads the connection facts and MariaDbConnectionText turns them
 * into ODBC connection text. ScratchDatabase opens a short admin session on the configured
 * database to create, and later drop, a uniquely named database. MariaDbTest::SetUp ties these
 * together for each test, and TearDown drops the database before the next test's SetUp.
 */
#include "platform/db/testing/mariadb_test_database.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/db/odbc_backend.h"
#include "platform/db/odbc_connection_text.h"

namespace platform::db::testing {
namespace {

// An unset variable gives no value; one set to the empty string still counts as set.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<MariaDbServer> TestMariaDbServer() {
  auto port = Environment("ORVO_TEST_MYSQL_PORT");
  auto user = Environment("ORVO_TEST_MYSQL_USER");
  auto password = Environment("ORVO_TEST_MYSQL_PASSWORD");
  auto database = Environment("ORVO_TEST_MYSQL_DATABASE");
  // All four must be set; only the host has a default.
  if (!port || !user || !password || !database) return std::nullopt;
  return MariaDbServer{Environment("ORVO_TEST_MYSQL_HOST").value_or("127.0.0.1"), *port, *user,
                       *password, *database};
}

std::string MariaDbConnectionText(const MariaDbServer& server, const std::string& database,
                                  const std::string& user, const std::string& password) {
  return OdbcConnectionText(
      {"MySQL ODBC 5.1 Driver", database, server.host, server.port, user, password});
}

ScratchDatabase::ScratchDatabase(const MariaDbServer& server) : server_(server) {
  static int counter = 0;
  // The process id keeps parallel test processes apart, and the counter, shared by every instance
  // in the process, keeps one process's databases apart: the third database of process 4711 ends
  // in 4711_3. The name holds only letters, digits and underscores, so it goes into the SQL
  // unquoted.
  name_ = "orvo_t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  auto admin = OpenOdbcSession(
      MariaDbConnectionText(server_, server_.database, server_.user, server_.password));
  admin->Prepare("CREATE DATABASE " + name_, SqlDialect::kNative)->Execute();
}

ScratchDatabase::~ScratchDatabase() {
  // Errors are swallowed here so that the destructor never throws.
  try {
    auto admin = OpenOdbcSession(
        MariaDbConnectionText(server_, server_.database, server_.user, server_.password));
    admin->Prepare("DROP DATABASE IF EXISTS " + name_, SqlDialect::kNative)->Execute();
  } catch (const std::exception&) {
    // The server's data is thrown away after the run anyway.
  }
}

std::string ScratchDatabase::ConnectionText() const {
  return MariaDbConnectionText(server_, name_, server_.user, server_.password);
}

void MariaDbTest::SetUp() {
  std::optional<MariaDbServer> server = TestMariaDbServer();
  // FAIL and GTEST_SKIP both return from SetUp, so under CI the skip is not reached and database_
  // stays null.
  if (!server) {
    if (std::getenv("CI")) {
      FAIL() << "ORVO_TEST_MYSQL_* are not set: start the server with scripts/mariadb";
    }
    GTEST_SKIP() << "no test MariaDB server (scripts/test starts one; or eval "
                    "\"$(scripts/mariadb env)\" after scripts/mariadb start)";
  }
  server_ = *server;
  database_ = std::make_unique<ScratchDatabase>(server_);
}

void MariaDbTest::TearDown() { database_.reset(); }

std::unique_ptr<Session> MariaDbTest::Open() const { return OpenOdbcSession(ConnectionText()); }

void MariaDbTest::Run(Session& session, const std::string& sql) {
  session.Prepare(sql, SqlDialect::kNative)->Execute();
}

}  // namespace platform::db::testing
