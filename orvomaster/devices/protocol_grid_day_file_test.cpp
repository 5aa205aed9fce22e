/*
 * Tests ADO_GetTagesDateiName on a temporary drive that stands in for D:. It checks the path
 * format, the creation of the collector folder and the handling of empty and filled files. It also
 * checks that each unusable name is refused with exactly one log line and leaves nothing on disk.
 */
#include "orvomaster/devices/protocol_grid_day_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/devices/testing/caught_log_lines.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_drive.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
namespace vb = platform::vb;

// Drive D: of the stored paths is a temporary folder holding "Daten".
class DayFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetFoundationState();
  }
  // Fixed inputs for every call: day 04.12.2024, part 0 and base "D:\Daten\". Only the collector
  // name varies.
  std::string Name(const std::string& name) {
    return ADO_GetTagesDateiName(vb::Variant(vb::DateSerial(2024, 12, 4)), name, "D:\\Daten\\", 0);
  }

  platform::fs::TempDrive drive_;
  testing::CaughtLogLines log_;
};

TEST_F(DayFileTest, NamesTheFileAndMakesTheCollectorFolder) {
  EXPECT_EQ(Name("Z1001"), "D:\\Daten\\Z1001\\Z1001_0_241204.txt");
  EXPECT_TRUE(fs::is_directory(drive_.path() / "Daten" / "Z1001"));

  // An empty file is deleted on the way; a file with data is simply named.
  const fs::path file = drive_.path() / "Daten" / "Z1001" / "Z1001_0_241204.txt";
  // Leaves an empty file in place. The next call returns the path but the file is gone afterwards,
  // while a file holding "data" survives the call.
  std::ofstream(file).close();
  EXPECT_EQ(Name("Z1001"), "D:\\Daten\\Z1001\\Z1001_0_241204.txt");
  EXPECT_FALSE(fs::exists(file));
  std::ofstream(file) << "data";
  EXPECT_EQ(Name("Z1001"), "D:\\Daten\\Z1001\\Z1001_0_241204.txt");
  EXPECT_TRUE(fs::exists(file));

  // A text that is no date returns "" through the date check, before the name is looked at.
  EXPECT_EQ(ADO_GetTagesDateiName(vb::Variant("kein Datum"), "Z1001", "D:\\Daten\\", 0), "");
}

TEST_F(DayFileTest, ANameThatLeavesItsFolderIsRefusedAndLogged) {
  // The list covers a parent step, both slash kinds, a bare ".." and the empty name. Each must
  // give "" and log a line naming the procedure.
  for (const std::string name : {"../Z1", "Z1/x", "Z1\\x", "..", ""}) {
    log_.clear();
    EXPECT_EQ(Name(name), "") << name;
    ASSERT_EQ(log_.lines().size(), 1u) << name;
    EXPECT_EQ(log_.lines()[0],
              "Ungültiger Name für eine Datei : " + name + " in ADO_GetTagesDateiName");
  }
  // Afterwards "Daten" stays empty and nothing appears next to it, so a refused name creates no
  // folder anywhere.
  EXPECT_TRUE(fs::is_empty(drive_.path() / "Daten"));
  EXPECT_FALSE(fs::exists(drive_.path() / "Z1"));
}

}  // namespace
}  // namespace orvo
