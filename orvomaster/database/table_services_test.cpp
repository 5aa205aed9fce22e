/*
 * Tests the table services on a Jet-type connection in a Mandant 005 folder. SetUp gives adobasis
 * a tariff table with one row, a plain table and a view. The tests fill a combo box under several
 * engine types, export a query over an existing file, and look up base tariffs. ResetDatabaseState
 * runs on both sides of each test, so the globals each test sets do not carry over.
 */
#include "orvomaster/database/table_services.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/text/testing/write_limit.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

class TableServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    adobasis = folder_.Open("basis.mdb");
    adobasis.Execute("CREATE TABLE TaGrp (TaGrp_nr LONG, BasisTarif LONG)");
    adobasis.Execute("INSERT INTO TaGrp VALUES (3, 11)");
    adobasis.Execute("CREATE TABLE Zaehler (lznr LONG)");
    // The view is listed under no engine type, since only tables and linked tables pass the
    // filter.
    adobasis.Execute("CREATE VIEW ZaehlerSicht AS SELECT lznr FROM Zaehler");
  }
  void TearDown() override { ResetDatabaseState(); }

  // The whole file as text; "" when it cannot be opened.
  std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  JetConnectionFolder folder_;
};

TEST_F(TableServicesTest, TableListByBaseEngineType) {
  QComboBox list;
  // An old entry, so each case shows that the list is cleared first.
  list.addItem("alt");
  struct {
    int16_t engine;
    const char* filter;
    QStringList names;
  } const cases[] = {
      {1, "", {"TaGrp", "Zaehler"}},
      {1, "zae", {"Zaehler"}},
      {5, "zae", {"TaGrp", "Zaehler"}},  // the filter is for Access only
      {4, "", {}},
  };
  // The cases share one list, so each must clear what the previous one added.
  for (const auto& c : cases) {
    DBTypBasis = c.engine;
    ADO_TabellenListeFuellen(adobasis, list, c.filter);
    QStringList names;
    for (int i = 0; i < list.count(); ++i) names << list.itemText(i);
    EXPECT_EQ(names, c.names) << c.engine << " " << c.filter;
  }

  // Never opened, so reading its schema fails.
  db::Connection closed;
  LetzterFehler.clear();
  DBTypBasis = 1;
  ADO_TabellenListeFuellen(closed, list, "");
  // The list was cleared before the failure, so it stays empty.
  EXPECT_EQ(list.count(), 0);
  EXPECT_NE(LetzterFehler, "");
}

TEST_F(TableServicesTest, ExportReplacesTheFile) {
  const std::string path = folder_ / "export.xml";
  // Old contents that must not survive a successful export.
  std::ofstream(path) << "alt";
  EXPECT_EQ(ADO_DB_SQL_Export_Nach_Datei(adobasis, "SELECT * FROM TaGrp", path), 0)
      << LetzterFehler;
  const std::string xml = FileText(path);
  EXPECT_NE(xml.find("BasisTarif"), std::string::npos);
  EXPECT_EQ(xml.find("alt"), std::string::npos);

  // A failing query or a write that fails half-way leaves the last export byte for byte,
  // and no temporary file beside it.
  EXPECT_EQ(ADO_DB_SQL_Export_Nach_Datei(adobasis, "SELECT * FROM Fehlt", path), -99);
  EXPECT_NE(LetzterFehler, "");
  // The failed query left the earlier export as it was.
  EXPECT_EQ(FileText(path), xml);
  {
    const platform::text::testing::WriteLimit limit(64);
    EXPECT_EQ(ADO_DB_SQL_Export_Nach_Datei(adobasis, "SELECT * FROM TaGrp", path), -99);
  }
  EXPECT_EQ(FileText(path), xml);
  // Staging folders are named after the target, "export.xml." and six more characters, so none may
  // remain.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("export.xml.")) << entry.path();
  }
}

TEST_F(TableServicesTest, BasisTarif) {
  EXPECT_EQ(ADO_GetBasisTarif(3), "11");
  // No TaGrp row for group 4.
  EXPECT_EQ(ADO_GetBasisTarif(4), "");
}

}  // namespace
}  // namespace orvo
