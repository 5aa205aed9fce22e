/*
 * Runs the formula export against a MariaDB server. Each test builds the portal database "Lu~mio"
 * from the schema file, writes its login into the LumioLokal group of the settings file and fills
 * a basis with four formula meters through Formelzaehler. It then calls Lumio_Import_VBZ_Formel on
 * adobasis and reads the portal back through Zeile and Teile. Portal rows start with formula "alt"
 * and type 1, and meters 500 and 600 start with a stale part 99:Z09, so every row the export
 * leaves alone stays visibly old.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/portal/formula_export.h"
#include "orvomaster/portal/local_portal_login.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/db/connection.h"
#include "platform/db/odbc_backend.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;

// The portal "Lu~mio" on the private server with the tables of the schema file, the login
// group pointing at it, and a basis of Mandant 005 in the layout of the basis update (the
// parts' portal ids only in their zaehler rows) with formula meters:
//  - VBZ1 (portal meter 500): Z1*Z2/4 over parts 1 and 2 (portal meters 11, 12) and part 5 (15);
//  - VBZ2 (portal meter 600): Z1+Z2 with ten parts (not exported);
//  - VBZ3 (no portal meter id) and VBZ4 (no formula): passed over.
class FormulaExportTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    // A skipped or failed base setup leaves nothing to build on.
    if (IsSkipped() || HasFailure()) return;
    // The name holds "~", so it must stand in backquotes.
    Admin("DROP DATABASE IF EXISTS `Lu~mio`");
    Admin("CREATE DATABASE `Lu~mio`");
    basis_ = std::make_unique<MeterBasis>("005");
    portal_.Open(
        db::testing::MariaDbConnectionText(server_, "Lu~mio", server_.user, server_.password));
    testing::LoadPortalSchema(portal_);
    portal_.Execute(
        "INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES (5, '005')");
    // Meter 700 stands for VBZ4, which has no formula.
    portal_.Execute(
        "INSERT INTO lumio_meters (meter_id, meter_type_id, meter_arithmetic_formular) VALUES "
        "(500, 1, 'alt'), (600, 1, 'alt'), (700, 1, 'alt')");
    // The stale parts show whether a meter's parts were replaced (500) or left alone (600).
    portal_.Execute(
        "INSERT INTO lumio_arithmetic_meter_parts (a_meter_id, meter_id, meter_z_nr) VALUES "
        "(500, 99, 'Z09'), (600, 99, 'Z09')");
    using platform::ini::WritePrivateProfileString;
    WritePrivateProfileString("LumioLokal", "Server", server_.host, kOrvoIni);
    WritePrivateProfileString("LumioLokal", "Port", server_.port, kOrvoIni);
    WritePrivateProfileString("LumioLokal", "User", server_.user, kOrvoIni);
    // The password is stored in the form PasswortFuerIni gives it, the form in which the login
    // reads it back.
    WritePrivateProfileString("LumioLokal", "PWD", PasswortFuerIni(server_.password), kOrvoIni);
    Formelzaehler(1, 201, "VBZ1", "Z1*Z2/4", "500", {{1, 11}, {2, 12}, {5, 15}});
    std::vector<std::pair<int, int>> zehn;
    for (int k = 1; k <= 10; ++k) zehn.emplace_back(k, 20 + k);
    Formelzaehler(2, 202, "VBZ2", "Z1+Z2", "600", zehn);
    // Formelzaehler pastes "NULL" into the SQL as the keyword, and an empty formula also becomes
    // NULL; these are the two skip cases.
    Formelzaehler(3, 203, "VBZ3", "Z1", "NULL", {{1, 11}});
    Formelzaehler(4, 204, "VBZ4", "", "700", {{1, 11}});
  }
  void TearDown() override {
    // State 0 is taken as closed, so only an open connection is closed.
    if (portal_.State() != 0) portal_.Close();
    if (!IsSkipped()) Admin("DROP DATABASE IF EXISTS `Lu~mio`");
    basis_.reset();
    MariaDbTest::TearDown();
  }

  void Admin(const std::string& sql) {
    // Admin statements go through the server's own database, since Lu~mio may not exist at that
    // moment.
    auto session = db::OpenOdbcSession(db::testing::MariaDbConnectionText(
        server_, server_.database, server_.user, server_.password));
    Run(*session, sql);
  }

  void Formelzaehler(int vbzlnr, int lznr, const std::string& znr, const std::string& formel,
                     const std::string& meterId, const std::vector<std::pair<int, int>>& teile) {
    const std::string n = std::to_string(lznr);
    // Writes the formula meter's zaehler row with ZQUELLE 'VBZ' and its VBZListe row, which is
    // joined to it by VBZNr = ZNR.
    basis_->Basis({"INSERT INTO zaehler (LZNR, ZNR, ZNAME, ZQUELLE, STUFE, meter_ID) VALUES (" + n +
                       ", '" + znr + "', 'Name', 'VBZ', 0, " + meterId + ")",
                   "INSERT INTO VBZListe (VBZLNr, VBZNr, VBZName, Formel) VALUES (" +
                       std::to_string(vbzlnr) + ", '" + znr + "', 'Name', " +
                       (formel.empty() ? std::string("NULL") : "'" + formel + "'") + ")"});
    for (const auto& [zeile, teil] : teile) {
      // The part meter LZNR 100 + portal id: its own zaehler row holds the portal id.
      const std::string lznrTeil = std::to_string(100 + teil);
      // A part meter shared by several formula meters is written only once, since each LZNR names
      // one zaehler row; portal id 11, for example, serves VBZ1, VBZ3 and VBZ4.
      if (teile_.insert(teil).second) {
        basis_->Basis({"INSERT INTO zaehler (LZNR, ZNR, ZNAME, ZQUELLE, STUFE, meter_ID) VALUES (" +
                       lznrTeil + ", 'P" + lznrTeil + "', 'Teil', 'virtuell', 1, " +
                       std::to_string(teil) + ")"});
      }
      basis_->Basis({"INSERT INTO VBZ_Zuordnung (VBZNr, Zeile, lznr) VALUES (" +
                     std::to_string(vbzlnr) + ", " + std::to_string(zeile) + ", " + lznrTeil +
                     ")"});
    }
  }

  // The portal row of a meter: "formula;type".
  std::string Zeile(int meterId) {
    db::Recordset rs;
    rs.Open("SELECT meter_arithmetic_formular, meter_type_id FROM lumio_meters WHERE meter_id = " +
                std::to_string(meterId),
            portal_);
    std::string text =
        platform::vb::CStr(rs.Fields(0).Value()) + ";" + platform::vb::CStr(rs.Fields(1).Value());
    rs.Close();
    return text;
  }
  // The parts of a meter: "meter_id:Znn" in order.
  std::vector<std::string> Teile(int meterId) {
    db::Recordset rs;
    // Sorted by the text of meter_z_nr; the two-digit form keeps this in line order, with "Z05"
    // after "Z02".
    rs.Open("SELECT meter_id, meter_z_nr FROM lumio_arithmetic_meter_parts WHERE a_meter_id = " +
                std::to_string(meterId) + " ORDER BY meter_z_nr",
            portal_);
    std::vector<std::string> teile;
    for (; !rs.Eof(); rs.MoveNext()) {
      teile.push_back(platform::vb::CStr(rs.Fields(0).Value()) + ":" +
                      platform::vb::CStr(rs.Fields(1).Value()));
    }
    rs.Close();
    return teile;
  }

  std::unique_ptr<MeterBasis> basis_;
  db::Connection portal_;
  std::set<int> teile_;  // part meters written
};

TEST_F(FormulaExportTest, FormulasAndPartsReachThePortalInItsNotation) {
  ASSERT_EQ(Lumio_Import_VBZ_Formel(adobasis), 0) << LetzterFehler;
  // Expects "Z1*Z2/4" in portal notation, with type 3.
  EXPECT_EQ(Zeile(500),
            "Z01xZ02\xC3\xB7"
            "4;3");
  // The stale part 99:Z09 is gone and the three new parts stand in line order.
  EXPECT_EQ(Teile(500), (std::vector<std::string>{"11:Z01", "12:Z02", "15:Z05"}));
  // Ten parts: not exported; no portal id or no formula: passed over with a log line.
  EXPECT_EQ(Zeile(600), "alt;1");
  EXPECT_EQ(Teile(600), (std::vector<std::string>{"99:Z09"}));
  EXPECT_EQ(Zeile(700), "alt;1");
  const std::string log = basis_->LogText();
  EXPECT_NE(log.find("VBZ VBZ3 ohne meter_id"), std::string::npos) << log;
  EXPECT_NE(log.find("VBZ VBZ4 ohne Formel"), std::string::npos) << log;
  EXPECT_EQ(log.find(server_.password), std::string::npos);
}

TEST_F(FormulaExportTest, AnApostropheSurvivesAndAFailedMeterKeepsItsOldState) {
  // The doubled apostrophe stores Z1*Z2's; the export binds it as a parameter, so it reaches the
  // portal unchanged.
  adobasis.Execute("UPDATE VBZListe SET Formel = 'Z1*Z2''s' WHERE VBZLNr = 1");
  ASSERT_EQ(Lumio_Import_VBZ_Formel(adobasis), 0) << LetzterFehler;
  EXPECT_EQ(Zeile(500), "Z01xZ02's;3");

  // A part row the portal refuses (its third) rolls the whole meter back.
  adobasis.Execute("UPDATE VBZListe SET Formel = 'Z1+Z2' WHERE VBZLNr = 1");
  // The trigger refuses part meter 15, the third part of meter 500, after two parts of the new set
  // have already been inserted.
  portal_.Execute(
      "CREATE TRIGGER nicht_15 BEFORE INSERT ON lumio_arithmetic_meter_parts FOR EACH ROW "
      "BEGIN IF NEW.meter_id = 15 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'abgelehnt'; "
      "END IF; END");
  // A part error is logged and rolled back, but the result stays 0.
  EXPECT_EQ(Lumio_Import_VBZ_Formel(adobasis), 0);
  // The formula of the first run stays instead of "Z01+Z02", and so do its three parts: the
  // rollback took back the update, the delete and the two inserts.
  EXPECT_EQ(Zeile(500), "Z01xZ02's;3");
  EXPECT_EQ(Teile(500), (std::vector<std::string>{"11:Z01", "12:Z02", "15:Z05"}));
  const std::string log = basis_->LogText();
  EXPECT_NE(log.find("Fehler in Lumio_Import_VBZ_aritmetic_Zaehler : "), std::string::npos);
  EXPECT_EQ(log.find(server_.password), std::string::npos);
}

TEST_F(FormulaExportTest, TheLoginComesFromTheSettingsAndNeverShowsThePassword) {
  // Reads the login back from the settings file.
  const LumioLokalZugang zugang = LumioLokalZugangLesen();
  EXPECT_EQ(zugang.passwort, server_.password);
  EXPECT_EQ(zugang.treiber, "MySQL ODBC 5.1 Driver");
  // A wrong password makes the portal login fail.
  platform::ini::WritePrivateProfileString("LumioLokal", "PWD", PasswortFuerIni("falsch"),
                                           kOrvoIni);
  // Expects -1 and no change on the portal; neither the log nor LetzterFehler may contain the
  // password that was tried.
  EXPECT_EQ(Lumio_Import_VBZ_Formel(adobasis), -1);
  EXPECT_EQ(Zeile(500), "alt;1");
  const std::string log = basis_->LogText();
  EXPECT_NE(log.find("Fehler Lumio_OnlineExportSQL_in_Txt No: Connext Lumio "), std::string::npos);
  EXPECT_EQ(log.find("falsch"), std::string::npos);
  EXPECT_EQ(LetzterFehler.find("falsch"), std::string::npos);
}

}  // namespace
}  // namespace orvo
