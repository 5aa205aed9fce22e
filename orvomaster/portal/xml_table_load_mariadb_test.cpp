#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/table_services.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/testing/portal_feed_mariadb.h"
#include "orvomaster/portal/xml_table_load.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// The server loads whatever file the client names: only a file of the XML export inside the
// database folder goes, only on the portal connection. The export of two raw rows is loaded
// from a stored path (backslashes handed back as "/"); the same rows elsewhere, a file the
// export did not write, a link out of the folder, another connection and an empty table name
// load nothing. A ".dat" anywhere in the path asks for an ADTG load, which the server refuses;
// ".DAT" does not.
TEST_F(PortalFeedMariaDbTest, XmlLoadOnlyOfExportFilesInTheDatabaseFolder) {
  namespace fs = std::filesystem;
  Raw({"INSERT INTO Z8119 (TM, DateiNr, MEZ, E009) VALUES (100, 0, 1, 1.5), (200, 0, 1, 2)"});
  Portal({"CREATE TABLE xml_rows (Tm INT, E009 DOUBLE)"});
  const std::string query = "SELECT TM AS Tm, E009 FROM Z8119 ORDER BY TM";
  auto exported = [&](const std::string& stored) {
    ASSERT_EQ(ADO_DB_SQL_Export_Nach_Datei(rohdaten, query, stored), 0) << LetzterFehler;
  };
  auto loaded = [] {
    const Rows rows = RawRows(adoExport, "SELECT COUNT(*) FROM xml_rows");
    Portal({"DELETE FROM xml_rows"});
    return rows.front();
  };
  fs::create_directories(*folder_ / "DB005/alt.dat");
  fs::create_directories(*folder_ / "DB005/alt.DAT");
  fs::create_directories(*folder_ / "other");

  std::string file = DBPath + "rows.xml";
  exported(file);
  EXPECT_TRUE(Lumio_XMLDateiInTabelleLaden(adoExport, file, "xml_rows")) << LetzterFehler;
  EXPECT_EQ(file.find('\\'), std::string::npos) << file;
  EXPECT_EQ(loaded(), "2");

  struct Case {
    const char* what;
    std::string file;
    const char* error;
  };
  fs::copy_file(*folder_ / "DB005/rows.xml", *folder_ / "other/rows.xml");
  fs::create_symlink(*folder_ / "other/rows.xml", *folder_ / "DB005/link.xml");
  std::ofstream(*folder_ / "DB005/hand.xml") << "<z:row Tm='1' E009='1'/>\n";
  const std::vector<Case> refused{
      {"outside", DBPath + "..\\other\\rows.xml", "Keine Exportdatei im Datenbankordner: "},
      {"absolute outside", *folder_ / "other/rows.xml", "Keine Exportdatei im Datenbankordner: "},
      {"link", DBPath + "link.xml", "Keine Exportdatei im Datenbankordner: "},
      {"not exported", DBPath + "hand.xml", "Keine Exportdatei im Datenbankordner: "},
      {"missing", DBPath + "none.xml", "Keine Exportdatei im Datenbankordner: "},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    std::string path = c.file;
    EXPECT_FALSE(Lumio_XMLDateiInTabelleLaden(adoExport, path, "xml_rows"));
    EXPECT_EQ(LetzterFehler.rfind(c.error, 0), 0u) << LetzterFehler;
    EXPECT_EQ(loaded(), "0");
  }

  platform::db::Connection other;
  other.Open(ConnectionText());
  file = DBPath + "rows.xml";
  EXPECT_FALSE(Lumio_XMLDateiInTabelleLaden(other, file, "xml_rows"));
  EXPECT_EQ(LetzterFehler, "Laden nur in die Portaldatenbank: xml_rows");
  other.Close();
  EXPECT_FALSE(Lumio_XMLDateiInTabelleLaden(adoExport, file, ""));
  EXPECT_EQ(loaded(), "0");

  file = DBPath + "alt.dat\\rows.xml";
  exported(file);
  LetzterFehler.clear();
  EXPECT_FALSE(Lumio_XMLDateiInTabelleLaden(adoExport, file, "xml_rows"));
  EXPECT_NE(LetzterFehler.find("ADTG"), std::string::npos) << LetzterFehler;
  EXPECT_EQ(loaded(), "0");
  file = DBPath + "alt.DAT\\rows.xml";
  exported(file);
  EXPECT_TRUE(Lumio_XMLDateiInTabelleLaden(adoExport, file, "xml_rows")) << LetzterFehler;
  EXPECT_EQ(loaded(), "2");
}

}  // namespace
}  // namespace orvo
