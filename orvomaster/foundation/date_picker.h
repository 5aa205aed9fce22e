#pragma once

#include <QtWidgets/QDialog>
#include <string>

#include "orvomaster/foundation/date_picker_month.h"
#include "platform/vb/vb_date.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace orvo {

// What the date picker shows: the month in the grid and the day picked in it.
struct CalendarState {
  CalendarMonth shown;
  int selected_day = 1;
};

// The date picker ("Kalender"): a modal window in which the user picks a day from a month grid
// and an hour from a scroll bar. The caller runs exec() and then reads Tag(): empty when the
// user cancelled, else the picked date and hour as "dd.mm.yyyy  hh:00". OK and Abbrechen only
// hide the window, so a caller that keeps the object finds month, day and hour as they were
// at its next use. The window opens on the current month with day 1 selected.
//
// Controls carry their design names as objectName: cboMonate, cboJahre, Panel3D1, Pic2 (month
// title and weekday names), Pic (day grid), Okay, Cancel, HScroll1 (month), Today,
// HScroll2 (hour), Label1, Label2. Setting a list or scroll bar from the program runs its
// handler, as a user's change does.
class frmCalendar : public QDialog {
 public:
  explicit frmCalendar(QWidget* parent = nullptr);

  // The result text of the last use: "" (cancelled, or not used yet) or the picked date.
  const std::string& Tag() const { return tag_; }

  // Escape and closing the window cancel: the result text becomes empty.
  void reject() override;

 private:
  void CreateControls();
  // The steps that put the window on a start date: the month and year lists, the shown
  // month (the current month of the start date's year), day 1, the month scroll bar.
  void Open(platform::vb::VbDate start_date);
  void FullRedraw();

  // Handlers.
  void OnListChanged();
  void OnMonthScrollChanged(int value);
  void OnHourScrollChanged(int value);
  void OnPicClick(double x, double y);
  void OnPicDoubleClick(double x, double y);
  void OnOkayClick();
  void OnTodayClick();

  // Selects a year in the year list, adding it in its place when the list lacks it.
  void SelectYear(int year);

  CalendarState state_;
  // Set while Open sets the month scroll bar; the handlers then leave the day and the drawing.
  bool busy_ = false;
  std::string tag_;

  QComboBox* cboMonate_ = nullptr;
  QComboBox* cboJahre_ = nullptr;
  QWidget* Pic2_ = nullptr;
  QWidget* Pic_ = nullptr;
  QScrollBar* HScroll1_ = nullptr;
  QScrollBar* HScroll2_ = nullptr;
  QLabel* Label1_ = nullptr;
};

}  // namespace orvo
