#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <memory>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "orvomaster/program/forms/main_window.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The option buttons of the offscreen window with the clock at 10.03.2026 10:00:00.
class MainWindowScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_ = std::make_unique<CollectorBasis>();
    vb::SetClockForTesting([] { return DateOf(2026, 3, 10, 10, 0, 0); });
    fenster_ = std::make_unique<frmZuvereDirere>();
  }
  void TearDown() override {
    fenster_.reset();
    vb::ResetClock();
    basis_.reset();
  }
  std::string Ini(const std::string& key) {
    return platform::ini::ReadIniString("ADOMaster" + MandantSuffix, key, kOrvoIni, "-");
  }
  std::string Status() { return fenster_->lbstatus->text().toStdString(); }

  std::unique_ptr<CollectorBasis> basis_;
  std::unique_ptr<frmZuvereDirere> fenster_;
};

// A click plans the start, shows it, keeps it as StartInfoText, stores the choice and runs the
// timer; "manuell" stops the timer and plans nothing, StartInfoText keeping the last start.
TEST_F(MainWindowScheduleTest, AClickPlansShowsStoresAndSwitchesTheTimer) {
  frmZuvereDirere& f = *fenster_;
  ASSERT_TRUE(f.Option1[0]->isChecked());
  EXPECT_FALSE(f.Timer2.Enabled());
  f.Option1[1]->click();
  EXPECT_EQ(f.AutostartWahl, 1);
  EXPECT_EQ(f.TmNextStart, TmOf(2026, 3, 10, 10, 16, 5));
  EXPECT_EQ(Status(), "Starte Datenholen am : Di  10.03.2026  10:16:05");
  EXPECT_EQ(f.StartInfoText, Status());
  EXPECT_TRUE(f.Timer2.Enabled());
  EXPECT_EQ(f.Timer2.Interval(), 1000);
  EXPECT_EQ(Ini("Autostart"), "1");
  EXPECT_EQ(Ini("StartTgUhrzeit"), "01:00");

  f.Option1[0]->click();
  EXPECT_EQ(f.TmNextStart, 0);
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(f.StartInfoText, "Starte Datenholen am : Di  10.03.2026  10:16:05");
  EXPECT_FALSE(f.Timer2.Enabled());
  EXPECT_EQ(f.Timer2.Interval(), 0);
  EXPECT_EQ(Ini("Autostart"), "0");

  // A date that is none leaves the timer as it was, on or off.
  f.Text5[2]->setText("kein Datum");
  f.Option1[4]->click();
  EXPECT_EQ(f.AutostartWahl, 4);
  EXPECT_EQ(Status(), "Kein gültiges Datum");
  EXPECT_FALSE(f.Timer2.Enabled());
}

// The start-up's call plans and sets the interval but leaves the timer disabled for the
// start-up to enable at its end.
TEST_F(MainWindowScheduleTest, TheStartUpsCallLeavesTheTimerDisabled) {
  frmZuvereDirere& f = *fenster_;
  f.Text2[2]->setText("11:30");
  f.Option1[2]->setChecked(true);
  f.Option1_Click(2, false);
  EXPECT_EQ(f.AutostartWahl, 2);
  EXPECT_EQ(f.TmNextStart, TmOf(2026, 3, 10, 11, 30, 0));
  EXPECT_FALSE(f.Timer2.Enabled());
  EXPECT_EQ(f.Timer2.Interval(), 1000);
  EXPECT_EQ(Ini("StartTgUhrzeit"), "11:30");
}

}  // namespace
}  // namespace orvo
