// The commands and lists of the portal window's VBZ and formula meter areas on a portal of the
// embedded engine, and every failure of them shown to the operator.
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/portal/testing/portal_embedded.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// Customer "001" (id 1) with formula meters 12 "F12" "Summe Halle" (Z01+Z02) and 14 "F14"
// "Produkt" of the counters 21 and 22 on its databox 5, readings of the counters, and a saved
// chart "ENPI Halle" showing F12 and F14. Every message box is answered Yes and kept.
class PortalVbzPanelEmbeddedTest : public PortalEmbeddedTest {
 protected:
  // The base SetUp runs first so the portal exists before Fuellen inserts rows. The answerer
  // records each prompt in boxes_ and answers vbYes, so confirmation prompts always let a command
  // go on.
  void SetUp() override {
    PortalEmbeddedTest::SetUp();
    Fuellen();
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      boxes_.push_back(prompt);
      return platform::ui::vbYes;
    });
  }
  // The answerer captures this, so it is reset to an empty function before the fixture goes away
  // and no later box writes into a destroyed boxes_.
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer({});
    PortalEmbeddedTest::TearDown();
  }

  // Static so EveryFailureIsShown can call it again after each OpenPortal, giving every fresh
  // portal the same rows. Meter 14's formula uses x and ÷; the panel later shows it as Z01*Z02/4.
  static void Fuellen() {
    Portal(
        {"INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, "
         "meter_type_id, meter_nr, meter_name, meter_lznr, meter_io_nr, meter_digits, "
         "meter_arithmetic_formular) VALUES (12, 1, 5, 3, 'F12', 'Summe Halle', 30, 4, 2, "
         "'Z01+Z02'), (14, 1, 5, 3, 'F14', 'Produkt', 31, 5, 2, 'Z01xZ02÷4'), "
         "(21, 1, 5, 1, 'P21', 'Teil eins', 32, 1, 2, NULL), "
         "(22, 1, 5, 1, 'P22', 'Teil zwei', 33, 2, 2, NULL)",
         "INSERT INTO lumio_meter_indices (meter_id, index_id, index_type_id) VALUES "
         "(12, 1, 1), (14, 1, 2), (21, 1, 1), (22, 1, 1)",
         "INSERT INTO lumio_arithmetic_meter_parts (a_meter_id, meter_id, meter_z_nr) VALUES "
         "(12, 21, 'Z01'), (12, 22, 'Z02'), (14, 21, 'Z01'), (14, 22, 'Z02')",
         "INSERT INTO lumio_saved_indy_charts (indy_chart_id, indy_chart_name) VALUES "
         "(1, 'ENPI Halle')",
         "INSERT INTO lumio_saved_indy_charts_meter (indy_chart_id, meter_id, meter_index, "
         "meter_index_color) VALUES (1, 12, 1, '#0000FF'), (1, 14, 1, '')",
         "INSERT INTO lumio_meter_readings_001 VALUES (21, 1, 900, 100), (21, 1, 1800, 104), "
         "(22, 1, 900, 10)"});
  }

  // The boxes that report a failure.
  std::vector<std::string> Fehler() const {
    // rfind(text, 0) == 0 is a prefix test: "Fehler beim laden  x" and "FEHLER Formelzaehler
    // kopieren x" match, while a box starting with a space, such as " Fehler Export", does not.
    std::vector<std::string> fehler;
    for (const std::string& box : boxes_) {
      if (box.rfind("Fehler", 0) == 0 || box.rfind("FEHLER", 0) == 0) fehler.push_back(box);
    }
    return fehler;
  }

  // Row 0 is the header, so scanning starts at row 1; each non-empty cell of column 2 is followed
  // by ";". For example, rows F12 and F14 give "F12;F14;", and a grid with only its header gives
  // "".
  static std::string Nummern(const platform::ui::FlexGrid& grid) {
    std::string text;
    for (int32_t r = 1; r < grid.Rows(); ++r) {
      if (!grid.TextMatrix(r, 2).empty()) text += grid.TextMatrix(r, 2) + ";";
    }
    return text;
  }

  std::vector<std::string> boxes_;
};

