// Mouse, keyboard and focus of the FlexGrid: clicks and drags move the current cell and the
// selection, arrow keys move it, and the control's events are raised as signals.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <exception>
#include <string>

#include "platform/text/codepage.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/handler_errors.h"

namespace platform::ui {

namespace {

int VbButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

int VbShift(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= 1;
  if (modifiers & Qt::ControlModifier) shift |= 2;
  if (modifiers & Qt::AltModifier) shift |= 4;
  return shift;
}

// Runs an input handler. A grid error or one from a window's handler of the events must not
// unwind through Qt's event loop; it is reported as the handler's (the grid's name and the
// event, "MSFlexGrid7_DblClick") and the input is dropped.
template <typename Handler>
void Guarded(const FlexGrid* grid, const char* what, Handler handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    std::string name = grid->objectName().toStdString();
    if (name.empty()) name = "FlexGrid";
    ReportHandlerError(name + "_" + what, error.what());
  }
}

}  // namespace

void FlexGrid::TrackMouse(QPoint pos) {
  int32_t row = 0;
  int32_t col = 0;
  CellAt(pos, &row, &col);
  mouse_row_ = std::max(row, 0);
  mouse_col_ = std::max(col, 0);
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  TrackMouse(pos);
  int32_t row = 0;
  int32_t col = 0;
  if (event->button() != Qt::LeftButton || !CellAt(pos, &row, &col)) return;
  Guarded(this, "MouseDown", [&] {
    const bool fixed_row = row < FixedRows();
    const bool fixed_col = col < FixedCols();
    if (fixed_row && fixed_col) return;
    if (fixed_row) {
      // A click on a fixed row selects the column, one on a fixed column the row.
      if (Rows() > FixedRows()) Select(FixedRows(), col, Rows() - 1, col);
    } else if (fixed_col) {
      if (Cols() > FixedCols()) Select(row, FixedCols(), row, Cols() - 1);
    } else if (event->modifiers() & Qt::ShiftModifier) {
      Select(Row(), Col(), row, col);
    } else {
      Select(row, col, row, col);
      dragging_ = true;
    }
  });
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  TrackMouse(pos);
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  int32_t row = 0;
  int32_t col = 0;
  CellAt(pos, &row, &col);
  Guarded(this, "SelChange",
          [&] { Select(Row(), Col(), std::max(row, FixedRows()), std::max(col, FixedCols())); });
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  TrackMouse(pos);
  dragging_ = false;
  const QPoint in_grid = pos + viewport()->pos();
  Guarded(this, "MouseUp", [&] {
    Q_EMIT MouseUp(VbButton(event->button()), VbShift(event->modifiers()),
                   static_cast<float>(in_grid.x() * kTwipsPerPixel),
                   static_cast<float>(in_grid.y() * kTwipsPerPixel));
  });
  if (after_double_click_) {
    after_double_click_ = false;
    return;
  }
  if (event->button() == Qt::LeftButton) Guarded(this, "Click", [&] { Q_EMIT Click(); });
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  TrackMouse(event->position().toPoint());
  if (event->button() != Qt::LeftButton) return;
  after_double_click_ = true;
  Guarded(this, "DblClick", [&] { Q_EMIT DblClick(); });
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      Guarded(this, "KeyDown",
              [&] { MoveByKey(event->key(), event->modifiers() & Qt::ShiftModifier); });
      return;
    default:
      break;
  }
  const QList<uint> characters = event->text().toUcs4();
  if (characters.isEmpty()) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const int code = text::CodePointToCp1252(characters.front());
  Guarded(this, "KeyPress", [&] { Q_EMIT KeyPress(code < 0 ? '?' : code); });
}

// Arrow keys, page keys, Home and End move the current cell within the scrolling cells (with
// Shift, the other corner of the selection) and scroll it into view.
void FlexGrid::MoveByKey(int key, bool extend) {
  if (Rows() <= FixedRows() || Cols() <= FixedCols()) return;
  int32_t row = extend ? RowSel() : Row();
  int32_t col = extend ? ColSel() : Col();
  const int32_t page = std::max(verticalScrollBar()->pageStep(), 1);
  switch (key) {
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      ++row;
      break;
    case Qt::Key_PageUp:
      row -= page;
      break;
    case Qt::Key_PageDown:
      row += page;
      break;
    case Qt::Key_Left:
      --col;
      break;
    case Qt::Key_Right:
      ++col;
      break;
    case Qt::Key_Home:
      col = FixedCols();
      break;
    case Qt::Key_End:
      col = Cols() - 1;
      break;
    default:
      return;
  }
  row = std::clamp(row, FixedRows(), Rows() - 1);
  col = std::clamp(col, FixedCols(), Cols() - 1);
  if (extend) {
    Select(Row(), Col(), row, col);
  } else {
    Select(row, col, row, col);
  }
  EnsureCellVisible(row, col);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
  Guarded(this, "GotFocus", [&] { Q_EMIT GotFocus(); });
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace platform::ui
