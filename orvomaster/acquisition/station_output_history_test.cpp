#include "orvomaster/acquisition/station_output_history.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "orvomaster/acquisition/testing/xml_check.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Mandant 005 with station Z2519 (two switching actions in memory file 1, a counter row in
// file 0) and a second station Z25; the portal tables in the embedded engine, which knows no
// LOAD XML, so that every load is refused. Customer 7 (number 5) has the databox "Z2519",
// another customer one named "Z25".
class StationOutputHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Raw(
        {"CREATE TABLE Z2519 (DateiNr INTEGER, SatzNr INTEGER, Tm INTEGER, E001 DOUBLE, "
         "E002 DOUBLE, E003 DOUBLE, E004 DOUBLE, E005 DOUBLE, E006 DOUBLE, E007 DOUBLE, "
         "E008 DOUBLE)",
         "INSERT INTO Z2519 VALUES (1, 1, 1000, 1, 1234, 50, 70, 30, 60, 500, 2)",
         "INSERT INTO Z2519 VALUES (1, 2, 1900, 0, 10, 0, 0, 0, 0, 0, 3)",
         "INSERT INTO Z2519 VALUES (0, 9, 1000, 5, 5, 5, 5, 5, 5, 5, 5)",
         "CREATE TABLE Z25 (DateiNr INTEGER, SatzNr INTEGER, Tm INTEGER, E001 DOUBLE, "
         "E002 DOUBLE, E003 DOUBLE, E004 DOUBLE, E005 DOUBLE, E006 DOUBLE, E007 DOUBLE, "
         "E008 DOUBLE)",
         "INSERT INTO Z25 VALUES (1, 1, 1000, 1, 1, 1, 1, 1, 1, 1, 1)",
         "CREATE TABLE lumio_customers (customer_id INTEGER, customer_db_number TEXT)",
         "INSERT INTO lumio_customers VALUES (7, '5')",
         "INSERT INTO lumio_customers VALUES (8, '6')",
         "CREATE TABLE lumio_databoxes (databox_id INTEGER, databox_customer_id INTEGER, "
         "databox_name TEXT)",
         "INSERT INTO lumio_databoxes VALUES (12, 7, 'Z2519')",
         "INSERT INTO lumio_databoxes VALUES (13, 8, 'Z25')"});
    adoExport.Open(MeterBasis::Jet(basis_ / "DB005/Rohdaten.mdb"));
    LogSchreiben("Start");  // the Mandant's log folder, where the file goes
  }

  static std::string File(const std::string& date) {
    return platform::fs::ResolvePath(DBPath + "LOG005\\lumio_quelm_output_historie_005_" + date +
                                     ".xml");
  }
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  MeterBasis basis_;
};

TEST_F(StationOutputHistoryTest, FirstCopyWritesTheFileAndLogsTheRefusedLoad) {
  EXPECT_EQ(vb::CStr(ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, "Z2519", "005")),
            "0");
  const std::string file = File("19700101");
  EXPECT_TRUE(XmlLintAccepts(file));
  const std::string xml = Text(file);
  EXPECT_NE(xml.find("TmUTC='4600'"), std::string::npos) << xml;
  EXPECT_NE(xml.find("PMom='123.4'"), std::string::npos) << xml;
  EXPECT_NE(xml.find("TmUTC='5500'"), std::string::npos) << xml;
  EXPECT_NE(xml.find("databox_id='12'"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Status='5'"), std::string::npos) << "a counter row was copied";
  EXPECT_NE(basis_.LogText().find("Fehler in ADO_Lumio_QuelmOutputHistorieEintragen : "),
            std::string::npos);
}

// The file is named by the day of the last copied TmUTC; with nothing newer it holds no row.
TEST_F(StationOutputHistoryTest, FileNamedByTheLastCopiedDay) {
  basis_.Raw({"CREATE TABLE lumio_quelm_output_historie_005 (Nr INTEGER PRIMARY KEY, "
              "databox_id INTEGER, TmUTC INTEGER)",
              "INSERT INTO lumio_quelm_output_historie_005 (databox_id, TmUTC) "
              "VALUES (12, 1709600000)",
              "INSERT INTO lumio_quelm_output_historie_005 (databox_id, TmUTC) VALUES (13, 1)"});
  EXPECT_EQ(vb::CStr(ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, "Z2519", "005")),
            "0");
  const std::string xml = Text(File("20240305"));
  EXPECT_NE(xml.find("<rs:data"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<z:row"), std::string::npos) << xml;
}

TEST_F(StationOutputHistoryTest, StationsWithoutADataboxCopyNothing) {
  // No databox of the customer holds "Z9" in its name; the databox named "Z25" belongs to
  // another customer and is never taken.
  EXPECT_TRUE(ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, "Z9", "005").IsEmpty());
  EXPECT_TRUE(Text(File("19700101")).empty());
}

// A portal that cannot say what it holds gets nothing: no file, no load, an error line.
TEST_F(StationOutputHistoryTest, AFailedLookupOfTheNewestCopySendsNothing) {
  basis_.Raw(
      {"CREATE TABLE lumio_quelm_output_historie_005 (Nr INTEGER PRIMARY KEY, "
       "databox_id INTEGER)"});
  EXPECT_EQ(vb::CStr(ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, "Z2519", "005")),
            "-1");
  EXPECT_TRUE(Text(File("19700101")).empty());
  EXPECT_NE(
      basis_.LogText().find("Fehler in ADO_Lumio_QuelmOutputHistorieEintragen : " + LetzterFehler),
      std::string::npos);
  EXPECT_NE(LetzterFehler.find("TmUTC"), std::string::npos) << LetzterFehler;
}

TEST_F(StationOutputHistoryTest, AFileThatCannotBeWrittenGivesMinus9) {
  basis_.Raw({"DROP TABLE Z2519"});
  EXPECT_EQ(vb::CStr(ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, "Z2519", "005")),
            "-9");
  EXPECT_EQ(
      vb::CStr(ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, "Z2519'--", "005")),
      "-9");
  rohdaten.Close();
  EXPECT_EQ(vb::CStr(ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, "Z2519", "005")),
            "-9");
  EXPECT_TRUE(Text(File("19700101")).empty());
}

}  // namespace
}  // namespace orvo
