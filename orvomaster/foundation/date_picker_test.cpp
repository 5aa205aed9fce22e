/*
 * Drives the frmCalendar dialog end to end on the offscreen platform: each test fixes the clock,
 * opens the form, works its controls found by object name and reads the result from Tag. Cells are
 * clicked at pixel centers derived from the Pic widget's size. The tests cover the opening state,
 * clicks and double clicks, empty cells, Okay, Cancel and Escape, the month and year controls, the
 * scroll bar's year carry and Today.
 */
#include "orvomaster/foundation/date_picker.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <string>

#include "platform/ui/unattended.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// A date picker on the offscreen platform, created with the clock at a given day, 10:30.
// Counts the beeps, which a headless run writes to the message log.
class DatePickerTest : public ::testing::Test {
 protected:
  // Restores the real clock and drops the log hook, so no later test sees this test's clock or
  // beep counter.
  void TearDown() override {
    vb::ResetClock();
    platform::ui::SetMessageLogHook({});
  }

  frmCalendar& OpenOn(int year, int month, int day) {
    // Set before the form is created, so that it opens on the given month.
    vb::SetClockForTesting([=] {
      return vb::VbDate{vb::DateSerial(year, month, day).serial + vb::TimeSerial(10, 30, 0).serial};
    });
    platform::ui::SetMessageLogHook([this](const std::string& line) {
      if (line == "Beep") ++beeps_;
    });
    form_ = std::make_unique<frmCalendar>();
    form_->show();
    // Waits until the window is exposed, so the widgets have their final sizes before cell centers
    // are computed from them.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    return *form_;
  }

