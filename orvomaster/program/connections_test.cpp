#include "orvomaster/program/connections.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/meter_working_table.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/exports/forms/label_form.h"
#include "orvomaster/exports/forms/update_form.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/rawtools/forms/import_panel.h"
#include "orvomaster/readings/mbus_transfer_seam.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "orvomaster/virtualmeters/testing/vbz_basis.h"
#include "orvomaster/virtualmeters/zaehler_werte.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/ui/unattended.h"

namespace orvo {
namespace {

// Empties the seams that ConnectProgram fills, so each case sees only its own connection.
void CutSeams() {
  ReadingsEntry = ReadingsEntrySeam{};
  StationLink = StationLinkSeam{};
  MBusZaehlerstaendeUebertragung = nullptr;
  ResetVirtualMeterState();
  platform::ui::SetMessageLogHook(nullptr);
}

class ConnectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { CutSeams(); }
  void TearDown() override { CutSeams(); }
};

TEST_F(ConnectionsTest, EverySeamOfTheProgramIsConnected) {
  ConnectProgram(nullptr);
  EXPECT_TRUE(ReadingsEntry.Tolv_ZaehlerstaendeEintragen);
  EXPECT_TRUE(ReadingsEntry.RB6_WerteAus_tbTolv);
  EXPECT_TRUE(ReadingsEntry.ADO_RB6DateiInZaehlerstaendeImportieren);
  EXPECT_TRUE(ZaehlerWerteZugang().period);
  EXPECT_TRUE(ZaehlerWerteZugang().set_trend);
  EXPECT_TRUE(StationLink.ADO_Tolv_Connect);
  EXPECT_TRUE(StationLink.ADO_Tolv_Close);
  EXPECT_TRUE(StationLink.ADO_Tolv_GetInfoAll);
  EXPECT_TRUE(StationLink.Winsock1);
  EXPECT_TRUE(StationLink.Comm1);
  EXPECT_TRUE(MBusZaehlerstaendeUebertragung);
}

TEST_F(ConnectionsTest, AMessageNobodySeesGoesToTheDailyLog) {
  MandantStartFolder folder;
  ConnectProgram(nullptr);
  platform::ui::WriteMessageLog("Meldung ohne Bediener", false);
  EXPECT_NE(folder.Log().find("Meldung ohne Bediener"), std::string::npos);
}

TEST_F(ConnectionsTest, AWindowIsConnectedWithTheSeams) {
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());
  EXPECT_TRUE(ReadingsEntry.Tolv_ZaehlerstaendeEintragen);
  // Connecting again leaves everything connected.
  ConnectProgram(window.get());
  EXPECT_TRUE(ZaehlerWerteZugang().period);
}

template <typename Fenster>
Fenster* Offen() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = dynamic_cast<Fenster*>(w); f != nullptr && f->isVisible()) return f;
  }
  return nullptr;
}

// "Update" in the menu opens the self-update form, once, showing the program's version.
TEST_F(ConnectionsTest, TheUpdateMenuOpensTheUpdateForm) {
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());
  ASSERT_EQ(Offen<frmOrvoUpdate>(), nullptr);
  window->mnuUpdate->trigger();
  frmOrvoUpdate* form = Offen<frmOrvoUpdate>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle().toStdString(), "Orvo Update");
  const std::string version = form->Label3[0]->text().toStdString();
  EXPECT_EQ(version.substr(version.find("  ")), "  2.63.0") << version;
  window->mnuUpdate->trigger();
  EXPECT_EQ(Offen<frmOrvoUpdate>(), form);
  delete form;
}

// "AufKleberDrucken" opens the label form on the Mandant's basis.
TEST_F(ConnectionsTest, TheLabelButtonOpensTheLabelForm) {
  testing::MeterListWindow basis;
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());
  ASSERT_EQ(Offen<frmKesk_V2_AufkleberDrucken>(), nullptr);
  window->cmdAufKleberDrucken->click();
  frmKesk_V2_AufkleberDrucken* form = Offen<frmKesk_V2_AufkleberDrucken>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle().toStdString(), "Kesk_V2_AufkleberDrucken");
  delete form;
}

// The consumption lists from the main window, inside a running program that computes a
// virtual meter's list on "AutoBerechnen": the window's start keeps the basis connection,
// ends nothing and computes nothing.
TEST_F(ConnectionsTest, TheMainWindowShowsTheConsumptionLists) {
  testing::VbzBasis basis;
  basis.Teil(101, std::vector<int32_t>(20, 200));
  basis.Formelzaehler(1, 201, "VBZ1", "Z1", {101});
  Kommandozeile = "-M005 AutoBerechnen vaspo";
  // A table only this connection knows: a new connection would lose it.
  adobasis.Execute("CREATE TEMP TABLE merker (x INTEGER)");
  platform::ui::SetMsgBoxAnswerer(
      [](const std::string&, int, const std::string&) { return platform::ui::vbYes; });
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());

  window->cmdVBZBerechnen->click();
  auto* portal = Offen<frm_Lumio_VBZListeBerechnen>();
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->windowTitle().toStdString(), "Lumio VBZ Liste berechnen V1.01  " + DBPath);
  EXPECT_TRUE(portal->Frame1->isHidden());
  EXPECT_TRUE(portal->Frame2->isHidden());
  platform::ui::testing::SaveSnapshot(*portal, "vbz_liste_portal");
  adobasis.Execute("INSERT INTO merker VALUES (1)");
  EXPECT_FALSE(testing::VbzBasis::Vorhanden(testing::VbzBasis::P15(201)));

  // The reset of all meters shows it with its date, green.
  window->frame25->Text20->setText("01.01.2024 00:15");
  window->frame25->cmdAlleZaehlerRuecksetzen->click();
  EXPECT_EQ(Offen<frm_Lumio_VBZListeBerechnen>(), portal);
  EXPECT_EQ(portal->Text2->text().toStdString(), "01.01.2024 00:15");
  EXPECT_EQ(portal->Text2->palette().color(QPalette::Base), QColor(0, 255, 0));

  // The developer view's entry opens the local list on the same connection.
  window->mnuVBZListeBerechnen->trigger();
  auto* lokal = Offen<frmVBZListeBerechnen>();
  ASSERT_NE(lokal, nullptr);
  EXPECT_EQ(lokal->MSFlexGrid1->TextMatrix(1, 1), "201");
  adobasis.Execute("INSERT INTO merker VALUES (2)");
  EXPECT_EQ(lokal->MSFlexGrid1->TextMatrix(1, 6), "0");  // nothing computed at the start
  platform::ui::SetMsgBoxAnswerer(nullptr);
  Kommandozeile.clear();
  window.reset();
}

