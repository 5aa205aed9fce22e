#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/counterfiles/forms/counter_files_from_raw_panel.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/counterfiles/testing/command_output.h"
#include "orvomaster/readings/readings_entry_connection.h"
#include "platform/fs/path_map.h"

namespace orvo {
namespace {

using testing::T0;

// The button "RB6 schreiben" of the counter-file panel over the program's connection to the
// readings routines: the raw pulses of input 2 of S0012 (value column E002) become the running
// readings of its meter's new RB6 file, which the Python reader decodes at the rows' times.
TEST(ReadingsEntryConnectionPanelTest, RawRowsOfAnInputBecomeItsMetersCounterFile) {
  testing::MeterListWindow w;
  ZaehlerDateienAusRohdatenTasten tasten(&w.fenster, w.s);
  ConnectReadingsEntry();
  AktTolv.iernr = 12;
  AktTolv.iername = "S0012";
  AktTolv.KNOTENADR = "0012";
  AktTolv.AnzEing = 3;
  AktTolv.Eing[2].lznr = 4711;
  AktTolv.Eing[2].Tarif = 1;
  testing::CreateRawTable("S0012", 3, false);
  for (int k = 1; k <= 4; ++k) {
    w.Raw({"INSERT INTO S0012 (TM, DateiNr, SatzNr, MEZ, E001, E002, E003, Databox_ID) VALUES (" +
           std::to_string(T0 + 900 * k) + ", 0, " + std::to_string(k) + ", 1, 50, " +
           std::to_string(k) + ", 70, 0)"});
  }

  tasten.cmdRB6Schreiben->click();
  ReadingsEntry = {};

  const std::string file = platform::fs::ResolvePath(RB6_DateiName(DBPath, 4711, 1));
  EXPECT_EQ(
      testing::Ausgabe("python3 " ORVO_COUNTERFILES_SCRIPT " dump '" + file + "' | grep -v header"),
      std::to_string(T0 + 900) + " 1.0\n" + std::to_string(T0 + 1800) + " 3.0\n" +
          std::to_string(T0 + 2700) + " 6.0\n" + std::to_string(T0 + 3600) + " 10.0\n");
  EXPECT_EQ(tasten.lbStatusEinlesen->text().toStdString(), "Fertig mit RB6 einlesen");
}

}  // namespace
}  // namespace orvo
