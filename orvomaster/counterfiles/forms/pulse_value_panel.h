#pragma once

#include <QtWidgets/QGroupBox>
#include <array>
#include <map>

#include "orvomaster/counterfiles/forms/meter_list_controls.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

// Frame17 "Imulswertigkeit in RB6 Dateien zurückrechnen" inside the meter-list panel: the
// selected input's source, meter and RB6 file with its pulse value, the records around a date
// in MSFlexGrid9 (from "- Pos" to "+ Pos" records of the one at the date), the picked record's
// number, and a CSV dump of the file. "Neue Impulswertigkeit" of the meter-list panel opens
// it. "Start Berechnen" reads the picked record and changes nothing; "Start kopieren" has no
// action.
namespace orvo {

class Frame17 : public QGroupBox {
 public:
  Frame17(QWidget* parent, ZaehlerlisteSteuerung& steuerung);

  void cmdNeueImpulswertigkeit_Click();
  void cmdNeueImpulswertigkeitZeitraumLaden_Click();
  void MSFlexGrid9_Click();
  void cmdNeueImpulswertigkeitStartBerechnen_Click();
  void cmdRb6Dump_Click();
  void cmdNeueImpulswertigkeitZurueck_Click();

  // In the meter-list panel (Frame12 when the window gives one).
  QPushButton* cmdNeueImpulswertigkeit = nullptr;
  // Label3(17) source, Label3(18) input, Label3(22) meter number, Label3(20) file.
  std::map<int, QLabel*> Label3;
  std::array<QLineEdit*, 7> Text15{};
  platform::ui::FlexGrid* MSFlexGrid9 = nullptr;
  QPushButton* cmdNeueImpulswertigkeitZeitraumLaden = nullptr;
  QPushButton* cmdNeueImpulswertigkeitStartBerechnen = nullptr;
  QPushButton* cmdNeueImpulswertigkeitStartKopieren = nullptr;
  QPushButton* cmdRb6Dump = nullptr;
  QPushButton* cmdNeueImpulswertigkeitZurueck = nullptr;

 private:
  ZaehlerlisteSteuerung& s_;
};

}  // namespace orvo