  template <typename T>
  T* Control(const char* name) {
    T* control = form_->findChild<T*>(name);
    // Fails the test, naming the control, when none with that object name exists.
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // The pixel in the middle of a grid cell (column 1 = Sunday, row 1 = first week).
  QPoint CellCenter(CalendarCell cell) {
    QWidget* pic = Control<QWidget>("Pic");
    // A cell spans width / 7 by height / 6 pixels; with a Pic 280 pixels wide, column 2 centers at
    // x = 1.5 * 280 / 7 = 60.
    return QPoint(static_cast<int>((cell.column - 0.5) * pic->width() / 7),
                  static_cast<int>((cell.row - 0.5) * pic->height() / 6));
  }
  void ClickCell(CalendarCell cell) {
    QTest::mouseClick(Control<QWidget>("Pic"), Qt::LeftButton, {}, CellCenter(cell));
  }
  void ClickDay(int year, int month, int day) { ClickCell(CellOfDay(year, month, day)); }
  void Press(const char* button) { Control<QPushButton>(button)->click(); }

  std::string ShownMonth() {
    return Control<QComboBox>("cboMonate")->currentText().toStdString() + " " +
           Control<QComboBox>("cboJahre")->currentText().toStdString();
  }

  std::unique_ptr<frmCalendar> form_;
  int beeps_ = 0;
};

TEST_F(DatePickerTest, OpensOnTheCurrentMonthWithDayOneAndHourZero) {
  frmCalendar& form = OpenOn(2026, 3, 18);
  EXPECT_EQ(form.windowTitle().toStdString(), "Kalender");
  EXPECT_EQ(ShownMonth(), "März 2026");
  EXPECT_EQ(Control<QComboBox>("cboMonate")->count(), 12);
  QComboBox* years = Control<QComboBox>("cboJahre");
  ASSERT_EQ(years->count(), 12);
  EXPECT_EQ(years->itemText(0).toStdString(), "2027");
  EXPECT_EQ(years->itemText(11).toStdString(), "2016");
  EXPECT_EQ(Control<QLabel>("Label1")->text().toStdString(), "00:00");
  QScrollBar* months = Control<QScrollBar>("HScroll1");
  EXPECT_EQ(months->minimum(), kMonthScrollMinimum);
  EXPECT_EQ(months->value(), MonthScrollValue(2026, 3));
  // The scroll bar reaches two months past the opening month, March to May here.
  EXPECT_EQ(months->maximum(), MonthScrollValue(2026, 5));

  Press("Okay");
  // Without any click the result is day 1 at hour 0 of the opening month.
  EXPECT_EQ(form.Tag(), "01.03.2026  00:00");
  EXPECT_FALSE(form.isVisible());
}

TEST_F(DatePickerTest, ClickOnADayReturnsThatDateFromAModalRun) {
  frmCalendar& form = OpenOn(2026, 3, 18);
  form.hide();
  // A zero-delay timer fires once exec has started its event loop, so the clicks act on the
  // running modal dialog.
  QTimer::singleShot(0, &form, [&] {
    ClickDay(2026, 3, 18);
    // HScroll2 sets the hour, which shows in Label1 and in the result.
    Control<QScrollBar>("HScroll2")->setValue(9);
    Press("Okay");
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(form.Tag(), "18.03.2026  09:00");
  EXPECT_EQ(Control<QLabel>("Label1")->text().toStdString(), "09:00");

  // Hidden, not closed: the next use starts where the last one ended.
  QTimer::singleShot(0, &form, [&] { Press("Okay"); });
  form.exec();
  EXPECT_EQ(form.Tag(), "18.03.2026  09:00");
}

TEST_F(DatePickerTest, TheSelectedDayIsDrawnInverted) {
  OpenOn(2026, 3, 18);
  ClickDay(2026, 3, 18);
  const QImage image = Control<QWidget>("Pic")->grab().toImage();
  auto dark_share = [&](int day) {
    const QPoint center = CellCenter(CellOfDay(2026, 3, day));
    int dark = 0, all = 0;
    // Samples 13 by 9 pixels around the cell center; a share of dark pixels above one half counts
    // as drawn inverted.
    for (int dx = -6; dx <= 6; ++dx) {
      for (int dy = -4; dy <= 4; ++dy, ++all) {
        if (qGray(image.pixel(center + QPoint(dx, dy))) < 128) ++dark;
      }
    }
    return static_cast<double>(dark) / all;
  };
  EXPECT_GT(dark_share(18), 0.5);
  EXPECT_LT(dark_share(1), 0.5);
  EXPECT_LT(dark_share(19), 0.5);
}

TEST_F(DatePickerTest, ClickOnAnEmptyCellBeepsAndKeepsTheDay) {
  frmCalendar& form = OpenOn(2025, 3, 5);  // March 2025 begins on a Saturday, has 31 days
  // Selects day 31 first, so the result shows that the empty cells left this day selected rather
  // than falling back to day 1.
  ClickDay(2025, 3, 31);
  EXPECT_EQ(CellOfDay(2025, 3, 31), (CalendarCell{2, 6}));
  ClickCell({6, 1});  // left of the 1st
  ClickCell({3, 6});  // right of the 31st
  // One beep for each of the two empty cells.
  EXPECT_EQ(beeps_, 2);
  Press("Okay");
  EXPECT_EQ(form.Tag(), "31.03.2025  00:00");
}

TEST_F(DatePickerTest, DoubleClickPicksTheDayAndCloses) {
  frmCalendar& form = OpenOn(2026, 3, 18);
  // A double click both selects the day and closes the form, with no Okay pressed.
  QTest::mouseDClick(Control<QWidget>("Pic"), Qt::LeftButton, {},
                     CellCenter(CellOfDay(2026, 3, 27)));
  EXPECT_EQ(form.Tag(), "27.03.2026  00:00");
  EXPECT_FALSE(form.isVisible());
}

TEST_F(DatePickerTest, CancelAndEscapeReturnTheEmptyText) {
  frmCalendar& form = OpenOn(2026, 3, 18);
  // Okay first gives Tag a date, so the empty text after Cancel shows that Cancel cleared it.
  Press("Okay");
  ASSERT_FALSE(form.Tag().empty());

  form.show();
  ClickDay(2026, 3, 20);
  Press("Cancel");
  EXPECT_EQ(form.Tag(), "");
  EXPECT_FALSE(form.isVisible());

  // Okay refills Tag before the Escape check, so the empty text afterwards proves that Escape
  // cleared it as well.
  Press("Okay");
  form.show();
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.Tag(), "");
}

TEST_F(DatePickerTest, ChangingMonthOrYearListSelectsDayOne) {
  frmCalendar& form = OpenOn(2026, 3, 18);
  ClickDay(2026, 3, 18);
  Control<QComboBox>("cboMonate")->setCurrentIndex(1);  // Februar
  // Index 1 is Februar; in the list 2027, 2026, 2025, 2024 index 3 is 2024, in which 29 February
  // exists.
  Control<QComboBox>("cboJahre")->setCurrentIndex(3);   // 2024
  ClickDay(2024, 2, 29);
  Press("Okay");
  EXPECT_EQ(form.Tag(), "29.02.2024  00:00");
}

TEST_F(DatePickerTest, MonthScrollBarCarriesTheYearForward) {
  frmCalendar& form = OpenOn(2026, 11, 20);
  QScrollBar* months = Control<QScrollBar>("HScroll1");
  // Opened in November, the scroll bar's maximum lies two months later, in January of the next
  // year.
  EXPECT_EQ(months->maximum(), MonthScrollValue(2027, 1));
  months->setValue(months->value() + 1);
  EXPECT_EQ(ShownMonth(), "Dezember 2026");
  months->setValue(months->value() + 1);
  EXPECT_EQ(ShownMonth(), "Januar 2027");
  ClickDay(2027, 1, 2);
  Press("Okay");
  EXPECT_EQ(form.Tag(), "02.01.2027  00:00");
}

TEST_F(DatePickerTest, MonthScrollBarCarriesTheYearBackBeyondTheList) {
  frmCalendar& form = OpenOn(2026, 1, 10);
  QScrollBar* months = Control<QScrollBar>("HScroll1");
  months->setValue(months->value() - 1);
  EXPECT_EQ(ShownMonth(), "Dezember 2025");

  // A large step back to January 2016, the list's last year, and one month further.
  months->setValue(MonthScrollValue(2016, 1));
  EXPECT_EQ(ShownMonth(), "Januar 2016");
  // A single step below January 2016 leaves the year list's range, so 2015 is appended as a
  // thirteenth entry.
  months->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(ShownMonth(), "Dezember 2015");
  QComboBox* years = Control<QComboBox>("cboJahre");
  EXPECT_EQ(years->count(), 13);
  EXPECT_EQ(years->itemText(12).toStdString(), "2015");
  Press("Okay");
  EXPECT_EQ(form.Tag(), "01.12.2015  00:00");
}

TEST_F(DatePickerTest, TodayReturnsToTodaysDate) {
  frmCalendar& form = OpenOn(2026, 3, 18);
  // Index 5 is Juni and index 6 is 2021; Today restores day and month, while the hour 14 set here
  // stays in the result.
  Control<QComboBox>("cboMonate")->setCurrentIndex(5);
  Control<QComboBox>("cboJahre")->setCurrentIndex(6);
  Control<QScrollBar>("HScroll2")->setValue(14);
  Press("Today");
  EXPECT_EQ(ShownMonth(), "März 2026");
  Press("Okay");
  EXPECT_EQ(form.Tag(), "18.03.2026  14:00");
}

}  // namespace
}  // namespace orvo