// One pass through the panel: create a VBZ databox, load formula meters, copy both to the VBZ
// collector, filter both lists, copy a formula meter, read a saved chart, then delete a VBZ meter.
TEST_F(PortalVbzPanelEmbeddedTest, TheVbzAndFormulaMeterAreasWork) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  p.Start();
  // The single list entry is the saved chart "ENPI Halle".
  ASSERT_EQ(p.List2->count(), 1);
  p.cmdVBZ_Datenbox_anlegen_Click();
  ASSERT_GT(p.AktVBZDataboxID, 0);

  p.cmdFormelzaehler_laden_Click();
  EXPECT_EQ(Nummern(*p.MSFlexGrid5), "F12;F14;");
  EXPECT_EQ(p.MSFlexGrid5->TextMatrix(1, 6), "0");
  p.MSFlexGrid5->SetRow(1);
  // Each copy acts on the current row of MSFlexGrid5, so the row is set before each click; the
  // copies show up in MSFlexGrid7 with the prefix "VBZ ".
  p.cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click();
  p.MSFlexGrid5->SetRow(2);
  p.cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click();
  EXPECT_EQ(Nummern(*p.MSFlexGrid7), "VBZ F12;VBZ F14;");
  // Text6[1] filters both lists by name: "Summe" matches only "Summe Halle" (F12), "dukt" matches
  // only "Produkt" (F14), and "zz" matches nothing, so both lists end up empty.
  for (const auto& [filter, vbz, formel] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"Summe", "VBZ F12;", "F12;"}, {"dukt", "VBZ F14;", "F14;"}, {"zz", "", ""}}) {
    SCOPED_TRACE(filter);
    p.Text6[1]->setText(filter);
    p.cmdVBZ_Datenbox_Zaehler_laden_Click();
    EXPECT_EQ(Nummern(*p.MSFlexGrid7), vbz);
    p.cmdFormelzaehler_laden_Click();
    EXPECT_EQ(Nummern(*p.MSFlexGrid5), formel);
  }
  // Clearing the filter restores the full formula list, so row 1 is F12 again.
  p.Text6[1]->setText("");
  p.cmdFormelzaehler_laden_Click();
  p.MSFlexGrid5->SetRow(1);
  // The copy is stored as meter "Kopie F12"; the join counts its formula parts and expects 2, one
  // each for the original's Z01 and Z02.
  p.cmdFormelZ_kopieren_Click();
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT count(*) FROM lumio_arithmetic_meter_parts p INNER JOIN "
                    "lumio_meters m ON m.meter_id = p.a_meter_id "
                    "WHERE m.meter_nr = 'Kopie F12'"),
            Rows{"2"});

  // Choosing the chart fills MSFlexGrid9 with a header row plus its two meters, hence 3 rows.
  p.List2->setCurrentRow(0);
  p.List2_Click();
  ASSERT_EQ(p.MSFlexGrid9->Rows(), 3);
  // Row 2 is F14: its formula label shows x and ÷ as * and /, and the parts grid starts with
  // counter 21.
  p.MSFlexGrid9->SetRow(2);
  p.MSFlexGrid9_Click();
  EXPECT_EQ(p.Label5->text().toStdString(), "Z01*Z02/4");
  EXPECT_EQ(p.MSFlexGrid8->TextMatrix(1, 0), "21");

  // With the filter empty, both VBZ meters reload and row 1 is VBZ F12. It is cleared from the
  // date in Text6[2] and then deleted, leaving only VBZ F14.
  p.cmdVBZ_Datenbox_Zaehler_laden_Click();
  p.MSFlexGrid7->SetRow(1);
  p.Text6[2]->setText("01.01.1970");
  p.cmdVerb_Loeschen_Click();
  p.cmd_VBZ_ZaehlerLoeschen_Click();
  EXPECT_EQ(Nummern(*p.MSFlexGrid7), "VBZ F14;");
  // gtest evaluates the streamed message only on failure, so Fehler()[0] is indexed only when at
  // least one failure box exists.
  EXPECT_TRUE(Fehler().empty()) << Fehler()[0];
}

