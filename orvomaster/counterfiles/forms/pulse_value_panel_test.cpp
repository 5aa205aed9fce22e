/*
 * Drives Frame17 through the meter-list test window: it stays hidden until the meter-list button
 * opens it for the input in grid row 1, then loads the record window around a date, dumps the RB6
 * file to CSV and closes again. The collector name, meter number, file path and pulse value it
 * shows come from AktTolv and the meter set up before the frame is built.
 */
#include "orvomaster/counterfiles/forms/pulse_value_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

TEST(PulseValuePanelTest, OpensLoadsTheRecordWindowAndDumps) {
  testing::MeterListWindow w;
  w.fenster.resize(1000, 420);
  w.Meter(1, 1, "M-Bus");
  const std::string rb6 = RB6_DateiName(DBPath, 1, 1);
  w.Datei(rb6, orvo::testing::FixtureBytes("rb6_zuwachs.orvo"));
  AktTolv.iername = "S0012";
  AktTolv.Eing[1].lznr = 1;
  AktTolv.Eing[1].Tarif = 1;
  AktTolv.Eing[1].impulse = 2.5;
  Frame17 frame(&w.fenster, w.s);
  EXPECT_FALSE(frame.isVisibleTo(&w.fenster));
  w.s.MSFlexGrid8->SetRow(1);
  frame.cmdNeueImpulswertigkeit->click();
  EXPECT_TRUE(frame.isVisibleTo(&w.fenster));
  EXPECT_EQ(frame.Label3[17]->text().toStdString(), "S0012");
  EXPECT_EQ(frame.Label3[22]->text().toStdString(), "1");
  EXPECT_EQ(frame.Label3[20]->text().toStdString(), rb6);
  // A pulse value of 2.5 shows as "2,5", with a decimal comma.
  EXPECT_EQ(frame.Text15[0]->text().toStdString(), "2,5");

  // Record 12 holds T0 + 1800: the window lists records 7 to 17 and picks grid row 6.
  frame.Text15[2]->setText("01.01.2024 00:30");
  frame.cmdNeueImpulswertigkeitZeitraumLaden->click();
  EXPECT_EQ(frame.MSFlexGrid9->TextMatrix(0, 0), "SatzNr");
  EXPECT_EQ(frame.MSFlexGrid9->TextMatrix(6, 0), "12");
  EXPECT_EQ(frame.Text15[5]->text().toStdString(), "12");
  EXPECT_EQ(frame.Text15[6]->text().toStdString(), "11");
  EXPECT_TRUE(w.meldungen.empty());
  testing::MeterListWindow::Bild(frame, "frame17");

  frame.cmdRb6Dump->click();
  // The dump is written next to the RB6 file: the last five characters of the file's name are
  // replaced by ".csv".
  EXPECT_TRUE(w.Inhalt(rb6.substr(0, rb6.size() - 5) + ".csv").starts_with("Tm;DT;ZStand"));
  frame.cmdNeueImpulswertigkeitZurueck->click();
  EXPECT_FALSE(frame.isVisibleTo(&w.fenster));
}

}  // namespace
}  // namespace orvo
