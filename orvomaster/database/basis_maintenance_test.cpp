/*
 * Tests BasisDatenbankWarten on a real basis database of Mandant 005 that is open through DAO and
 * ADO. The cases are compaction, repair, refusal while another process holds the installation
 * lock, a missing file, a damaged file and a failed reopen. Message boxes are answered with their
 * default button and recorded together with their titles. The program end is recorded instead of
 * taking place, so each test can check the messages, the exit statuses, the files left in the
 * database folder and the row count.
 */
#include "orvomaster/database/basis_maintenance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/database_compaction.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/installation_lock.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/lock_holder_process.h"
#include "platform/db/dao_recordset.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;

// A start folder of Mandant 005 whose basis database holds a table with three rows and is
// open through DAO and ADO; message boxes and the program end are recorded.
class BasisMaintenanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three rows, so that Rows() can show the data survives compaction and repair.
    folder_.Execute({"CREATE TABLE Zaehler (lznr LONG, Name TEXT(20))",
                     "INSERT INTO Zaehler VALUES (1, 'a')", "INSERT INTO Zaehler VALUES (2, 'b')",
                     "INSERT INTO Zaehler VALUES (3, 'c')"});
    BasisDBName = "basis.mdb";
    // ADO is open on the same file, so the tests can check that the maintenance closes it and
    // opens it again.
    ASSERT_TRUE(ADO_OeffneMDB(adobasis, DBPath + BasisDBName));
    platform::ui::SetMsgBoxAnswerer(
        [this](const std::string& prompt, int buttons, const std::string& title) {
          // A titled message is stored as "title: prompt", so the refusal messages begin with
          // "Datenbank Repatatur: ".
          messages_.push_back(title.empty() ? prompt : title + ": " + prompt);
          return platform::ui::MsgBoxDefaultAnswer(buttons);
        });
    // Records the exit status instead of ending the test process.
    SetProcessExit([this](int status) { exits_.push_back(status); });
  }
  void TearDown() override {
    // Removes both hooks so that they do not reach later tests.
    platform::ui::SetMsgBoxAnswerer({});
    SetProcessExit(nullptr);
  }

  // The file names in the database folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_ / "DB005")) {
      const std::string name = entry.path().filename().string();
      // The installation lock file is left out, so the expected lists hold only database files and
      // backups.
      if (entry.is_regular_file() && name != kInstallationLockName) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Backups() const {
    std::vector<std::string> backups;
    for (const std::string& name : Files()) {
      // A backup is any file whose name ends in basis.mdb but is not basis.mdb itself.
      if (name != "basis.mdb" && name.ends_with("basis.mdb")) backups.push_back(name);
    }
    return backups;
  }
  long Rows() const {
    platform::db::dao::Recordset rs = daoBasis.OpenRecordset("SELECT lznr FROM Zaehler");
    long n = 0;
    for (; !rs.Eof(); rs.MoveNext()) ++n;
    return n;
  }

  DaoBasisFolder folder_;
  std::vector<std::string> messages_;
  std::vector<int> exits_;
};

TEST_F(BasisMaintenanceTest, CompactingKeepsTheDataAndABackupOfItsOwnEachTime) {
  ASSERT_TRUE(BasisDatenbankWarten(BasisWartungArt::kKomprimieren));
  // Every handle on the file was closed first; DAO and ADO are open on it again.
  EXPECT_EQ(adobasis.State(), platform::db::adStateOpen);
  EXPECT_EQ(platform::vb::CStr(adobasis.Property("Data Source")), DBPath + BasisDBName);
  // -1 shows that the reopen succeeded after BasisOffen was set to 0.
  EXPECT_EQ(BasisOffen, -1);
  EXPECT_EQ(Rows(), 3);
  // The same second: the second backup gets a name of its own.
  ASSERT_TRUE(BasisDatenbankWarten(BasisWartungArt::kKomprimieren));
  EXPECT_EQ(Rows(), 3);
  const std::vector<std::string> backups = Backups();
  // Two runs give two backups with distinct names, even within the same second.
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_NE(backups[0], backups[1]);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Datenbank erfolgreich komprimiert.",
                                                 "Datenbank erfolgreich komprimiert."}));
  EXPECT_TRUE(exits_.empty());
}

TEST_F(BasisMaintenanceTest, RepairingChecksReindexesAndCompactsAfterABackup) {
  ASSERT_TRUE(BasisDatenbankWarten(BasisWartungArt::kReparieren));
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(BasisOffen, -1);
  EXPECT_EQ(adobasis.State(), platform::db::adStateOpen);
  // A repair makes one backup copy before it changes the file.
  EXPECT_EQ(Backups().size(), 1u);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Datenbank erfolgreich repariert."}));
}

