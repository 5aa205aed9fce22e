// The in-place editing of the raw-data panel's grids: MSFlexGrid12 with txtEdit12 and
// MSFlexGrid13 with txtedit. Edits change only the grid.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>

#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace ui = platform::ui;

void Frame10::GridKeyPress(ui::FlexGrid& grid, QLineEdit& box, int keyAscii) {
  int16_t key = static_cast<int16_t>(keyAscii);
  FlexGridEditKeyPress(grid, box, key, "");
}

void Frame10::EditUebernehmen(ui::FlexGrid& grid, QLineEdit& box) {
  if (!box.isVisible()) return;
  grid.SetTextMatrix(grid.Row(), grid.Col(), box.text().toStdString());
  box.hide();
}

bool Frame10::EditKey(ui::FlexGrid& grid, QLineEdit& box, int qtKey) {
  int16_t code = 0;
  switch (qtKey) {
    case Qt::Key_Escape:
      code = 27;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      code = 13;
      break;
    case Qt::Key_Up:
      code = 38;
      break;
    case Qt::Key_Down:
      code = 40;
      break;
    default:
      return false;
  }
  // The cell takes the text before the current cell moves (the grid's focus would do it too,
  // but only once the window is active).
  if (code != 27) EditUebernehmen(grid, box);
  FlexGridEditKeyDown(grid, box, code, 0, "");
  return true;
}

void Frame10::MSFlexGrid12_DblClick() {
  try {
    if (MSFlexGrid12->MouseRow() == 0) {
      if (MSFlexGrid12->MouseCol() == 0) FlexGridInZwischenablage(*MSFlexGrid12);
      return;
    }
    MSFlexGrid12->SetCol(MSFlexGrid12->MouseCol());
    int16_t enter = 13;
    FlexGridEditKeyPress(*MSFlexGrid12, *txtEdit12, enter, "");
    ui::MsgBox("DbClick Wird verlassen", ui::vbOKOnly);
  } catch (const std::exception&) {
  }
}

bool Frame10::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmdWerteMinUndMaxAngezeigtEntfernen && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    cmdWerteMinUndMaxAngezeigtEntfernen_MouseDown(2);
    return true;
  }
  if (event->type() == QEvent::KeyPress && (watched == txtedit || watched == txtEdit12)) {
    auto* box = static_cast<QLineEdit*>(watched);
    ui::FlexGrid& grid = watched == txtedit ? *MSFlexGrid13 : *MSFlexGrid12;
    if (EditKey(grid, *box, static_cast<QKeyEvent*>(event)->key())) return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace orvo
