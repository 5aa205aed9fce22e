#include <memory>
#include <optional>

#include "platform/db/testing/mariadb_test_database.h"
#include "platform/db/testing/recordset_test_support.h"

// The shared recordset tests on MariaDB through ODBC: a scratch database on the test server
// that scripts/test starts, reached with the program's own connection text.
namespace platform::db::testing {
namespace {

class MariaDbTestDatabase : public TestDatabase {
 public:
  explicit MariaDbTestDatabase(const MariaDbServer& server) : database_(server) {}

  Connection Connect() const override {
    Connection connection;
    connection.SetProvider("MSDASQL");
    connection.SetCursorLocation(adUseClient);
    connection.SetConnectionString(database_.ConnectionText());
    connection.Open();
    return connection;
  }

  const EngineUnderTest& Engine() const override {
    static const EngineUnderTest engine{"INT AUTO_INCREMENT PRIMARY KEY",
                                        "VARCHAR(50)",
                                        "INT",
                                        "DOUBLE",
                                        "DATETIME",
                                        adVarWChar,
                                        adDBTimeStamp,
                                        static_cast<int32_t>(0x80040E14u)};
    return engine;
  }

 private:
  ScratchDatabase database_;
};

}  // namespace

std::unique_ptr<TestDatabase> MakeTestDatabase() {
  std::optional<MariaDbServer> server = TestMariaDbServer();
  if (!server) return nullptr;
  return std::make_unique<MariaDbTestDatabase>(*server);
}

}  // namespace platform::db::testing
