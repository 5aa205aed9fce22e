// The main window's information labels with the raw data on the private MariaDB server.
#include <gtest/gtest.h>

#include <QtWidgets/QLabel>

#include "orvomaster/acquisition/testing/collector_list_mariadb_fixture.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"

namespace orvo {
namespace {

class MainWindowMariaDbTest : public CollectorMariaDbTest {
 protected:
  void SetUp() override { SetUpWith({}); }
};

TEST_F(MainWindowMariaDbTest, RawDataOnTheServerAreNamedByTheMandant) {
  RohdatenPfad = "/nicht/benutzt/";
  RohdatenDBName = "Rohdaten.mdb";
  frmZuvereDirere fenster;
  ConnectProgram(&fenster);
  fenster.InfoLabelsFuellen();
  EXPECT_EQ(fenster.Label3[11]->text().toStdString(), "MySQL rohdaten_005");
}

}  // namespace
}  // namespace orvo
