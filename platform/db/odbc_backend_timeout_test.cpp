// Time-outs of the ODBC sessions against servers that stop answering: a relay process of
// the test's own in front of the private MariaDB server, stopped with SIGSTOP.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "platform/db/db_errors.h"
#include "platform/db/odbc_backend.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/db/testing/relay_process.h"

namespace platform::db {
namespace {

using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// Seconds since `start`.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The single value of a query.
std::string Scalar(Session& session, const std::string& sql) {
  auto stmt = session.Prepare(sql, SqlDialect::kNative);
  stmt->Execute();
  if (!stmt->Fetch()) return "(no row)";
  return stmt->Value(0).StringValue();
}

class OdbcTimeoutTest : public testing::MariaDbTest {
 protected:
  // The scratch database's connection text through a relay port.
  std::string TextThrough(const testing::RelayProcess& relay) const {
    testing::MariaDbServer through = server_;
    through.port = std::to_string(relay.port());
    return testing::MariaDbConnectionText(through, database_->name(), server_.user,
                                          server_.password);
  }
};

// The error a call fails with, and after how many seconds.
struct Failed {
  std::optional<EngineError> error;
  double seconds = 0;
};
template <typename Call>
Failed FailureOf(Call call) {
  const Clock::time_point start = Clock::now();
  try {
    call();
  } catch (const EngineError& error) {
    return {error, SecondsSince(start)};
  }
  return {std::nullopt, SecondsSince(start)};
}

TEST_F(OdbcTimeoutTest, OpeningAServerThatDoesNotAnswerFailsAfterTheConnectTimeout) {
  testing::RelayProcess relay(server_.host, std::stoi(server_.port));
  relay.Freeze();  // accepts connections, sends no greeting
  Failed open = FailureOf([&] { OpenOdbcSession(TextThrough(relay), {2, 30}); });
  ASSERT_TRUE(open.error) << "opened a server that does not answer";
  EXPECT_EQ(open.error->failure(), Failure::kConnection);
  EXPECT_THAT(open.error->what(), HasSubstr("Lost connection"));
  EXPECT_GE(open.seconds, 1.5);
  EXPECT_LT(open.seconds, 2 + 10);

  // Once the server answers again, the next open works.
  relay.Thaw();
  auto session = OpenOdbcSession(TextThrough(relay), {2, 30});
  EXPECT_EQ(Scalar(*session, "SELECT 'da'"), "da");
}

TEST_F(OdbcTimeoutTest, AStatementOnAServerThatStopsAnsweringFailsAfterTheCommandTimeout) {
  testing::RelayProcess relay(server_.host, std::stoi(server_.port));
  auto session = OpenOdbcSession(TextThrough(relay), {15, 3});
  Run(*session, "CREATE TABLE Zaehler (Nr INT)");
  Run(*session, "INSERT INTO Zaehler VALUES (7)");
  auto count = session->Prepare("SELECT COUNT(*) FROM Zaehler", SqlDialect::kNative);
  relay.Freeze();

  Failed execute = FailureOf([&] { count->Execute(); });
  ASSERT_TRUE(execute.error) << "a statement ran on a server that does not answer";
  EXPECT_EQ(execute.error->failure(), Failure::kConnection);
  EXPECT_THAT(execute.error->what(), HasSubstr("Lost connection"));
  EXPECT_GE(execute.seconds, 2.5);
  EXPECT_LT(execute.seconds, 3 + 10);

  // The lost session says so at once; a new connection carries on.
  Failed again = FailureOf([&] { Scalar(*session, "SELECT 1"); });
  ASSERT_TRUE(again.error);
  EXPECT_LT(again.seconds, 2);
  count.reset();
  session.reset();
  auto fresh = Open();
  EXPECT_EQ(Scalar(*fresh, "SELECT CAST(Nr AS CHAR) FROM Zaehler"), "7");
}

TEST_F(OdbcTimeoutTest, ASlowStatementOnALiveServerFailsAfterTheCommandTimeout) {
  auto session = OpenOdbcSession(ConnectionText(), {15, 2});
  Failed sleep = FailureOf([&] { Scalar(*session, "SELECT CAST(SLEEP(20) AS CHAR)"); });
  ASSERT_TRUE(sleep.error) << "a statement ran past its time-out";
  EXPECT_EQ(sleep.error->failure(), Failure::kConnection);
  EXPECT_LT(sleep.seconds, 2 + 10);
}

TEST_F(OdbcTimeoutTest, ZeroWaitsForTheServerAsLongAsItTakes) {
  testing::RelayProcess relay(server_.host, std::stoi(server_.port));
  auto session = OpenOdbcSession(TextThrough(relay), {15, 0});
  auto query = session->Prepare("SELECT CAST(41 + 1 AS CHAR)", SqlDialect::kNative);
  relay.Freeze();
  std::future<std::string> answer = std::async(std::launch::async, [&] {
    query->Execute();
    return query->Fetch() ? query->Value(0).StringValue() : "(no row)";
  });
  // Longer than a time-out of a few seconds would wait, yet the call still waits.
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::timeout);
  relay.Thaw();
  EXPECT_EQ(answer.get(), "42");
}

}  // namespace
}  // namespace platform::db
