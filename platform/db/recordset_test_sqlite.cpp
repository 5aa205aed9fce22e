#include <gtest/gtest.h>

#include <vector>

#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/db/testing/recordset_test_support.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/vb_date.h"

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

// An expression has no declared type on SQLite: its column takes the type of its first
// value, while every value is read as the engine gave it (a stored date text as a Date).
TEST_F(RecordsetTest, ExpressionColumnsKeepTheirValuesAsTheEngineGaveThem) {
  Exec("CREATE TABLE Gemischt (Nr COUNTER, Zahl LONG, Notiz TEXT(20))");
  Exec("INSERT INTO Gemischt (Zahl, Notiz) VALUES (1, 'a')");
  Exec("INSERT INTO Gemischt (Zahl, Notiz) VALUES (5, NULL)");
  Exec("INSERT INTO Gemischt (Zahl, Notiz) VALUES (2, '2021-08-15 10:30:00')");
  Recordset rs;
  rs.Open(
      "SELECT Zahl, IIf(Zahl = 5, Zahl / 2, Zahl) AS Ausdruck, Trim(Notiz) AS Text "
      "FROM Gemischt ORDER BY Nr",
      connection_, adOpenStatic);
  EXPECT_EQ(rs.Fields("Ausdruck").Type(), adInteger);
  EXPECT_EQ(rs.Fields("Text").Type(), adVarWChar);
  using vb::Variant;
  const std::vector<std::vector<Variant>> expected = {
      {Variant(1), Variant(1), Variant("a")},
      {Variant(5), Variant(2.5), Variant::Null()},
      {Variant(2), Variant(2), Variant(vb::SerialFromCivil(2021, 8, 15, 10, 30, 0))},
  };
  for (const auto& row : expected) {
    ASSERT_FALSE(rs.Eof());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rs.Fields(i).Value(), row[i]) << rs.Fields(i).Name();
    rs.MoveNext();
  }
  EXPECT_TRUE(rs.Eof());
  rs.SetFilter(Variant("Ausdruck > 2"));
  EXPECT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Fields("Ausdruck").Value(), Variant(2.5));
}

}  // namespace

std::unique_ptr<TestDatabase> MakeTestDatabase() { return std::make_unique<SqliteTestDatabase>(); }

}  // namespace platform::db::testing
