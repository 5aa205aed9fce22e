#include "orvomaster/program/forms/meter_list_panel.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/readings_list_form.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

// The main window on Mandant 005 (ReadingsBasis: readings and portal databases) with the
// collectors S0012 (meters 11 on input 1 and 12 on input 3) and S0013 (meter 21 on input 1),
// both on TCP, and readings of each meter at Tm 100, 200 and 300 in the basis's
// zaehlerstaende. Message boxes are answered with `antwort_` and their texts kept.
class MeterListPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return antwort_;
    });
    rohdatenTyp = 1;
    b_.Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')", "DELETE FROM tagrp",
              "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (1, 'Strom')"});
    Sammler(1, "S0012", "0012");
    Sammler(2, "S0013", "0013");
    Zaehler(11, "S0012", 1);
    Zaehler(12, "S0012", 3);
    Zaehler(21, "S0013", 1);
    for (int lznr : {11, 12, 21}) {
      for (int tm : {100, 200, 300}) {
        b_.Basis({"INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (" +
                  std::to_string(lznr) + ", " + std::to_string(tm) + ", 1, 1)"});
      }
    }
    testing::CreateRawTable("S0012", 3, false);
    testing::CreateRawTable("S0013", 3, false);
    // Storage model: every meter's values in its counter file.
    FirmenSpMo = 2;
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
    fenster_->DatensammlerListeLaden();
    panel_ = fenster_->zaehlerliste;
  }
  void TearDown() override {
    fenster_.reset();
    ui::SetMsgBoxAnswerer({});
    ReadingsEntry = {};
    Beschaeftigt = 0;
    FirmenSpMo = 0;
  }

  void Sammler(int nr, const std::string& name, const std::string& knoten) {
    b_.Basis(
        {"INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
         "IERTyp, IP_POrt, ERFASSUNGAB) VALUES (" +
         std::to_string(nr) + ", '" + name + "', '" + knoten +
         "', 'TCP', '127.0.0.1', 3, 'Tolv', 10000, '01.03.2011')"});
  }
  void Zaehler(int lznr, const std::string& quelle, int eingang) {
    b_.Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, ZNR, ZNAME, STUFE, FAKTOR, IMPULSE, "
         "TARIFGRP, TARIFGRUPPE, TARIF, TaGemessen, OFFSET, QuelmTyp) VALUES (" +
         std::to_string(lznr) + ", '" + quelle + "', " + std::to_string(eingang) + ", 'N" +
         std::to_string(lznr) + "', 'Zaehler " + std::to_string(lznr) +
         "', 1, 1, 1, 1, 'Strom', '1;', 1, 0, 0)"});
  }

  // Selects the collector grid's row of `name` as a click does.
  void Waehlen(const std::string& name) {
    ui::FlexGrid& grid = *fenster_->MSFlexGrid1;
    for (int32_t r = 1; r < grid.Rows(); ++r) {
      if (grid.TextMatrix(r, 1) == name) grid.SetRow(r);
    }
    fenster_->MSFlexGrid1_Click();
    ASSERT_EQ(AktTolv.iername, name);
  }
  // Opens the panel for `name` through the window's "Zählerliste" button.
  void Oeffnen(const std::string& name) {
    Waehlen(name);
    fenster_->findChild<QPushButton*>("cmdZaehlerListeTolv")->click();
    ASSERT_TRUE(fenster_->Frame12->isVisibleTo(fenster_.get()));
  }

  // The readings left per meter, as the sqlite3 shell counts them in the basis file.
  std::string Bestand() const {
    const std::string befehl = "sqlite3 '" + b_.BasisFile() +
                               "' 'SELECT Lznr, COUNT(*), MAX(Tm) FROM ZaehlerStaende GROUP BY "
                               "Lznr ORDER BY Lznr'";
    std::string text;
    if (FILE* p = ::popen(befehl.c_str(), "r")) {
      char puffer[256];
      while (std::fgets(puffer, sizeof puffer, p) != nullptr) text += puffer;
      ::pclose(p);
    }
    return text;
  }

  std::string Spalte(int32_t zeile, int32_t spalte) const {
    return fenster_->MSFlexGrid1->TextMatrix(zeile, spalte);
  }

  ReadingsBasis b_;
  std::unique_ptr<frmZuvereDirere> fenster_;
  ZaehlerlistePanel* panel_ = nullptr;
  std::vector<std::string> meldungen_;
  int antwort_ = ui::vbYes;
};

