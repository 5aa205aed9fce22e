#include "orvomaster/foundation/date_picker.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "orvomaster/foundation/month_combo.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The window's layout is given in twips; the screen has 15 twips per pixel.
constexpr int Px(int twips) { return twips / 15; }

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

QFont SansSerif(bool bold) {
  QFont font("MS Sans Serif");
  font.setPointSizeF(8.25);
  font.setBold(bold);
  return font;
}

// The month title and the weekday names above the grid (Pic2). Coordinates run from (0,0) to
// (7,1).
class CalendarHeader : public QWidget {
 public:
  CalendarHeader(QWidget* parent, const CalendarState& state) : QWidget(parent), state_(state) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const double column = width() / 7.0;
    const QFontMetricsF metrics(font());
    std::array<std::string, 7> names = WeekdayHeaderNames();
    if (metrics.horizontalAdvance("Wed") > column) {
      for (std::string& name : names) name = vb::Left(name, 2);
    }
    for (int i = 0; i < 7; ++i) {
      const QString name = ToQt(names[i]);
      const double x = (i + 0.5) * column - metrics.horizontalAdvance(name) / 2;
      painter.drawText(QPointF(x, height() - metrics.descent()), name);
    }
    try {
      const QString title = ToQt(MonthTitle(state_.shown.year, state_.shown.month));
      const double x = 3.5 * column - metrics.horizontalAdvance(title) / 2;
      painter.drawText(QPointF(x, metrics.ascent()), title);
    } catch (const std::exception&) {
      // A month outside the date range has no title.
    }
  }

 private:
  const CalendarState& state_;
};

// The day grid (Pic): 7 columns from Sunday to Saturday, 6 rows, the selected day inverted.
// Coordinates run from (0,0) to (7,6); clicks are reported in them.
class CalendarGrid : public QWidget {
 public:
  using ClickHandler = std::function<void(double x, double y)>;

  CalendarGrid(QWidget* parent, const CalendarState& state, ClickHandler on_click,
               ClickHandler on_double_click)
      : QWidget(parent),
        state_(state),
        on_click_(std::move(on_click)),
        on_double_click_(std::move(on_double_click)) {
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(Qt::black);
    // No line at x = 1 nor through the first row.
    for (int x = 2; x <= 6; ++x) painter.drawLine(Point(x, 1), Point(x, 6));
    for (int y = 2; y <= 5; ++y) painter.drawLine(Point(0, y), Point(7, y));
    try {
      const int year = state_.shown.year;
      const int month = state_.shown.month;
      const int days = DaysOfMonth(year, month);
      for (int day = 1; day <= days; ++day) {
        painter.drawText(Cell(CellOfDay(year, month, day)), Qt::AlignCenter, QString::number(day));
      }
      if (state_.selected_day >= 1 && state_.selected_day <= days) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(Cell(CellOfDay(year, month, state_.selected_day)), Qt::white);
      }
    } catch (const std::exception&) {
      // A month outside the date range shows no days.
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const auto [x, y] = GridPoint(event->position());
    on_click_(x, y);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const auto [x, y] = GridPoint(event->position());
    on_double_click_(x, y);
  }

 private:
  QPointF Point(double x, double y) const { return {x * width() / 7.0, y * height() / 6.0}; }
  QRectF Cell(CalendarCell cell) const {
    return QRectF(Point(cell.column - 1, cell.row - 1), Point(cell.column, cell.row));
  }
  std::pair<double, double> GridPoint(QPointF position) const {
    return {position.x() * 7.0 / width(), position.y() * 6.0 / height()};
  }

  const CalendarState& state_;
  ClickHandler on_click_;
  ClickHandler on_double_click_;
};

}  // namespace

frmCalendar::frmCalendar(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Kalender");
  // Fixed border, no control box, no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(SansSerif(true));
  QPalette colors = palette();
  colors.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(colors);
  setAutoFillBackground(true);
  move(Px(2175), Px(1920));
  setFixedSize(Px(3960), Px(2985));
  CreateControls();

  // A new window has no result text yet to start from: it opens on today.
  Open(vb::Date());
}