// After the start's connections, a click on "MB übertragen in ZStaende" of the readings-database
// panel writes the counter files that the index list names into zaehlerstaende.
TEST_F(ConnectionsTest, TheMBusTransferButtonRunsTheTransfer) {
  ReadingsBasis basis;
  constexpr int32_t kT = 1780000200;
  ASSERT_EQ(RB6_CreateDatei(DBPath, 17, 2, 1, 0, 0, 0, 0), 0);
  const std::string pfad = RB6_DateiName(DBPath, 17, 2);
  RB6Header header;
  header.Kennung = {1, 1.0};
  header.Letzter = {kT + 1800, 12};
  header.Kapazitaet = {100, 0};
  header.Erster = {kT, 100};
  ASSERT_EQ(RB6_HeaderSchreiben(pfad, header), 0);
  const std::vector<double> werte = {100, 105, 112};
  for (size_t i = 0; i < werte.size(); ++i) {
    RB6_WertSchreiben(pfad, 10 + i, kT + 900 * static_cast<int32_t>(i), werte[i]);
  }
  adobasis.Execute(
      "INSERT INTO MB_IndexListe (Lznr, MBIndex, Einheit, Anzeigen) VALUES (17, 2, 'kWh', 1)");
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());
  auto* button =
      window->findChild<QPushButton*>("cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen");
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT lznr, idx, tm - " + std::to_string(kT) +
                                      ", zstand, impulse FROM zaehlerstaende ORDER BY tm"),
            (std::vector<std::string>{"17|2|-3600|100|100", "17|2|-2700|5|-95", "17|2|-1800|7|2"}));
  EXPECT_EQ(window->lbstatus->text().toStdString(), "Fertig mit übertragen!");
  EXPECT_EQ(basis.LogText().find("nicht vorhanden"), std::string::npos) << basis.LogText();
}

// The raw-data tools through the window: "&Import" shows the import panel, whose "Zaehlerstaende
// schreiben" writes the selected collector's raw rows into its meter's counter file; "Alle
// Datensammler löschen vor " cuts the listed collectors' raw tables before the date of Text20.
TEST_F(ConnectionsTest, TheRawDataToolsAreReachedThroughTheWindow) {
  testing::MeterListWindow basis;  // Mandant 005, collector S0012 in row 1 of its list
  basis.Meter(1, 1, "M-Bus");
  orvo::testing::CreateRawTable("S0012", 1, false);
  for (int i = 1; i <= 4; ++i) {
    basis.Raw({"INSERT INTO S0012 (TM, DateiNr, SatzNr, MEZ, E001) VALUES (" +
               std::to_string(testing::T0 + 900 * i) + ", 0, " + std::to_string(i) + ", 2, " +
               std::to_string(10 * i) + ")"});
  }
  auto window = std::make_unique<frmZuvereDirere>();
  ConnectProgram(window.get());
  AktTolv = TolvListe[1];
  AktTolv.AnzEing = 1;

  ASSERT_TRUE(window->frame6->isHidden());
  window->mnuImport->trigger();
  ASSERT_FALSE(window->frame6->isHidden());
  window->frame6->cmdZaehlerstaendeAusTolvTabelleeintragen->click();
  EXPECT_EQ(window->frame6->lbStatusEinlesen->text().toStdString(),
            "Fertig mit Zählerstände einlesen");
  // The input's last-read time is read back from the counter file's header after the write.
  EXPECT_EQ(AktTolv.Eing[1].PeakLastReadTm, testing::T0 + 3600);

  window->MSFlexGrid1->SetCols(3);
  window->MSFlexGrid1->SetRows(2);
  window->MSFlexGrid1->SetTextMatrix(1, 1, "S0012");
  window->MSFlexGrid1->SetRow(1);
  window->frame25->Text20->setText("01.01.2024 00:30");
  window->cmdDatenSammlerLoeschenVorDatum->click();
  EXPECT_EQ(RawRows(rohdaten, "SELECT SatzNr FROM S0012 ORDER BY TM"),
            (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(window->lbstatus->text().toStdString(), "Fertig mit Rücksetzen");
}

}  // namespace
}  // namespace orvo
