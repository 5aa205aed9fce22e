// The main window's portal buttons on the embedded engine, offscreen, with scripted answers to
// their questions: the M-Bus import, the pressure-sensor meter and the imports' first questions.
// clang-format off
// Before Qt, whose "slots" macro would change the fixtures' code.
#include "orvomaster/portal/testing/counter_file_fixtures.h"
// clang-format on

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <deque>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_load_dao.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/meter_list_panel.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/fs/path_map.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Rows = std::vector<std::string>;

constexpr int32_t kT = 1700000100;

// Mandant 005's basis with the M-Bus meter 4 and its RB6 file, a portal on the embedded engine
// with customer 005 (id 50) and that meter as portal meter 201 of the M-Bus databox 20, and the
// main window. Message boxes are answered from `antworten` (OK once it is empty) and their
// texts kept in `fragen`.
class PortalCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatenPath = ".\\Daten\\";
    std::filesystem::create_directory("Daten");
    basis_.Basis(
        {"DELETE FROM tagrp",
         "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (1, 'Strom', 5)",
         "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, TARIFGRP, TARIFGRUPPE, TaGemessen, "
         "MBIndex, TARIF, STUFE, FAKTOR, IMPULSE, ZStellen, ZNR) VALUES (4, 'M-Bus', 1, 3, "
         "'Strom', 2, 7, Null, 1, 2, 10, 6, 'Z-4')"});
    testing::MakeJetFile(
        basis_ / "DB005/portal.mdb",
        {"CREATE TABLE lumio_customers (customer_id INTEGER, customer_db_number INTEGER)",
         "CREATE TABLE lumio_meters (meter_id INTEGER, meter_customer_id INTEGER, "
         "meter_databox_id INTEGER, meter_lznr TEXT)",
         "CREATE TABLE lumio_meter_readings_005 (meter_id INTEGER, index_id INTEGER, tm INTEGER, "
         "value DOUBLE, UNIQUE (meter_id, index_id, tm))",
         "INSERT INTO lumio_customers VALUES (50, 5)",
         "INSERT INTO lumio_meters VALUES (201, 50, 20, '4')"});
    adoExport.Open(MeterBasis::Jet(basis_ / "DB005/portal.mdb"));
    ZaehlerTyp meter;
    ASSERT_EQ(ZaehlerDatenLaden(daoBasis, platform::vb::Variant(4), meter), 0);
    const std::string rb6 = platform::fs::ResolvePath(meter.DatenDatei);
    std::filesystem::create_directories(std::filesystem::path(rb6).parent_path());
    testing::WriteRb6(rb6, {{kT, 10}, {kT + 900, 11.5}});

    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      fragen.push_back(prompt);
      if (antworten.empty()) return ui::vbOK;
      const int antwort = antworten.front();
      antworten.pop_front();
      return antwort;
    });
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
    AktTolv.iername = "Z8195";
  }
  void TearDown() override {
    fenster_.reset();
    ui::SetMsgBoxAnswerer({});
    AktTolv = TolvTyp{};
  }

  static Rows Readings() {
    return RawRows(adoExport, "SELECT tm - " + std::to_string(kT) +
                                  ", CAST(value * 10 AS INTEGER) FROM lumio_meter_readings_005 "
                                  "ORDER BY tm");
  }
  // The column names of a basis table.
  static std::string Spalten(const std::string& table) {
    platform::db::Recordset rs = adobasis.Execute("SELECT * FROM " + table + " WHERE 1 = 0");
    std::string names;
    for (int i = 0; i < rs.FieldCount(); ++i) names += rs.Fields(i).Name() + ";";
    return names;
  }

  MeterBasis basis_;
  std::unique_ptr<frmZuvereDirere> fenster_;
  std::deque<int> antworten;
  std::vector<std::string> fragen;
};