TEST_F(MeterListPanelTest, TheOpenerShowsTheSheetAndASecondPressCloses) {
  // Input 1's counter file (its tariff 1) and meter 11's data file (the meter load takes
  // tariff 0 for it), each from 07.11.2011 to 08.11.2011.
  CollectorBasis::CounterFile(11, 1, 1320624000, 1320710400, 17.5);
  RB6_WertSchreiben(RB6_DateiName(DBPath, 11, 1), 10, 1320624000, 7.25);
  CollectorBasis::CounterFile(11, 0, 1320624000, 1320710400, 17.5);
  // The selected collector with its counter-file values, as a load with them gives it.
  Waehlen("S0012");
  int32_t iernr = AktTolv.iernr;
  ASSERT_EQ(platform::vb::CLng(ADO_Tolv_GetInfoAll(AktTolv, iernr, true)), 0);
  fenster_->findChild<QPushButton*>("cmdZaehlerListeTolv")->click();
  // The window's controls are the panel's.
  EXPECT_EQ(fenster_->MSFlexGrid8, panel_->MSFlexGrid8);
  EXPECT_EQ(fenster_->Check2, panel_->Check2);
  EXPECT_EQ(fenster_->Text13, panel_->Text13);
  EXPECT_EQ(fenster_->Frame12->title().toStdString(), "Zählerliste S0012 Einbaudatum 01.03.2011");
  EXPECT_EQ(fenster_->Frame12->geometry(), QRect(0, 120, 1073, fenster_->Frame12->height()));
  EXPECT_FALSE(panel_->Text9->text().isEmpty());
  const ui::FlexGrid& grid = *panel_->MSFlexGrid8;
  ASSERT_EQ(grid.Rows(), 4);
  ASSERT_EQ(grid.Cols(), 10);
  EXPECT_EQ(grid.TextMatrix(1, 1), "11");
  EXPECT_EQ(grid.TextMatrix(1, 3), "Strom  1");
  // The data-file step replaced the sheet's times with the data file's dates.
  EXPECT_EQ(grid.TextMatrix(1, 4), "07.11.2011");
  EXPECT_EQ(grid.TextMatrix(1, 5), "08.11.2011");
  EXPECT_EQ(grid.TextMatrix(1, 6), "7,25");
  EXPECT_EQ(grid.TextMatrix(1, 7), "17,5");
  // The data-file column names the files on disk (the counter file of meter 11).
  EXPECT_EQ(grid.TextMatrix(1, 9), RB6_DateiName(DBPath, 11, 0));
  EXPECT_EQ(grid.TextMatrix(2, 0), "E2");
  EXPECT_EQ(grid.TextMatrix(2, 1), "");
  EXPECT_EQ(grid.TextMatrix(3, 1), "12");
  fenster_->show();
  ui::testing::SaveSnapshot(*fenster_, "meter_list_panel_open");

  // The second press closes the panel without refilling it.
  panel_->MSFlexGrid8->SetTextMatrix(1, 2, "unchanged");
  fenster_->findChild<QPushButton*>("cmdZaehlerListeTolv")->click();
  EXPECT_TRUE(fenster_->Frame12->isHidden());
  EXPECT_EQ(grid.TextMatrix(1, 2), "unchanged");
  Oeffnen("S0012");
  panel_->cmdZaehlerListeZurueck->click();
  EXPECT_TRUE(fenster_->Frame12->isHidden());
}

TEST_F(MeterListPanelTest, Text9TurnsANumberIntoADateWhenEditingEnds) {
  struct Fall {
    const char* getippt;
    const char* danach;
  };
  const Fall faelle[] = {{"86400", "02.01.1970"},
                         {"8", "01.01.1970 00:00:08"},
                         {"-5", "-5"},
                         {"07.11.2011 06:00", "07.11.2011 06:00"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.getippt);
    panel_->Text9->setText(f.getippt);
    // Typing alone changes nothing.
    EXPECT_EQ(panel_->Text9->text().toStdString(), f.getippt);
    Q_EMIT panel_->Text9->editingFinished();
    EXPECT_EQ(panel_->Text9->text().toStdString(), f.danach);
  }
}

