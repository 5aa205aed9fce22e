#include "orvomaster/devices/protocol_grid_day_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/devices/testing/caught_log_lines.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
namespace vb = platform::vb;

// Drive D: of the stored paths is a temporary folder holding "Daten".
class DayFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = fs::temp_directory_path() / ("orvo_dayfile_" + std::to_string(::getpid()));
    fs::create_directories(drive_ / "Daten");
    platform::fs::SetDriveFolder('D', drive_.string());
  }
  void TearDown() override {
    platform::fs::ClearDriveFolders();
    ResetFoundationState();
    fs::remove_all(drive_);
  }
  std::string Name(const std::string& name) {
    return ADO_GetTagesDateiName(vb::Variant(vb::DateSerial(2024, 12, 4)), name, "D:\\Daten\\", 0);
  }

  fs::path drive_;
  testing::CaughtLogLines log_;
};

TEST_F(DayFileTest, NamesTheFileAndMakesTheCollectorFolder) {
  EXPECT_EQ(Name("Z1001"), "D:\\Daten\\Z1001\\Z1001_0_241204.txt");
  EXPECT_TRUE(fs::is_directory(drive_ / "Daten" / "Z1001"));

  // An empty file is deleted on the way; a file with data is simply named.
  const fs::path file = drive_ / "Daten" / "Z1001" / "Z1001_0_241204.txt";
  std::ofstream(file).close();
  EXPECT_EQ(Name("Z1001"), "D:\\Daten\\Z1001\\Z1001_0_241204.txt");
  EXPECT_FALSE(fs::exists(file));
  std::ofstream(file) << "data";
  EXPECT_EQ(Name("Z1001"), "D:\\Daten\\Z1001\\Z1001_0_241204.txt");
  EXPECT_TRUE(fs::exists(file));

  EXPECT_EQ(ADO_GetTagesDateiName(vb::Variant("kein Datum"), "Z1001", "D:\\Daten\\", 0), "");
}

TEST_F(DayFileTest, ANameThatLeavesItsFolderIsRefusedAndLogged) {
  for (const std::string name : {"../Z1", "Z1/x", "Z1\\x", "..", ""}) {
    log_.clear();
    EXPECT_EQ(Name(name), "") << name;
    ASSERT_EQ(log_.lines().size(), 1u) << name;
    EXPECT_EQ(log_.lines()[0],
              "Ungültiger Name für eine Datei : " + name + " in ADO_GetTagesDateiName");
  }
  EXPECT_TRUE(fs::is_empty(drive_ / "Daten"));
  EXPECT_FALSE(fs::exists(drive_ / "Z1"));
}

}  // namespace
}  // namespace orvo