// A scheduled run of the installation has the base database open: neither compacting nor
// repairing replaces the file under it; both refuse before the backup copy.
TEST_F(BasisMaintenanceTest, RefusedWhileAnotherProcessRunsOnTheDatabaseFolder) {
  // This process takes the shared lock as a running program does, and the holder process then
  // stands for the scheduled run.
  ASSERT_TRUE(TakeSharedInstallationLock(DBPath));
  const std::string before = folder_.ReadFile("DB005/basis.mdb");
  {
    orvo::testing::LockHolderProcess scheduled_run(DBPath);
    ASSERT_TRUE(scheduled_run.Holding());
    EXPECT_FALSE(BasisDatenbankWarten(BasisWartungArt::kKomprimieren));
    EXPECT_FALSE(BasisDatenbankWarten(BasisWartungArt::kReparieren));
  }
  ReleaseSharedInstallationLock();
  // Both calls were refused before the backup, so the file's bytes are unchanged and no backup
  // exists.
  EXPECT_EQ(folder_.ReadFile("DB005/basis.mdb"), before);
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(adobasis.State(), platform::db::adStateOpen);
  EXPECT_EQ(Rows(), 3);  // daoBasis was left open
  const std::string start = "Datenbank Repatatur: Datenbank konnte nicht gesichert werden. " +
                            std::string(kFileInUseElsewhere) + "\r\r.\\DB005\\basis.mdb\r\r";
  EXPECT_EQ(messages_,
            (std::vector<std::string>{start + "Die Komprimierung wird nicht durchgeführt",
                                      start + "Die Reparatur wird nicht durchgeführt"}));
}

TEST_F(BasisMaintenanceTest, WithoutABackupNothingIsChanged) {
  daoBasis.Close();
  adobasis.Close();
  // With the file removed, the backup fails for both actions.
  fs::remove(folder_.BasisFile());
  BasisOffen = -1;
  EXPECT_FALSE(BasisDatenbankWarten(BasisWartungArt::kKomprimieren));
  EXPECT_FALSE(BasisDatenbankWarten(BasisWartungArt::kReparieren));
  // Only the folder's .keep file remains: no backup and no new database file.
  EXPECT_EQ(Files(), std::vector<std::string>{".keep"});
  // BasisOffen keeps -1 because a failed action returns before it is set to 0.
  EXPECT_EQ(BasisOffen, -1);
  ASSERT_EQ(messages_.size(), 2u);
  const std::string start = "Datenbank Repatatur: Datenbank konnte nicht gesichert werden. ";
  EXPECT_EQ(messages_[0].rfind(start, 0), 0u) << messages_[0];
  EXPECT_TRUE(
      messages_[0].ends_with("\r\r.\\DB005\\basis.mdb\r\rDie Komprimierung wird nicht "
                             "durchgeführt"))
      << messages_[0];
  EXPECT_TRUE(messages_[1].ends_with("\r\rDie Reparatur wird nicht durchgeführt")) << messages_[1];
}

TEST_F(BasisMaintenanceTest, AFailedCompactionOrRepairLeavesTheFileAsItWas) {
  daoBasis.Close();
  adobasis.Close();
  const std::string damaged(4096, 'x');
  // 4096 bytes of x are no database, so the backup succeeds but compaction and repair fail.
  folder_.WriteFile("DB005/basis.mdb", damaged);
  EXPECT_FALSE(BasisDatenbankWarten(BasisWartungArt::kKomprimieren));
  EXPECT_FALSE(BasisDatenbankWarten(BasisWartungArt::kReparieren));
  // The damaged file stays as it was, and each backup holds the same bytes.
  EXPECT_EQ(folder_.ReadFile("DB005/basis.mdb"), damaged);
  for (const std::string& backup : Backups()) {
    EXPECT_EQ(folder_.ReadFile("DB005/" + backup), damaged);
  }
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].rfind("Fehler beim Versuch die Datenbank zu komprimieren : ", 0), 0u);
  // A failed repair ends with the advice to restore a backup.
  EXPECT_EQ(messages_[1].rfind("Fehler beim Versuch die Datenbank zu reparieren : ", 0), 0u);
  EXPECT_TRUE(messages_[1].ends_with("\r\rEs muß eine Datensicherung zurückgespielt werden."));
  EXPECT_TRUE(exits_.empty());
}

TEST_F(BasisMaintenanceTest, ABaseThatCannotBeOpenedAgainEndsTheProgram) {
  // The base database of this run is basis32.mdb; the reopen asks for basis.mdb.
  daoBasis.Close();
  adobasis.Close();
  // The reopen passes the name basis.mdb to OeffneBasisMDB, not BasisDBName, so after basis32.mdb
  // is compacted the reopen fails.
  fs::rename(folder_.BasisFile(), folder_ / "DB005/basis32.mdb");
  BasisDBName = "basis32.mdb";
  EXPECT_FALSE(BasisDatenbankWarten(BasisWartungArt::kKomprimieren));
  // BasisOffen stays at the 0 set before the failed reopen.
  EXPECT_EQ(BasisOffen, 0);
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           "Datenbank erfolgreich komprimiert.",
                           "Datenbank konnte nicht geöffnet werden. Eine Datensicherung muß "
                           "zurückgespielt werden."}));
  // ProgrammBeenden ended the program with status 0, which the exit hook recorded.
  EXPECT_EQ(exits_, (std::vector<int>{0}));
}

}  // namespace
}  // namespace orvo
