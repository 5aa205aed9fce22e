#pragma once

#include <QtWidgets/QGroupBox>
#include <string>

class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

struct TolvTyp;

// Frame16 of the main window, the impulse display: the meter sheet of every input of a
// collector in MSFlexGrid5 with the sum of its raw impulses over a period in column 8
// ("Impulse im Brask"), a copy to the clipboard and "Zurück". Hidden until shown.
class Frame16 : public QGroupBox {
 public:
  explicit Frame16(QWidget* parent);

  // "Impulse Anzeigen" of the raw-data panel: the meter sheet of `element`, the sums of memory
  // file 0 from `von` to `bis` (Tm, 0 no bound), the column widths fitted, the frame shown at
  // its parent's top left corner.
  void ImpulseAnzeigen(TolvTyp& element, int32_t von, int32_t bis);
  void cmdFlex5InZw_Click();
  void cmdImulseZurueck_Click();

  platform::ui::FlexGrid* MSFlexGrid5 = nullptr;
  QPushButton* cmdFlex5InZw = nullptr;
  QPushButton* cmdImulseZurueck = nullptr;
};

}  // namespace orvo