// Every failing command or list shows its failure with the error's text.
TEST_F(PortalVbzPanelEmbeddedTest, EveryFailureIsShown) {
  // One case: the table dropped, the command run against the missing table, and the text the
  // single failure box must start with.
  struct Fall {
    const char* tabelle;  // dropped before the command
    std::function<void(LumioVbzPanel&)> befehl;
    const char* meldung;
  };
  // Cases that act on a selected row build it by hand: two rows, six columns and meter id 12 in
  // column 0 of row 1. The command then has a selection without a load command running first.
  const std::vector<Fall> faelle = {
      {"lumio_databox_types", [](LumioVbzPanel& p) { p.cmdVBZ_Datenbox_anlegen_Click(); },
       "Fehler beim anlegen  "},
      {"lumio_databoxes", [](LumioVbzPanel& p) { p.cmdVBZ_Datenbox_anlegen_Click(); },
       "Fehler beim anlegen  "},
      {"lumio_meter_indices", [](LumioVbzPanel& p) { p.cmdFormelzaehler_laden_Click(); },
       "Fehler beim laden  "},
      {"lumio_meter_indices", [](LumioVbzPanel& p) { p.cmdVBZ_Datenbox_Zaehler_laden_Click(); },
       "Fehler beim laden  "},
      {"lumio_meter_readings_001", [](LumioVbzPanel& p) { p.cmdFormelzaehler_laden_Click(); },
       "Fehler beim laden  "},
      {"lumio_customers", [](LumioVbzPanel& p) { p.cmdFormelzaehler_laden_Click(); },
       "Fehler beim laden  Customer ID nicht gefunden "},
      {"lumio_arithmetic_meter_parts",
       [](LumioVbzPanel& p) {
         p.MSFlexGrid5->SetRows(2);
         p.MSFlexGrid5->SetCols(6);
         p.MSFlexGrid5->SetTextMatrix(1, 0, "12");
         p.MSFlexGrid5->SetRow(1);
         p.cmdFormelZ_kopieren_Click();
       },
       "FEHLER Formelzaehler kopieren "},
      {"lumio_seu_meters",
       [](LumioVbzPanel& p) {
         p.MSFlexGrid5->SetRows(2);
         p.MSFlexGrid5->SetCols(6);
         p.MSFlexGrid5->SetTextMatrix(1, 0, "12");
         p.MSFlexGrid5->SetRow(1);
         p.cmdForlmelzaehlerLoeschen_Click();
       },
       "Fehler beim löschen  "},
      {"lumio_meter_readings_001",
       [](LumioVbzPanel& p) {
         p.MSFlexGrid7->SetRows(2);
         p.MSFlexGrid7->SetCols(6);
         p.MSFlexGrid7->SetTextMatrix(1, 0, "12");
         p.MSFlexGrid7->SetRow(1);
         p.Text6[2]->setText("01.07.2023");
         p.cmdVerb_Loeschen_Click();
       },
       "Fehler in cmdVerb_Loeschen_Click : "},
      {"lumio_saved_indy_charts", [](LumioVbzPanel& p) { p.Lumio_EnPi_Dia_Load_in_Listbox(); },
       "Fehler beim laden  "},
  };
  // nr gives each case its own portal file (portal1.mdb, portal2.mdb, …), which Fuellen fills
  // before the table is dropped.
  int nr = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.tabelle) + " " + f.meldung);
    OpenPortal("portal" + std::to_string(++nr) + ".mdb");
    Fuellen();
    frm_Lumio_VBZListeBerechnen window;
    LumioVbzPanel& p = *window.LumioPanel;
    // The table is dropped after the window is built and boxes_ is cleared after that, so only
    // boxes raised by the command itself are checked.
    Portal({std::string("DROP TABLE ") + f.tabelle});
    boxes_.clear();
    f.befehl(p);
    const std::vector<std::string> fehler = Fehler();
    // Exactly one failure box. It must start with the expected text and be longer than it, which
    // proves the error's own text was appended after prefixes such as "Fehler beim laden  ".
    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_EQ(fehler[0].rfind(f.meldung, 0), 0u) << fehler[0];
    EXPECT_GT(fehler[0].size(), std::string(f.meldung).size()) << fehler[0];
  }
}

}  // namespace
}  // namespace orvo
