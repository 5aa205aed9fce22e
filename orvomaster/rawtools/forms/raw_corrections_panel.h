#pragma once

#include <QtCore/QObject>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvo {

class Frame10;

// The corrections' controls of Frame14: "Alle Änderungen ausführen" (the panel's button) with
// "Nur Null Werte korregieren" (Check6), "Rohdaten multiplizieren mit" with the factor box
// Text8(4), and "Überlauf beim MBuswert entfernen". Every statement goes to the raw table and
// memory file of the period load that filled the raw grid.
class KorrekturWerkzeuge : public QObject {
 public:
  explicit KorrekturWerkzeuge(Frame10& panel);

  void cmdAenderungenAusfuehren_Click();
  void cmdRohdatenMultiplizieren_Click();
  void cmdAlleMBusSpalteZuHoheWerte_Click();

  QCheckBox* Check6 = nullptr;
  QLineEdit* Text8_4 = nullptr;  // Text8(4), the factor
  QPushButton* cmdRohdatenMultiplizieren = nullptr;
  QPushButton* cmdAlleMBusSpalteZuHoheWerte = nullptr;

 private:
  Frame10& panel_;
};

}  // namespace orvo
