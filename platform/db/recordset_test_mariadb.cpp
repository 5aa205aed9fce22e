#include <memory>
#include <optional>
#include <string>

#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/db/testing/recordset_test_support.h"
#include "platform/vb/convert.h"
#include "platform/vb/error_testing.h"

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

// The server's long text types have a size too (TINYTEXT 255 characters); under the
// session's permissive mode the server would cut a longer text without a word.
TEST_F(RecordsetTest, LongTextTypesRefuseATextLongerThanTheirSize) {
  if (IsSkipped()) return;
  Exec("CREATE TABLE Notiz (Nr INT AUTO_INCREMENT PRIMARY KEY, Kurz TINYTEXT)");
  Recordset rs;
  rs.Open("SELECT * FROM Notiz", connection_, adOpenKeyset, adLockOptimistic);
  EXPECT_EQ(rs.Fields("Kurz").DefinedSize(), 255);
  rs.AddNew();
  EXPECT_EQ(vb::ErrorOf([&] { rs.Fields("Kurz").SetValue(vb::Variant(std::string(256, 'x'))); }),
            kMultipleStepErrors);
  rs.CancelUpdate();
  EXPECT_EQ(vb::CLng(Scalar("SELECT COUNT(*) FROM Notiz")), 0);
  rs.AddNew();
  rs.Fields("Kurz").SetValue(vb::Variant(std::string(255, 'x')));
  rs.Update();
  rs.Close();
  EXPECT_EQ(vb::CLng(Scalar("SELECT LENGTH(Kurz) FROM Notiz")), 255);
}

}  // namespace

std::unique_ptr<TestDatabase> MakeTestDatabase() {
  std::optional<MariaDbServer> server = TestMariaDbServer();
  if (!server) return nullptr;
  return std::make_unique<MariaDbTestDatabase>(*server);
}

}  // namespace platform::db::testing
