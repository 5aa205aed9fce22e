#include "platform/db/testing/recordset_test_support.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/testing/temp_folder.h"

// The shared recordset tests on the Jet engine type: a SQLite file in a temporary folder.
namespace platform::db::testing {
namespace {

class SqliteTestDatabase : public TestDatabase {
 public:
  SqliteTestDatabase() { OpenSqliteSession(folder_ / "basis.mdb", /*create=*/true); }

  Connection Connect() const override {
    Connection connection;
    connection.SetProvider(kJetProvider);
    connection.SetProperty("Data Source", vb::Variant(folder_ / "basis.mdb"));
    connection.SetMode(adModeReadWrite);
    connection.Open();
    return connection;
  }

  const EngineUnderTest& Engine() const override {
    static const EngineUnderTest engine{"COUNTER",  "TEXT(50)", "LONG", "DOUBLE",
                                        "DATETIME", adVarWChar, adDate, kJetDuplicateKey};
    return engine;
  }

 private:
  static constexpr int32_t kJetDuplicateKey = static_cast<int32_t>(0x80004005u);
  fs::TempFolder folder_;
};

}  // namespace

std::unique_ptr<TestDatabase> MakeTestDatabase() { return std::make_unique<SqliteTestDatabase>(); }

}  // namespace platform::db::testing