// "Nein" to the M-Bus question keeps the portal's readings and adds what is newer; "Ja" loads
// the meter anew. The log grid and the daily log frame the run.
TEST_F(PortalCommandsTest, MBusImportKeepsTheReadingsUnlessAskedToDeleteThem) {
  adoExport.Execute("INSERT INTO lumio_meter_readings_005 VALUES (201, 1, " +
                    std::to_string(kT - 3600) + ", 0)");
  antworten = {ui::vbNo};
  fenster_->cmdMBusImport->click();
  ASSERT_EQ(fragen.size(), 1u);
  EXPECT_EQ(fragen[0],
            "Import M-Bus Zähler. Sollen die vorhandenen Daten in der Lumio gelöscht werden?");
  EXPECT_EQ(Readings(), (Rows{"-3600|0", "-2700|115"}));
  EXPECT_EQ(fenster_->lbstatus->text().toStdString(), "Import M-Bus Daten fertig");
  ASSERT_GE(fenster_->Grid1->Rows(), 3);
  EXPECT_EQ(fenster_->Grid1->TextMatrix(1, 1), "Beendet Import M-Bus Zähler");
  EXPECT_EQ(fenster_->Grid1->TextMatrix(2, 1), "Starte Import M-Bus Zähler");
  const std::string log = basis_.LogText();
  EXPECT_NE(log.find(" Start RB6_In_LumioUebertragen Neu Import = Falsch"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Z-4 "), std::string::npos) << log;  // the import's summary line
  EXPECT_NE(log.find(" Ende RB6_In_LumioUebertragen Neu Import = Falsch"), std::string::npos);

  antworten = {ui::vbYes};
  fenster_->cmdMBusImport->click();
  EXPECT_EQ(Readings(), (Rows{"-3600|100", "-2700|115"}));
  EXPECT_NE(basis_.LogText().find("Neu Import = Wahr"), std::string::npos);

  // Without the portal's customer the failure is logged under "Fehler".
  adoExport.Execute("DELETE FROM lumio_customers");
  antworten = {ui::vbNo};
  fenster_->cmdMBusImport->click();
  // The daily log keeps the line break as blanks.
  EXPECT_TRUE(
      std::regex_search(basis_.LogText(), std::regex("\tFehler \\s+FEHLER Customer_ID = 0")))
      << basis_.LogText();
}

TEST_F(PortalCommandsTest, PressureSensorLogsItsCount) {
  fenster_->zaehlerliste->cmdDruckdoseBerechnen->click();
  EXPECT_EQ(fenster_->lbstatus->text().toStdString(),
            "Bearbeite Z8195 Eing. 9 Schreibe Daten aus Druckdose in Lumio.");
  EXPECT_TRUE(std::regex_search(
      basis_.LogText(), std::regex("\tKessin -?[0-9]+ Werte für die Druckdose eingetragen")))
      << basis_.LogText();
  EXPECT_TRUE(fragen.empty());
}

// "Nein" at the first question of "Sync mit Lumio" changes nothing; "Import Zähler In Lumio"
// asks its question of the virtual meters after a "Nein" as well, and on "Ja" gives the parts
// their portal ids.
TEST_F(PortalCommandsTest, TheImportsFirstQuestions) {
  const std::string zaehler = Spalten("zaehler");
  LetzterFehler = "vorher";
  antworten = {ui::vbNo};
  fenster_->zaehlerliste->cmdSyncMit_Lumio->click();
  EXPECT_EQ(fragen,
            Rows{"Importiert die Zähler aus dem Orvo in die Lumio. Wollen Sie fortfahren?"});
  EXPECT_EQ(Spalten("zaehler"), zaehler);
  EXPECT_EQ(LetzterFehler, "vorher");

  fragen.clear();
  basis_.Basis({"INSERT INTO VBZ_Zuordnung (VBZNr, Zeile, lznr) VALUES (1, 1, 4)"});
  adobasis.Execute("UPDATE zaehler SET meter_id = 201 WHERE lznr = 4");
  ASSERT_EQ(Spalten("VBZ_Zuordnung").find("meter_id"), std::string::npos);
  antworten = {ui::vbNo, ui::vbYes};
  fenster_->frame25->cmdImportAlleZaehlerIn_Lumio->click();
  EXPECT_EQ(fragen,
            (Rows{"Importiert die Zähler aus dem Orvo in die Lumio. Wollen Sie fortfahren?",
                  "Importiert die VBZ Zähler aus dem Orvo in die Lumio. Wollen Sie fortfahren?"}));
  EXPECT_EQ(RawRows(adobasis, "SELECT meter_id FROM VBZ_Zuordnung"), Rows{"201"});
}

// The panels with their portal buttons, rendered for a look.
TEST_F(PortalCommandsTest, PanelsRenderOffscreen) {
  fenster_->StartWerteSetzen();
  fenster_->AnsichtSetzen(true);
  fenster_->zaehlerliste->cmdZaehlerListeTolv_Click();
  fenster_->frame18->show();
  for (auto [widget, name] : {std::pair<QWidget*, const char*>{fenster_->Frame12, "Frame12"},
                              {fenster_->Frame9, "Frame9"},
                              {fenster_->frame25, "Frame25"},
                              {fenster_->frame18, "Frame18"}}) {
    EXPECT_FALSE(ui::testing::SaveSnapshot(*widget, std::string("portal_") + name).empty());
  }
}

}  // namespace
}  // namespace orvo