void frmCalendar::CreateControls() {
  const QFont plain = SansSerif(false);
  auto place = [&](QWidget* control, const char* name, int left, int top) {
    control->setObjectName(name);
    control->setFont(plain);
    control->move(Px(left), Px(top));
  };

  cboMonate_ = new QComboBox(this);
  place(cboMonate_, "cboMonate", 120, 120);
  cboMonate_->resize(Px(2400), Px(315));
  cboJahre_ = new QComboBox(this);
  place(cboJahre_, "cboJahre", 2640, 120);
  cboJahre_->resize(Px(1215), Px(315));

  auto* frame = new QWidget(this);
  place(frame, "Panel3D1", 120, 480);
  frame->resize(Px(3732), Px(2052));

  Pic2_ = new CalendarHeader(frame, state_);
  place(Pic2_, "Pic2", 120, 120);
  Pic2_->resize(Px(2292), Px(492));
  Pic_ = new CalendarGrid(
      frame, state_, [this](double x, double y) { OnPicClick(x, y); },
      [this](double x, double y) { OnPicDoubleClick(x, y); });
  place(Pic_, "Pic", 120, 600);
  Pic_->resize(Px(2292), Px(1332));

  auto* okay = new QPushButton("OK", frame);
  place(okay, "Okay", 2520, 120);
  okay->resize(Px(1095), Px(375));
  okay->setDefault(true);
  auto* cancel = new QPushButton("Abbrechen", frame);
  place(cancel, "Cancel", 2520, 600);
  cancel->resize(Px(1095), Px(375));
  HScroll1_ = new QScrollBar(Qt::Horizontal, frame);
  place(HScroll1_, "HScroll1", 2520, 1080);
  HScroll1_->resize(Px(1095), Px(255));
  HScroll1_->setPageStep(10);
  auto* today = new QPushButton("Heute", frame);
  place(today, "Today", 2520, 1560);
  today->resize(Px(1095), Px(375));

  HScroll2_ = new QScrollBar(Qt::Horizontal, this);
  place(HScroll2_, "HScroll2", 120, 2640);
  HScroll2_->resize(Px(2760), Px(255));
  HScroll2_->setRange(0, 23);
  // The hour and its unit beside the hour bar, each as wide as its text.
  Label1_ = new QLabel("00:00", this);
  place(Label1_, "Label1", 2940, 2640);
  Label1_->resize(Px(540), Px(255));
  auto* unit = new QLabel("Uhr", this);
  place(unit, "Label2", 3510, 2640);
  unit->resize(Px(360), Px(255));

  connect(cboMonate_, &QComboBox::currentIndexChanged, this, [this] { OnListChanged(); });
  connect(cboJahre_, &QComboBox::currentIndexChanged, this, [this] { OnListChanged(); });
  connect(HScroll1_, &QScrollBar::valueChanged, this, [this](int v) { OnMonthScrollChanged(v); });
  connect(HScroll2_, &QScrollBar::valueChanged, this, [this](int v) { OnHourScrollChanged(v); });
  connect(okay, &QPushButton::clicked, this, [this] { OnOkayClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(today, &QPushButton::clicked, this, [this] { OnTodayClick(); });
}

void frmCalendar::Open(vb::VbDate start_date) {
  try {
    // Selects the current month; the year list is filled below.
    MonateInCombo(*cboMonate_);
    const int start_year = vb::Year(start_date);
    state_.shown = {start_year, vb::Month(start_date)};
    state_.selected_day = vb::Day(start_date);

    // Selecting the start year shows the month list's month of that year, day 1.
    cboJahre_->clear();
    for (int year : YearListEntries(start_year)) cboJahre_->addItem(QString::number(year));
    cboJahre_->setCurrentIndex(1);

    busy_ = true;
    const int value = MonthScrollValue(state_.shown.year, state_.shown.month);
    // Widen the range before moving the value, so that the bar never passes through a value
    // clamped to the old or the new range.
    const int old_value = HScroll1_->value();
    HScroll1_->setRange(std::min(old_value, kMonthScrollMinimum), std::max(old_value, value + 2));
    HScroll1_->setValue(value);
    HScroll1_->setRange(kMonthScrollMinimum, value + 2);
    busy_ = false;

    MonateInCombo(*cboMonate_);
  } catch (const std::exception&) {
    busy_ = false;  // the window shows what it got so far
  }
}

void frmCalendar::FullRedraw() {
  Pic2_->update();
  Pic_->update();
}

void frmCalendar::OnListChanged() {
  if (cboMonate_->currentIndex() < 0) return;  // the list is being refilled
  state_.shown = {static_cast<int>(vb::Val(cboJahre_->currentText().toStdString())),
                  cboMonate_->currentIndex() + 1};
  if (busy_) return;
  state_.selected_day = 1;
  FullRedraw();
}

void frmCalendar::OnMonthScrollChanged(int value) {
  const CalendarMonth month = MonthOfScrollValue(value);
  // Both lists follow the scroll bar, so that the year carries at December and January.
  SelectYear(month.year);
  cboMonate_->setCurrentIndex(month.month - 1);
  state_.shown = month;
  if (busy_) return;
  state_.selected_day = 1;
  FullRedraw();
}

void frmCalendar::SelectYear(int year) {
  std::vector<int> years;
  for (int i = 0; i < cboJahre_->count(); ++i) {
    years.push_back(static_cast<int>(vb::Val(cboJahre_->itemText(i).toStdString())));
  }
  const int position = YearListPosition(years, year);
  if (position == static_cast<int>(years.size()) || years[position] != year) {
    cboJahre_->insertItem(position, QString::number(year));
  }
  cboJahre_->setCurrentIndex(position);
}

void frmCalendar::OnHourScrollChanged(int value) { Label1_->setText(ToQt(HourLabelText(value))); }

void frmCalendar::OnPicClick(double x, double y) {
  FullRedraw();
  const int day = DayInCell(state_.shown.year, state_.shown.month, CellAtPoint(x, y));
  if (day == 0) {
    platform::ui::Beep();
    return;
  }
  state_.selected_day = day;
}

void frmCalendar::OnPicDoubleClick(double x, double y) {
  OnPicClick(x, y);
  OnOkayClick();
}

void frmCalendar::OnOkayClick() {
  tag_ = CalendarResultText(state_.shown.year, state_.shown.month, state_.selected_day,
                            HScroll2_->value());
  accept();
}

void frmCalendar::reject() {
  tag_.clear();
  QDialog::reject();
}

void frmCalendar::OnTodayClick() {
  const vb::VbDate today = vb::Date();
  Open(today);
  state_.selected_day = vb::Day(today);
  FullRedraw();
}

}  // namespace orvo
