#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/db/backend.h"

namespace platform::db::testing {

// For tests labelled "mariadb": the private MariaDB server that scripts/test starts
// (scripts/mariadb), reached through unixODBC and the driver registered as
// "MySQL ODBC 5.1 Driver".

// The server's connection facts, from ORVO_TEST_MYSQL_HOST, _PORT, _USER, _PASSWORD and
// _DATABASE; none when they are not set.
struct MariaDbServer {
  std::string host;
  std::string port;
  std::string user;
  std::string password;
  std::string database;
};
std::optional<MariaDbServer> TestMariaDbServer();

// The program's own ODBC connection text for a database of the server.
std::string MariaDbConnectionText(const MariaDbServer& server, const std::string& database,
                                  const std::string& user, const std::string& password);

// A database of its own for one test, so that tests may run side by side: created on the
// server when made, dropped with everything in it when it goes.
class ScratchDatabase {
 public:
  explicit ScratchDatabase(const MariaDbServer& server);
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  const std::string& name() const { return name_; }
  // The connection text of the test user for this database.
  std::string ConnectionText() const;

 private:
  MariaDbServer server_;
  std::string name_;
};

// A fixture that gives each test a scratch database. Without the server the test is
// skipped, or fails when the CI variable is set (CI must never skip these silently).
class MariaDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test user's connection text for the scratch database.
  std::string ConnectionText() const { return database_->ConnectionText(); }
  // A new session on the scratch database.
  std::unique_ptr<Session> Open() const;
  // Runs one statement of native SQL without parameters on a session.
  static void Run(Session& session, const std::string& sql);

  MariaDbServer server_;
  std::unique_ptr<ScratchDatabase> database_;
};

}  // namespace platform::db::testing
