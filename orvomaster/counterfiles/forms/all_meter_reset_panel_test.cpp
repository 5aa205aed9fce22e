/*
 * Clicks "Alle Zähler rücksetzen" on a window with four inputs of one collector, then checks the
 * messages, which files changed, the date handed to the VBZ list and the last status text.
 */
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>

#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

TEST(AllMeterResetPanelTest, EveryInputWithAMeterIsResetByItsFileKind) {
  testing::MeterListWindow w;
  w.Meter(1, 4, "virtuell", 0);  // ".15p": the 15-minute reset
  w.Eingang(2, 0);               // no meter
  w.Meter(3, 3, "S0012", 0);     // "z03a015p.dat": handed to the RB6 reset, which refuses it
  w.Meter(4, 1, "M-Bus");        // RB6 file
  const std::string p15 = DBPath + "00000004.15p";
  const std::string station = DatenPath + "S0012\\z03a015p.dat";
  const std::string rb6 = RB6_DateiName(DBPath, 1, 1);
  w.Datei(p15, orvo::testing::FixtureBytes("00004711.15p"));
  w.Datei(station, orvo::testing::FixtureBytes("00004711.15p"));
  w.Datei(rb6, orvo::testing::FixtureBytes("rb6_zuwachs.orvo"));
  Frame25 frame(&w.fenster, w.s);
  testing::MeterListWindow::Bild(frame, "frame25");
  std::string vbz;
  // Captures the date the reset hands to the VBZ list form.
  frame.VbzListeZeigen = [&](const std::string& datum) { vbz = datum; };

  frame.Text20->setText("");
  frame.cmdAlleZaehlerRuecksetzen->click();  // no date: nothing, silently
  // The early return shows no question at all.
  EXPECT_TRUE(w.meldungen.empty());

  frame.Text20->setText("01.01.2024 00:15");
  frame.cmdAlleZaehlerRuecksetzen->click();
  // Only the question and the closing hint appear; input 3's refused reset and the empty input 2
  // add no message.
  EXPECT_EQ(w.meldungen,
            (std::vector<std::string>{"Alle Zählerdateien von allen Datensammler werden auf "
                                      "01.01.2024 00:15 zurückgesetzt. Wollen Sie fortfahren?",
                                      "Bitte jetzt auch die VBZ Zähler zurücksetzen"}));
  EXPECT_NE(w.Inhalt(p15), orvo::testing::FixtureBytes("00004711.15p"));
  // The station file is byte for byte the fixture again, while the 15-minute and RB6 files have
  // changed.
  EXPECT_EQ(w.Inhalt(station), orvo::testing::FixtureBytes("00004711.15p"));
  EXPECT_NE(w.Inhalt(rb6), orvo::testing::FixtureBytes("rb6_zuwachs.orvo"));
  EXPECT_EQ(vbz, "01.01.2024 00:15");
  // The last status is that of input 4, with its file name appended after the meter was loaded.
  EXPECT_EQ(w.s.lbstatus->text().toStdString(),
            "Bearbeite Kesk 1 von 1. S0012 Eingang 4 von 4 Rücksetzen " + rb6);
}

}  // namespace
}  // namespace orvo