TEST_F(MeterListPanelTest, DeletingAfterTheDateRemovesExactlyTheLaterRowsOfTheListedCollector) {
  Oeffnen("S0012");
  const std::string c1 = Spalte(fenster_->AktTolvZeile, 1);
  const std::string c2 = Spalte(fenster_->AktTolvZeile, 2);
  // Another collector is clicked; the open panel still lists S0012.
  Waehlen("S0013");
  panel_->Check2->setChecked(true);
  panel_->Text9->setText("01.01.1970 00:03:20");  // Tm 200

  antwort_ = ui::vbNo;
  panel_->cmdDatenEingLoeschenAbTm->click();
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0],
            "Alle Daten vom " + c1 + " " + c2 +
                " werden ab dem 01.01.1970 00:03:20 gelöscht! Wollen Sie fortfahren?");
  EXPECT_EQ(Bestand(), "11|3|300\n12|3|300\n21|3|300\n");

  antwort_ = ui::vbYes;
  panel_->cmdDatenEingLoeschenAbTm->click();
  EXPECT_EQ(Bestand(), "11|2|200\n12|2|200\n21|3|300\n");
  const std::string log = b_.LogText();
  EXPECT_NE(log.find("12   E1(lznr=11)  ab 01.01.1970 00:03:20 aus Tbl Zählerstände gelöscht."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("12   E3(lznr=12)  ab"), std::string::npos) << log;
  EXPECT_EQ(log.find("E2(lznr"), std::string::npos);
  EXPECT_EQ(fenster_->lbstatus->text().toStdString().rfind("Fertig mit löschen in ", 0), 0u);
  EXPECT_EQ(AktTolv.iername, "S0013");  // the selection stays
  EXPECT_TRUE(panel_->cmdDatenEingLoeschenAbTm->isEnabled());
}

// "GetZStandZumDatum" shows nothing without a date in Text13 and otherwise the lookup's answer
// for the meter of the marked row: here its failure text, the meter having no vk reading.
TEST_F(MeterListPanelTest, TheReadingAtADateAnswersOnlyForADate) {
  Oeffnen("S0012");
  panel_->MSFlexGrid8->SetRow(1);
  for (const char* text : {"", "kein Datum"}) {
    panel_->Text13->setText(text);
    panel_->cmdGetZstandZumDatum->click();
  }
  EXPECT_TRUE(meldungen_.empty());
  panel_->Text13->setText("07.11.2011 06:00");
  panel_->cmdGetZstandZumDatum->click();
  EXPECT_EQ(meldungen_, std::vector<std::string>{"Kein Zählerstand in der vk Tabelle"});
}

TEST_F(MeterListPanelTest, DeletingAllReadingsOfTheMarkedRow) {
  Oeffnen("S0012");
  panel_->MSFlexGrid8->SetRow(3);
  // What the operator could click while the run lets window events through.
  std::vector<bool> frei;
  QTimer::singleShot(0, panel_, [&] {
    for (QPushButton* t :
         {panel_->cmdDatenEingLoeschen, panel_->cmdDatenEingLoeschenAbTm, panel_->cmdDatenNeuHolen})
      frei.push_back(t->isEnabled());
  });
  panel_->cmdDatenEingLoeschen->click();
  EXPECT_EQ(frei, std::vector<bool>(3, false));
  EXPECT_TRUE(panel_->cmdDatenEingLoeschen->isEnabled());
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0].rfind("RB Datei für Eing 3  am S0012 ", 0), 0u) << meldungen_[0];
  EXPECT_EQ(Bestand(), "11|3|300\n21|3|300\n");
}

