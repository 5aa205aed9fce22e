// Starts killed part-way through the first basis update of a new Mandant: the next start must
// leave every table with the same columns and rows as a start that was never interrupted,
// and the stamp must appear only once the update has run to its end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/database/schema/testing/run_program.h"
#include "platform/db/dao_engine.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

namespace dao = platform::db::dao;
using platform::fs::TempFolder;

// A few rows, so that the procedures of the run find something to migrate: a gas group with
// one tariff, a meter of level 1 without a tariff list, and a diagram with one curve.
constexpr const char* kFixtureRows[] = {
    "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (1, 'Strom')",
    "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (2, 'Gas')",
    "INSERT INTO ta (TA_NR, TA_GRPNR, TA_NAME, TA_BEZ) VALUES (1, 1, 'HT', 'Hochtarif')",
    "INSERT INTO ta (TA_NR, TA_GRPNR, TA_NAME, TA_BEZ) VALUES (2, 2, 'Gas', 'Gas')",
    "INSERT INTO zaehler (LZNR, STUFE, TARIFGRP, TARIFGRUPPE, ZNAME) VALUES (1, 0, 2, 'Gas', 'G1')",
    "INSERT INTO zaehler (LZNR, STUFE, TARIFGRP, TARIFGRUPPE, ZNAME) VALUES (2, 1, 1, 'Strom', "
    "'S1')",
    "INSERT INTO DIAGRAMME (DSatzNr, DName, DQuelle) VALUES (1, 'Gas', '1;')",
};

// Kill points per test, and how many tests share the run.
constexpr int kKillsPerSlice = 8;
constexpr int kSlices = 4;

// What the start folder holds after a run of the driver.
struct Outcome {
  int status = -1;
  std::string tables;  // the driver's listing of the basis database
  int64_t statements = 0;
  std::string ini;  // Orvo.INI, "" when missing
};

std::string ReadAll(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

// A start of the update driver in `folder`, killed before statement `killAt` (0: never).
Outcome Start(const TempFolder& folder, int64_t killAt = 0) {
  std::vector<std::string> arguments = {folder.path()};
  if (killAt > 0) arguments.push_back(std::to_string(killAt));
  Outcome outcome;
  outcome.status = RunProgram(ORVO_UPDATE_DRIVER_PROGRAM, arguments, folder / "tables.txt",
                              folder / "count.txt");
  outcome.tables = ReadAll(folder / "tables.txt");
  outcome.statements = std::atoll(ReadAll(folder / "count.txt").c_str());
  outcome.ini = ReadAll(folder / "Orvo.INI");
  return outcome;
}

class KilledUpdateTest : public ::testing::TestWithParam<int> {
 protected:
  // The new Mandant's basis from orvo-new-mandant with the fixture rows, and the outcome of an
  // uninterrupted start on a copy of it.
  static void SetUpTestSuite() {
    template_ = new TempFolder();
    mkdir((*template_ / "DB005").c_str(), 0755);
    ASSERT_EQ(RunProgram(ORVO_NEW_MANDANT_PROGRAM, {*template_ / "DB005"}, "/dev/null"), 0);
    {
      dao::Database basis = dao::DBEngine().OpenDatabase(*template_ / "DB005/basis.mdb");
      for (const char* sql : kFixtureRows) basis.Execute(sql);
      basis.Close();
    }
    TempFolder start;
    CopyTemplate(start);
    reference_ = new Outcome(Start(start));
  }

  static void TearDownTestSuite() {
    delete reference_;
    delete template_;
  }

  static void CopyTemplate(const TempFolder& start) {
    std::filesystem::create_directory(start / "DB005");
    std::filesystem::copy_file(*template_ / "DB005/basis.mdb", start / "DB005/basis.mdb");
  }

  static TempFolder* template_;
  static Outcome* reference_;
};

TempFolder* KilledUpdateTest::template_ = nullptr;
Outcome* KilledUpdateTest::reference_ = nullptr;

TEST_P(KilledUpdateTest, TheNextStartFinishesTheUpdateAsIfUninterrupted) {
  ASSERT_EQ(reference_->status, 0);
  ASSERT_NE(reference_->ini.find("OrvoVersionmaster=4.65"), std::string::npos);
  const int64_t total = reference_->statements;
  ASSERT_GT(total, 1000);

  for (int i = 0; i < kKillsPerSlice; ++i) {
    // Spread over the whole run; the odd offset keeps the points off any regular pattern.
    const int n = GetParam() * kKillsPerSlice + i + 1;
    const int64_t killAt = total * n / (kSlices * kKillsPerSlice + 1) + 37 * n;
    SCOPED_TRACE("killed before statement " + std::to_string(killAt) + " of " +
                 std::to_string(total));
    TempFolder start;
    CopyTemplate(start);

    Outcome killed = Start(start, killAt);
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL);
    EXPECT_EQ(killed.ini.find("OrvoVersionmaster=4.65"), std::string::npos);

    Outcome next = Start(start);
    ASSERT_EQ(next.status, 0);
    EXPECT_NE(next.ini.find("OrvoVersionmaster=4.65"), std::string::npos);
    EXPECT_TRUE(next.tables == reference_->tables) << "the tables differ from an uninterrupted run";
  }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, KilledUpdateTest, ::testing::Range(0, kSlices));

}  // namespace
}  // namespace orvo
