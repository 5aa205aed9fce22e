// The start's open of the base and raw-data databases when zant.conf names a server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orvomaster/database/failed_start.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/connection_file.h"
#include "orvomaster/foundation/connection_secrets.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/connection_string.h"
#include "platform/db/odbc_backend.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace db = platform::db;

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The Mandant 1450, whose zant.conf names the scratch database of the private MariaDB
// server. The Mandant opens its base database on engine 4 (Oracle). No Oracle client is
// installed here, so the test registers the MariaDB ODBC driver also under the driver name of
// the Oracle provider, in a copy of the driver list, with the server's port as the default.
// The driver manager and the driver read these settings once per process, so they must come
// before the first connection of the process (ctest runs each test in a process of its own).
class StartRoadMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    const char* system_folder = std::getenv("ODBCSYSINI");
    const std::string list = std::string(system_folder ? system_folder : "/etc") + "/odbcinst.ini";
    std::string driver = platform::ini::ReadIniString("MySQL ODBC 5.1 Driver", "Driver", list);
    if (driver.empty()) driver = "libmaodbc.so";
    std::ifstream original(list, std::ios::binary);
    std::stringstream copy;
    copy << original.rdbuf() << "\n[Oracle]\nDriver=" << driver << "\n";
    drivers_.WriteFile("odbcinst.ini", copy.str());
    odbc_sys_ini_.emplace("ODBCSYSINI", drivers_.path());
    if (const auto server = db::testing::TestMariaDbServer()) {
      tcp_port_.emplace("MYSQL_TCP_PORT", server->port);
    }

    MariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!db::OdbcDriverInstalled("Oracle")) {
      GTEST_SKIP() << "the driver list was read before this test; run it in a process of its own";
    }
    folder_ = std::make_unique<MandantStartFolder>("1450");
    ResetDatabaseState();
    Kommandozeile = "-M1450 AUTO";
    SetZantConfProgramFolderForTesting(folder_->path());
    SetProcessExit([this](int status) { exits_.push_back(status); });
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      boxes_.push_back(prompt);
      return platform::ui::vbOK;
    });
  }
  void TearDown() override {
    if (folder_) {
      SetProcessExit(nullptr);
      platform::ui::SetMsgBoxAnswerer({});
      SetZantConfProgramFolderForTesting("");
      SetCloseAlleDB(nullptr);
      ResetDatabaseState();
      folder_.reset();
    }
    tcp_port_.reset();
    odbc_sys_ini_.reset();
    MariaDbTest::TearDown();
  }

  // Writes zant.conf into the start folder: kind 1 and the server's lines, scrambled.
  void WriteZantConf(const std::string& user, const std::string& passwort) {
    std::string bytes;
    for (const std::string& line :
         {std::string("1"), server_.host, user, passwort, database_->name()}) {
      bytes += ZantConfZeileCodieren(line, kZantConfKey) + "\r\n";
    }
    folder_->WriteFile("zant.conf", bytes);
  }

  std::unique_ptr<MandantStartFolder> folder_;
  platform::fs::TempFolder drivers_;
  std::optional<ScopedEnv> odbc_sys_ini_;
  std::optional<ScopedEnv> tcp_port_;
  std::vector<int> exits_;
  std::vector<std::string> boxes_;
};

TEST_F(StartRoadMariaDbTest, BaseAndRawDataOpenOnTheServerOfZantConf) {
  // A local base file of the Mandant's folder must not be taken instead.
  folder_->WriteFile("DB1450/basis.mdb", "");
  WriteZantConf(server_.user, server_.password);
  ReadStartConnection();
  EXPECT_EQ(DBTypBasis, 4);
  OpenStartDatabases();
  EXPECT_TRUE(exits_.empty()) << (boxes_.empty() ? "" : boxes_[0]);
  ASSERT_EQ(adobasis.State(), db::adStateOpen) << LetzterFehler;
  EXPECT_EQ(adobasisTyp, 4);
  EXPECT_EQ(db::ProviderKindOf(adobasis.Provider()), db::ProviderKind::kOracle);
  // Without raw-data settings and file, the raw data live on the base database's server.
  ASSERT_EQ(rohdaten.State(), db::adStateOpen);
  EXPECT_EQ(rohdatenTyp, 4);
  db::Recordset rs = adobasis.Execute("SELECT 1");
  EXPECT_FALSE(rs.Eof());
}

TEST_F(StartRoadMariaDbTest, AServerThatRefusesEndsTheStartWithStatus3) {
  WriteZantConf(server_.user, "falsch");
  ReadStartConnection();
  OpenStartDatabases();
  EXPECT_EQ(exits_, std::vector<int>{kExitStatusDatenbankFehler});
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].rfind("Fehler beim öffnen der Datenbank " + server_.host + "\r", 0), 0u)
      << boxes_[0];
  EXPECT_NE(boxes_[0].find("Password=***"), std::string::npos) << boxes_[0];
  EXPECT_EQ(boxes_[0].find("falsch"), std::string::npos);
}

}  // namespace
}  // namespace orvo
