// The collector list with the basis and the raw data on the private MariaDB server (engine 5).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_list_mariadb_fixture.h"
#include "orvomaster/acquisition/testing/raw_tables_mariadb_schema.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

class CollectorListMariaDbTest : public CollectorMariaDbTest {
 protected:
  void SetUp() override {
    SetUpWith({"INSERT INTO MODEM (ModemName, Com, Baud) VALUES ('V11', 'COM3', 9600)",
               "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, EINGAENGE, IERTyp) VALUES "
               "(1, 'Z2519', 2519, 'V11', 3, 'Quelm'), (2, 'S2820', 2820, 'V11', 12, 'Kesk'), "
               "(3, 'T7', 7, 'V11', 4, 'Tolv')"});
  }

  platform::ui::FlexGrid grid_;
};

TEST_F(CollectorListMariaDbTest, EveryCollectorGetsItsTableAndTheMandantTableIsMadeOnce) {
  std::vector<std::string> boxes;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& prompt, int, const std::string&) {
    boxes.push_back(prompt);
    return platform::ui::vbOK;
  });
  Kesk_ListeLadenInFlexgrid(adobasis, grid_, "S;Z;", "");
  ASSERT_EQ(TolvListe.size(), 3u);
  const size_t kesk_inputs = static_cast<size_t>(TolvListe[1].AnzEing);
  ASSERT_GE(kesk_inputs, 12u);

  // Row 1 (S2820, 12 inputs or more) sets the Mandant table's size: at least 64 value columns.
  EXPECT_EQ(ServerColumns(rohdaten, "lumio_rohdaten_005").size(), 6u + 64u + 6u);
  EXPECT_EQ(ServerColumns(rohdaten, "s2820").size(), 5u + kesk_inputs + 6u);
  EXPECT_EQ(ServerColumns(rohdaten, "z2519").size(), 5u + 3u + 6u);
  EXPECT_TRUE(ServerColumns(rohdaten, "t7").empty());  // not listed

  // A reload finds every table in place and changes none.
  Kesk_ListeLadenInFlexgrid(adobasis, grid_, "S;Z;", "");
  EXPECT_EQ(ServerColumns(rohdaten, "lumio_rohdaten_005").size(), 6u + 64u + 6u);
  EXPECT_EQ(ServerColumns(rohdaten, "s2820").size(), 5u + kesk_inputs + 6u);
  platform::ui::SetMsgBoxAnswerer({});
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace orvo
