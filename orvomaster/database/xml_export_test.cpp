/*
 * Tests the XML export against a table of three rows and an existing "old" file at out/x.xml. The
 * results checked are the return value, the rows in the saved file, the old file's survival after
 * failures, and the absence of leftover temporary files. The path is given in its stored form,
 * with backslashes, relative to the start folder.
 */
#include "orvomaster/database/xml_export.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;

// Counts the rows of a saved rowset file.
int RowsIn(const std::string& xml) {
  int rows = 0;
  // Each "<z:row" counts once; the search goes on one byte past the last hit.
  for (size_t at = xml.find("<z:row"); at != std::string::npos; at = xml.find("<z:row", at + 1)) {
    ++rows;
  }
  return rows;
}

// The names of the files in a folder.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

class XmlExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = folder_.Open("basis.mdb");
    connection_.Execute("CREATE TABLE t (Nr LONG, Name TEXT(20))");
    for (int i = 1; i <= 3; ++i) {
      connection_.Execute("INSERT INTO t (Nr, Name) VALUES (" + std::to_string(i) + ", 'n')");
    }
    folder_.WriteFile("out/x.xml", "old");
  }

  JetConnectionFolder folder_;
  db::Connection connection_;
  // Resolved by the export to out/x.xml in the start folder.
  const std::string path_ = ".\\out\\x.xml";
};

TEST_F(XmlExportTest, SavesAndCounts) {
  // False gives Integer 0 and no count.
  EXPECT_EQ(ADO_DB_SQL_Export_Nach_XML(connection_, path_, "SELECT * FROM t", false),
            Variant::Integer(0));
  EXPECT_EQ(RowsIn(folder_.ReadFile("out/x.xml")), 3);

  EXPECT_EQ(ADO_DB_SQL_Export_Nach_XML(connection_, path_, "SELECT * FROM t WHERE Nr > 1", true),
            Variant::Long(2));
  EXPECT_EQ(RowsIn(folder_.ReadFile("out/x.xml")), 2);
  // The temporary name was renamed away, so x.xml is the only file.
  EXPECT_EQ(FilesIn(folder_ / "out"), std::vector<std::string>{"x.xml"});
}

TEST_F(XmlExportTest, ClosedConnectionKeepsTheOldFile) {
  db::Connection closed;
  EXPECT_TRUE(ADO_DB_SQL_Export_Nach_XML(closed, path_, "SELECT * FROM t", true).IsEmpty());
  EXPECT_EQ(folder_.ReadFile("out/x.xml"), "old");
}

TEST_F(XmlExportTest, FailureKeepsTheOldFileAndLogs) {
  // Turns on the second, capitalised log line.
  LogSchalter[0] = -1;
  EXPECT_EQ(ADO_DB_SQL_Export_Nach_XML(connection_, path_, "SELECT * FROM fehlt", false),
            Variant::Integer(-99));
  // A failed query leaves the old file and no temporary file.
  EXPECT_EQ(folder_.ReadFile("out/x.xml"), "old");
  EXPECT_EQ(FilesIn(folder_ / "out"), std::vector<std::string>{"x.xml"});
  ASSERT_FALSE(LetzterFehler.empty());
  std::string log = folder_.LogText();
  EXPECT_NE(log.find("Fehler in ADO_DB_SQL_Export_Nach_XML : " + LetzterFehler), std::string::npos);
  EXPECT_NE(log.find("FEHLER in ADO_DB_SQL_Export_Nach_XML " + LetzterFehler), std::string::npos);

  // A folder that does not exist: nothing is written anywhere.
  EXPECT_EQ(ADO_DB_SQL_Export_Nach_XML(connection_, ".\\fehlt\\x.xml", "SELECT * FROM t", false),
            Variant::Integer(-99));
}

}  // namespace
}  // namespace orvo