TEST_F(MeterListPanelTest, ADeleteThatCannotRunEndsWithAMessageAndDeletesNothing) {
  Oeffnen("S0012");
  panel_->Check2->setChecked(true);
  struct Fall {
    const char* name;
    const char* text9;
    int32_t beschaeftigt;
    std::string meldung;
  };
  const Fall faelle[] = {
      {"no date", "morgen", 0, "Kein gültiges Datum angegeben."},
      {"busy", "01.01.1970 00:03:20", 1, "Beschäftigt: ein anderer Lauf ist noch nicht fertig"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    meldungen_.clear();
    panel_->Text9->setText(f.text9);
    Beschaeftigt = f.beschaeftigt;
    panel_->cmdDatenEingLoeschenAbTm->click();
    ASSERT_FALSE(meldungen_.empty());
    EXPECT_EQ(meldungen_.back(), f.meldung);
    EXPECT_EQ(Bestand(), "11|3|300\n12|3|300\n21|3|300\n");
    EXPECT_TRUE(panel_->cmdDatenEingLoeschenAbTm->isEnabled());
  }
  // A listed row outside the collector array.
  Beschaeftigt = 0;
  meldungen_.clear();
  TolvListe.resize(1);
  panel_->cmdDatenEingLoeschen->click();
  ASSERT_EQ(meldungen_.size(), 2u);
  EXPECT_EQ(meldungen_[1], LetzterFehler);
  EXPECT_NE(LetzterFehler.find("nicht in der Liste"), std::string::npos);
  EXPECT_EQ(Bestand(), "11|3|300\n12|3|300\n21|3|300\n");
}

TEST_F(MeterListPanelTest, RefetchingEntersTheListedCollectorsRawData) {
  const int32_t t0 = ReadingsBasis::At("10.01.2026 00:00:00");
  for (int k = 1; k <= 4; ++k) {
    b_.Raw({"INSERT INTO S0012 (TM, MEZ, DateiNr, E001, E002, E003) VALUES (" +
            std::to_string(t0 + 900 * k) + ", 1, 0, 1, 1, 1)"});
  }
  Oeffnen("S0012");
  Waehlen("S0013");
  panel_->cmdDatenNeuHolen->click();
  int32_t von = 0;
  int32_t bis = 0;
  std::string pfad;
  const TolvTyp& s0012 = TolvListe[1];
  EXPECT_EQ(RB6_TmVonBisLesen(11, von, bis, s0012.Eing[1].Tarif, pfad), 0);
  EXPECT_EQ(bis, t0 + 3600);
  // The collector selected meanwhile is left alone.
  EXPECT_NE(RB6_TmVonBisLesen(21, von, bis, TolvListe[2].Eing[1].Tarif, pfad), 0);
  EXPECT_TRUE(panel_->cmdDatenNeuHolen->isEnabled());
}

TEST_F(MeterListPanelTest, ReadingsByDateShowTheRawValuesAtFourTimePoints) {
  // 07.11.2011 00:00 looks from 06.11.2011 23:52:31 (1320623551) to 00:07:30 (1320624450).
  b_.Raw(
      {"INSERT INTO S0012 (TM, MEZ, DateiNr, E001, E002, E003) VALUES (1320623550, 1, 0, 999, "
       "999, 999)",
       "INSERT INTO S0012 (TM, MEZ, DateiNr, E001, E002, E003) VALUES (1320623551, 1, 0, -1, 0, "
       "42)",
       "INSERT INTO S0012 (TM, MEZ, DateiNr, E001, E002, E003) VALUES (1320710850, 1, 0, 5, 0, "
       "6)",
       "INSERT INTO S0012 (TM, MEZ, DateiNr, E001, E002, E003) VALUES (1320710851, 1, 0, 999, "
       "999, 999)"});
  Oeffnen("S0012");
  panel_->Text9->setText("07.11.2011");
  panel_->cmdZstaendeAnzeigenAm->click();
  frmZaehlerstaendeAusRohdaten& liste = panel_->Liste();
  EXPECT_TRUE(liste.isVisible());
  EXPECT_TRUE(liste.MSFlexGrid1->isHidden());
  EXPECT_TRUE(liste.GridLabel->isHidden());
  const ui::FlexGrid& grid = *liste.ListGrid;
  ASSERT_EQ(grid.Cols(), 16);
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(0, 0), "EINGNR");
  EXPECT_EQ(grid.TextMatrix(0, 11), "EinheitenFaktor");
  const std::vector<std::string> koepfe = {"07.11.2011", "08.11.2011", "09.11.2011", "10.11.2011"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(grid.TextMatrix(0, 12 + i), koepfe[i]);
  // Meter 11 on input 1, meter 12 on input 3.
  EXPECT_EQ(grid.TextMatrix(1, 1), "11");
  EXPECT_EQ(grid.TextMatrix(1, 12), "2147483648");
  EXPECT_EQ(grid.TextMatrix(2, 12), "42");
  EXPECT_EQ(grid.TextMatrix(1, 13), "5");
  EXPECT_EQ(grid.TextMatrix(2, 13), "6");
  EXPECT_EQ(grid.TextMatrix(1, 14), "");
  EXPECT_EQ(grid.TextMatrix(1, 15), "");
  ui::testing::SaveSnapshot(liste, "readings_list_form");
  // A list query that cannot run leaves the list as it is and says why.
  LetzterFehler.clear();
  liste.ListeLaden("SELECT EINGNR FROM KeineTabelle WHERE ZQUELLE = ?",
                   {platform::vb::Variant("S0012")});
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(grid.Cols(), 16);
  EXPECT_EQ(grid.TextMatrix(1, 13), "5");
}

}  // namespace
}  // namespace orvo
