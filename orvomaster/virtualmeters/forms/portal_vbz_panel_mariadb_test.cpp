/*
 * Drives LumioVbzPanel inside its window frm_Lumio_VBZListeBerechnen against a MariaDB portal that
 * SetUp fills with one customer, its meters, readings and saved charts. The tests call the
 * handlers directly and send Qt mouse events where grids and date boxes react to the mouse. Every
 * message box goes through an answerer that records its prompt in boxes_ and returns answer_, so a
 * test can count messages and choose Yes or No. Query reads rows back as text for exact
 * comparisons, and Picture saves screenshots of the window. A test that renames a table renames it
 * back before it asserts.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/date_picker.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "platform/db/field.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

// The base Tm of the SetUp readings, which lie at T0, T0 + 900 and T0 + 1800;
// DeletingReadingsAfterADate uses tm < T0 to leave them out.
constexpr int32_t T0 = 1699999200;

// The mouse on cell (zeile, spalte) of `grid`: a click, or a double click when `doppelt`.
void Maus(platform::ui::FlexGrid& grid, int zeile, int spalte, bool doppelt) {
  // A header target first selects row 1 so that the column can be set; the resulting current row
  // is kept in row.
  grid.SetRow(zeile == 0 ? 1 : zeile);
  grid.SetCol(spalte);
  const int32_t row = grid.Row();
  // Now the target row is current, so CellLeft and CellTop refer to the target cell; dividing by
  // 15 and adding 3 puts the point just inside that cell in viewport coordinates.
  grid.SetRow(zeile);
  const QPoint stelle(grid.CellLeft() / 15 - grid.contentsRect().left() + 3,
                      grid.CellTop() / 15 - grid.contentsRect().top() + 3);
  // For a header click, the data row is made current again.
  if (zeile == 0) grid.SetRow(row);
  std::vector<QEvent::Type> arten = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  // A double click follows Qt's order: press, release, double click, release.
  if (doppelt) arten.insert(arten.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
  for (QEvent::Type art : arten) {
    // The left button counts as held on every event except the releases.
    const Qt::MouseButtons gehalten =
        art == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(art, stelle, grid.viewport()->mapToGlobal(stelle), Qt::LeftButton, gehalten,
                      Qt::NoModifier);
    // Sent straight to the viewport, so no real pointer has to be over the grid.
    QCoreApplication::sendEvent(grid.viewport(), &event);
  }
}

// A double click on a text box.
void Doppelklick(QWidget& feld) {
  // A single double-click event is enough for the panel's event filter.
  const QPoint stelle(3, 3);
  QMouseEvent event(QEvent::MouseButtonDblClick, stelle, feld.mapToGlobal(stelle), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&feld, &event);
}

// Customer "8210" (id 82, branch 82) on a portal without the VBZ databox type, with formula
// meter 12 "F12" "Summe Halle" Z01+Z02 of the counters 21 and 22, and two saved charts whose
// names contain ENPI, one showing F12 in blue and a formula meter 14 "Z01xZ02÷4".
class PortalWindowTest : public PortalMariaDbTest {
 protected:
  void SetUp() override {
    PortalMariaDbTest::SetUp();
    // Builds on the base fixture and stops if that skipped or failed.
    if (IsSkipped() || HasFailure()) return;
    // MandantNr selects the readings table lumio_meter_readings_8210, which is created with the
    // layout of lumio_meter_readings_001.
    MandantNr = "8210";
    // The VBZ databox type is removed so that each test starts without it. Meter 14 has index type
    // 2, and chart 1 holds a blue colour, an empty one and the text 'rot'.
    Portal({"CREATE TABLE lumio_meter_readings_8210 LIKE lumio_meter_readings_001",
            "DELETE FROM lumio_databox_types WHERE databox_type_name = 'VBZ'",
            "INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number) "
            "VALUES (82, 'Halle', '8210')",
            "INSERT INTO lumio_branches (branch_id, branch_customer_id, branch_name) VALUES "
            "(82, 82, 'Ost')",
            "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
            "databox_name) VALUES (40, 82, 82, 'Halle')",
            "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, "
            "meter_type_id, meter_nr, meter_name, meter_lznr, meter_io_nr, meter_factor, "
            "meter_impulse, meter_value_offset, meter_digits, meter_arithmetic_formular) VALUES "
            "(12, 82, 40, 3, 'F12', 'Summe Halle', 30, 4, 1, 1, 0, 2, 'Z01+Z02'), "
            "(14, 82, 40, 3, 'F14', 'Produkt', 31, 5, 1, 1, 0, 2, 'Z01xZ02÷4'), "
            "(21, 82, 40, 1, 'P21', 'Teil eins', 32, 1, 1, 1, 0, 2, NULL), "
            "(22, 82, 40, 1, 'P22', 'Teil zwei', 33, 2, 1, 1, 0, 2, NULL)",
            "INSERT INTO lumio_meter_indices (meter_id, index_id, index_type_id) VALUES "
            "(12, 1, 1), (14, 1, 2), (21, 1, 1), (22, 1, 1)",
            "INSERT INTO lumio_arithmetic_meter_parts (a_meter_id, meter_id, meter_z_nr) VALUES "
            "(12, 22, 'Z02'), (12, 21, 'Z01'), (14, 21, 'Z01'), (14, 22, 'Z02')",
            "INSERT INTO lumio_saved_indy_charts (indy_chart_id, indy_chart_name) VALUES "
            "(1, 'ENPI Halle'), (2, 'Verbrauch'), (3, 'A ENPI')",
            "INSERT INTO lumio_saved_indy_charts_meter (indy_chart_id, meter_id, meter_index, "
            "meter_index_color) VALUES (1, 12, 1, '#0000FF'), (1, 14, 1, ''), (1, 21, 1, 'rot')",
            "INSERT INTO lumio_meter_readings_8210 VALUES "
            "(21, 1, " +
                std::to_string(T0) + ", 100), (22, 1, " + std::to_string(T0) +
                ", 10), "
                "(21, 1, " +
                std::to_string(T0 + 900) + ", 104), (22, 1, " + std::to_string(T0 + 900) +
                ", 11), "
                "(21, 1, " +
                std::to_string(T0 + 1800) + ", 110), (22, 1, " + std::to_string(T0 + 1800) +
                ", 13)"});
    // Each message box is recorded and answered with answer_, which is Yes unless a test changes
    // it.
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      boxes_.push_back(prompt);
      return answer_;
    });
  }
  void TearDown() override {
    // An empty answerer removes the capture again.
    platform::ui::SetMsgBoxAnswerer({});
    PortalMariaDbTest::TearDown();
  }

  // Rows end with ';' and fields are joined by '|', so a single count of 1 reads '1;'.
  static std::string Query(const std::string& sql) {
    platform::db::Recordset rs = adoExport.Execute(sql);
    std::string text;
    for (; !rs.Eof(); rs.MoveNext()) {
      for (int k = 0; k < rs.FieldCount(); ++k) {
        text += (k ? "|" : "") + platform::vb::CStr(rs.Fields(k).Value());
      }
      text += ";";
    }
    return text;
  }

  // Renders the window offscreen (into ORVO_PORTAL_GRID_PNG when set).
  void Picture(QWidget& window, const std::string& name) {
    // The picture must be non-empty and must save; without the variable it goes to the fixture's
    // folder_.
    const QPixmap picture = window.grab();
    EXPECT_FALSE(picture.isNull());
    const char* folder = std::getenv("ORVO_PORTAL_GRID_PNG");
    const std::string path = (folder ? std::string(folder) : *folder_ / "") + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
  }

  std::vector<std::string> boxes_;
  int answer_ = platform::ui::vbYes;
};

// Runs the whole path from Start through copying F12 into the VBZ databox to computing and
// deleting the copy.
TEST_F(PortalWindowTest, StartCreatesTheVbzDataboxOverThreeRunsAndComputesACopiedMeter) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  p.Start();
  // Start has to create the missing VBZ type: its run leaves -1 in Label4(0), the next click stops
  // with 0, and only the third run gets a databox id.
  EXPECT_EQ(p.Label4[0]->text().toStdString(), "-1");
  EXPECT_EQ(p.Text4[5]->text().toStdString(), "50");
  // Two of the three charts contain ENPI; sorted by name, 'A ENPI' is first.
  ASSERT_EQ(p.List2->count(), 2);
  EXPECT_EQ(p.List2->item(0)->text().toStdString(), "A ENPI");
  p.cmdVBZ_Datenbox_anlegen_Click();
  EXPECT_EQ(p.Label4[0]->text().toStdString(), "0");
  p.cmdVBZ_Datenbox_anlegen_Click();
  ASSERT_GT(p.AktVBZDataboxID, 0);
  EXPECT_EQ(p.Label4[0]->text().toStdString(), std::to_string(p.AktVBZDataboxID));

  p.cmdFormelzaehler_laden_Click();
  // A header plus F12 and F14; the Tm columns follow the grid's six list columns.
  ASSERT_EQ(p.MSFlexGrid5->Rows(), 3);
  EXPECT_EQ(p.MSFlexGrid5->TextMatrix(0, 6), "TmMin");
  EXPECT_EQ(p.MSFlexGrid5->TextMatrix(1, 6), "0");
  p.MSFlexGrid5->SetRow(1);
  // Row 1 is F12; its copy appears as 'VBZ F12' in column 2 of the VBZ list.
  p.cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click();
  ASSERT_EQ(p.MSFlexGrid7->Rows(), 2);
  EXPECT_EQ(p.MSFlexGrid7->TextMatrix(1, 2), "VBZ F12");

  // Selects and computes every VBZ row; the new meter's id is in column 0.
  p.cmdAlleVBZ_ZaehlerBerechnen_Click();
  EXPECT_EQ(p.Label6[0]->text().toStdString(), "Fertig");
  const std::string vbz = p.MSFlexGrid7->TextMatrix(1, 0);
  // Z01: 4, 6; Z02: 1, 2; running totals 5 and 13.
  EXPECT_EQ(Query("SELECT tm, value FROM lumio_meter_readings_8210 WHERE meter_id = " + vbz +
                  " ORDER BY tm"),
            std::to_string(T0 + 900) + "|5;" + std::to_string(T0 + 1800) + "|13;");
  // Text4(4) shows the largest computed value, the last running total.
  EXPECT_EQ(p.Text4[4]->text().toStdString(), "13");
  window.resize(960, 724);
  window.show();
  Picture(window, "portal_vbz_window");

  // The day table: slot rows, then the names row at position 1.
  p.Text6[0]->setText("keins");
  // An invalid date skips the day computation, so the inserted names row is row 1 and its second
  // cell is 'Summe'.
  p.cmd_LumioTagBerechnen_Click();
  EXPECT_EQ(p.MSFlexGrid3->TextMatrix(1, 1), "Summe");

  // Deleting asks first; No changes nothing.
  answer_ = platform::ui::vbNo;
  // Answering No keeps the meter in lumio_meters.
  p.MSFlexGrid7->SetRow(1);
  p.cmd_VBZ_ZaehlerLoeschen_Click();
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meters WHERE meter_id = " + vbz), "1;");
  answer_ = platform::ui::vbYes;
  // 'kein Datum' is no date, so the delete throws and both computed readings stay.
  p.Text6[2]->setText("kein Datum");
  p.cmdVerb_Loeschen_Click();
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meter_readings_8210 WHERE meter_id = " + vbz), "2;");
  // With Yes, the meter is deleted.
  p.cmd_VBZ_ZaehlerLoeschen_Click();
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meters WHERE meter_id = " + vbz), "0;");
}

// "Verb löschen" removes the readings after the day's start (taken without summer time); the
// reading at that Tm stays.
TEST_F(PortalWindowTest, DeletingReadingsAfterADate) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  // The day's start Tm; meter 12 gets a reading at it and one 900 s later, meter 21 only the later
  // one.
  const int32_t day = DateToTm(platform::vb::Variant(std::string("01.07.2023")));
  Portal({"INSERT INTO lumio_meter_readings_8210 VALUES (12, 1, " + std::to_string(day) +
          ", 1), (12, 1, " + std::to_string(day + 900) + ", 2), (21, 1, " +
          std::to_string(day + 900) + ", 3)"});
  // A VBZ list row set up by hand, with id 12 in column 0 and, in column 3, the name that appears
  // in the question.
  p.MSFlexGrid7->SetRows(2);
  p.MSFlexGrid7->SetCols(6);
  p.MSFlexGrid7->SetTextMatrix(1, 0, "12");
  p.MSFlexGrid7->SetTextMatrix(1, 3, "Summe Halle");
  p.MSFlexGrid7->SetRow(1);
  p.Text6[2]->setText("01.07.2023");
  p.cmdVerb_Loeschen_Click();
  // Only the confirmation box appears, so the delete itself succeeded.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Daten nach dem 01.07.2023 (MESZ)"), std::string::npos);
  // tm < T0 leaves out the SetUp readings; meter 12 keeps only its reading at the day's start, and
  // meter 21 keeps its later one.
  EXPECT_EQ(Query("SELECT meter_id, tm FROM lumio_meter_readings_8210 WHERE meter_id IN (12, 21) "
                  "AND tm < " +
                  std::to_string(T0) + " ORDER BY meter_id, tm"),
            "12|" + std::to_string(day) + ";21|" + std::to_string(day + 900) + ";");
  // An empty list row asks nothing.
  p.MSFlexGrid7->SetTextMatrix(1, 0, "");
  // Id 0 returns before the question, so no box is added.
  p.cmdVerb_Loeschen_Click();
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(PortalWindowTest, ChartMetersShowTheirColourFormulaAndParts) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  // Chart 1 'ENPI Halle' is row 1 of List2, after 'A ENPI'; its three meters give four rows with
  // the header.
  p.Lumio_EnPi_Dia_Load_in_Listbox();
  p.List2->setCurrentRow(1);
  p.List2_Click();
  ASSERT_EQ(p.MSFlexGrid9->Rows(), 4);
  p.MSFlexGrid9->SetRow(1);
  // Meter 12 brings the blue colour and the formula Z01+Z02, which has nothing to replace.
  p.MSFlexGrid9_Click();
  p.MSFlexGrid9->SetRow(1);
  // Column 1 is made current to read the row's background colour.
  p.MSFlexGrid9->SetCol(1);
  EXPECT_EQ(p.MSFlexGrid9->CellBackColor(), 0xFF0000);  // blue
  EXPECT_EQ(p.Label5->text().toStdString(), "Z01+Z02");
  p.MSFlexGrid9->SetRow(2);
  // Meter 14 brings the formula with x and ÷ replaced, and its parts 21 and 22 in Z order.
  p.MSFlexGrid9_Click();
  EXPECT_EQ(p.Label5->text().toStdString(), "Z01*Z02/4");
  ASSERT_EQ(p.MSFlexGrid8->Rows(), 3);
  EXPECT_EQ(p.MSFlexGrid8->TextMatrix(1, 0), "21");
  // A chart meter that is no formula meter (its colour text no colour) leaves the formula and
  // its parts, and clears the window's parts grid.
  window.MSFlexGrid2->SetTextMatrix(1, 1, "alt");
  // Row 3 is meter 21, of type 1.
  p.MSFlexGrid9->SetRow(3);
  p.MSFlexGrid9_Click();
  EXPECT_EQ(p.Label5->text().toStdString(), "Z01*Z02/4");
  EXPECT_EQ(p.MSFlexGrid8->TextMatrix(1, 0), "21");
  EXPECT_EQ(window.MSFlexGrid2->TextMatrix(1, 1), "");
  // The chart day (85400 s): slot rows 0 to 95.
  p.MSFlexGrid8_Click();
  // Text2 was empty, so the fixed day was written into it.
  EXPECT_EQ(p.Text2->text().toStdString(), "1.7.2023");
  EXPECT_EQ(p.MSFlexGrid10->Rows(), 96);
}

// Double clicks on the date boxes open the date picker: OK enters the picked date, cancelling
// keeps the text; the filter box opens nothing.
TEST_F(PortalWindowTest, DoubleClicksOnTheDateBoxesOpenTheDatePicker) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  // The text the picker enters: the first day of a month, followed by a time on the full hour.
  const QRegularExpression datum(R"(^01\.\d\d\.\d{4}  \d\d:00$)");
  struct Fall {
    int feld;
    const char* taste;
    bool geoeffnet;
    bool eingetragen;
  };
  // Fields 0 and 2 with OK and with Cancel, then the filter box Text6(1), which must open nothing.
  for (const Fall& f :
       {Fall{0, "Okay", true, true}, Fall{2, "Okay", true, true}, Fall{0, "Cancel", true, false},
        Fall{2, "Cancel", true, false}, Fall{1, "Okay", false, false}}) {
    SCOPED_TRACE(std::to_string(f.feld) + " " + f.taste);
    p.Text6[f.feld]->setText("alt");
    bool geoeffnet = false;
    // The timer fires inside the picker's modal loop, finds the visible modal frmCalendar and
    // clicks the button named by f.taste; when no picker opens, it fires during processEvents and
    // finds nothing.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* kalender = qobject_cast<QDialog*>(w);
        if (kalender == nullptr || !kalender->isVisible() || !kalender->isModal()) continue;
        if (dynamic_cast<frmCalendar*>(kalender) == nullptr) continue;
        geoeffnet = true;
        kalender->findChild<QPushButton*>(f.taste)->click();
      }
    });
    Doppelklick(*p.Text6[f.feld]);
    // Runs the timer in the case where the double click opened nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(geoeffnet, f.geoeffnet);
    const QString text = p.Text6[f.feld]->text();
    if (f.eingetragen) {
      EXPECT_TRUE(datum.match(text).hasMatch()) << text.toStdString();
    } else {
      EXPECT_EQ(text.toStdString(), "alt");
    }
  }
}

// MSFlexGrid3 copies itself on a click, MSFlexGrid5, 6 and 7 on a double click, each only from
// the top-left cell.
TEST_F(PortalWindowTest, GridsCopyThemselvesFromTheTopLeftCell) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  // The window and the frames are shown so that the grids have a layout for the cell positions
  // Maus uses.
  window.resize(960, 724);
  window.show();
  p.Frame6->show();
  p.MSFlexGrid6->show();
  window.Frame4->show();
  struct Fall {
    platform::ui::FlexGrid* grid;
    bool doppelt;
  };
  for (const Fall& f : {Fall{p.MSFlexGrid3, false}, Fall{p.MSFlexGrid5, true},
                        Fall{p.MSFlexGrid6, true}, Fall{p.MSFlexGrid7, true}}) {
    const std::string name = f.grid->objectName().toStdString();
    SCOPED_TRACE(name);
    // The grid is refilled before each try, so every click starts from the same contents.
    const auto fuellen = [&] {
      f.grid->SetRows(2);
      f.grid->SetCols(6);
      f.grid->SetTextMatrix(0, 0, "Kopf " + name);
      f.grid->SetTextMatrix(1, 1, "Zelle");
    };
    fuellen();
    // 'leer' marks the clipboard; an unchanged text means nothing was copied.
    QGuiApplication::clipboard()->setText("leer");
    // A click or double click on the data cell (1,1) copies nothing.
    Maus(*f.grid, 1, 1, f.doppelt);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "leer");
    fuellen();
    // From the top-left cell, the copy holds the header and the data cell.
    Maus(*f.grid, 0, 0, f.doppelt);
    const std::string kopie = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_NE(kopie.find("Kopf " + name), std::string::npos) << kopie;
    EXPECT_NE(kopie.find("Zelle"), std::string::npos) << kopie;
    if (f.doppelt) {
      // A single click on the top-left cell copies nothing.
      fuellen();
      QGuiApplication::clipboard()->setText("leer");
      // For the grids that copy on a double click, a single click on the same cell leaves the
      // marker.
      Maus(*f.grid, 0, 0, false);
      EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "leer");
    }
  }
}

// Copying onto the VBZ databox without one says so and then reports the failed copy; the VBZ
// list loads by the name filter and reports a failed load.
TEST_F(PortalWindowTest, VbzListFiltersAndReportsMissingDataboxAndFailedLoad) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  // Loads F12 and F14 before any VBZ databox exists.
  p.cmdFormelzaehler_laden_Click();
  ASSERT_EQ(p.MSFlexGrid5->Rows(), 3);
  // Both 0 and -1 count as no databox: first the warning, then the failed copy.
  for (int32_t databox : {0, -1}) {
    boxes_.clear();
    p.AktVBZDataboxID = databox;
    p.MSFlexGrid5->SetRow(1);
    p.cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click();
    ASSERT_EQ(boxes_.size(), 2u) << databox;
    EXPECT_EQ(boxes_[0], "Keine VBZ Datenbox gefunden");
    EXPECT_EQ(boxes_[1].rfind("FEHLER Kopieren_auf_VBZ_Datensammler ", 0), 0u) << boxes_[1];
  }
  // None of the failed copies created a VBZ meter.
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meters WHERE meter_nr LIKE 'VBZ%'"), "0;");

  // Three runs create the databox, as in the start test.
  for (int lauf = 0; lauf < 3; ++lauf) p.cmdVBZ_Datenbox_anlegen_Click();
  ASSERT_GT(p.AktVBZDataboxID, 0);
  // F12 and F14 are both copied.
  for (int32_t zeile : {1, 2}) {
    p.MSFlexGrid5->SetRow(zeile);
    p.cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click();
  }
  boxes_.clear();
  // Collects the numbers in column 2 of the non-empty data rows, each followed by ';'.
  const auto nummern = [](const platform::ui::FlexGrid& grid) {
    std::string text;
    for (int32_t r = 1; r < grid.Rows(); ++r) {
      if (!grid.TextMatrix(r, 2).empty()) text += grid.TextMatrix(r, 2) + ";";
    }
    return text;
  };
  struct Fall {
    const char* filter;
    const char* vbz;
    const char* formel;
  };
  // The filter matches part of the name ('dukt' in 'Produkt') and '%' works as a wildcard; a quote
  // matches nothing and shows no error box.
  for (const Fall& f : {Fall{"", "VBZ F12;VBZ F14;", "F12;F14;"}, Fall{"Summe", "VBZ F12;", "F12;"},
                        Fall{"dukt", "VBZ F14;", "F14;"}, Fall{"S%e", "VBZ F12;", "F12;"},
                        Fall{"zz", "", ""}, Fall{"'", "", ""}}) {
    SCOPED_TRACE(f.filter);
    p.Text6[1]->setText(QString::fromUtf8(f.filter));
    p.cmdVBZ_Datenbox_Zaehler_laden_Click();
    EXPECT_EQ(nummern(*p.MSFlexGrid7), f.vbz);
    p.cmdFormelzaehler_laden_Click();
    EXPECT_EQ(nummern(*p.MSFlexGrid5), f.formel);
  }
  // None of the filters produced a message.
  EXPECT_TRUE(boxes_.empty());

  // Renaming lumio_meter_indices makes the VBZ load fail; the table is renamed back before the
  // asserts, so a failed assert leaves the schema intact.
  Portal({"RENAME TABLE lumio_meter_indices TO lumio_meter_indices_weg"});
  p.cmdVBZ_Datenbox_Zaehler_laden_Click();
  Portal({"RENAME TABLE lumio_meter_indices_weg TO lumio_meter_indices"});
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].rfind("Fehler beim laden  ", 0), 0u) << boxes_[0];
  // The message carries the error text after the prefix.
  EXPECT_GT(boxes_[0].size(), std::string("Fehler beim laden  ").size());
}

// A VBZ meter whose formula meter is not in the formula list names it in Label6(0); one whose
// formula meter is not in the portal also says so in a message box.
TEST_F(PortalWindowTest, SelectingAVbzMeterWhoseFormulaMeterIsMissing) {
  frm_Lumio_VBZListeBerechnen window;
  LumioVbzPanel& p = *window.LumioPanel;
  p.cmdFormelzaehler_laden_Click();
  // One VBZ row, whose column 2 each case sets.
  p.MSFlexGrid7->SetRows(2);
  p.MSFlexGrid7->SetCols(6);
  p.MSFlexGrid7->SetRow(1);
  struct Fall {
    const char* nummer;
    const char* filter;
    const char* label;
    const char* box;
  };
  // F14 is found and selected; F12 exists but is filtered out by 'dukt'; F99 is not in the portal;
  // 'VBZ' alone gives an empty number.
  for (const Fall& f :
       {Fall{"VBZ F14", "", "Formel_meter_id = 14", nullptr},
        Fall{"VBZ F12", "dukt", "Nicht gefunden: Formel_meter_ZNr = >F12<", nullptr},
        Fall{"VBZ F99", "", "meter nicht gefunden errorcode = ",
             "Nicht gefunden: Formel_meter_ZNr = >F99<  errorcode = "},
        Fall{"VBZ", "", "meter nicht gefunden errorcode = ",
             "Nicht gefunden: Formel_meter_ZNr = ><  errorcode = "}}) {
    SCOPED_TRACE(f.nummer);
    boxes_.clear();
    p.Text6[1]->setText(f.filter);
    // The formula list is reloaded with each case's filter before the VBZ row is clicked.
    p.cmdFormelzaehler_laden_Click();
    p.MSFlexGrid7->SetTextMatrix(1, 2, f.nummer);
    p.Label6[0]->setText("");
    p.MSFlexGrid7_Click();
    if (f.box == nullptr) {
      EXPECT_EQ(p.Label6[0]->text().toStdString(), f.label);
      EXPECT_TRUE(boxes_.empty());
    } else {
      // The error text after the prefix varies, so only the start is compared.
      EXPECT_EQ(p.Label6[0]->text().toStdString().rfind(f.label, 0), 0u)
          << p.Label6[0]->text().toStdString();
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].rfind(f.box, 0), 0u) << boxes_[0];
    }
  }
}

}  // namespace
}  // namespace orvo
