#pragma once

#include <QtCore/QObject>

class QWidget;

namespace orvo {

class Frame10;
class Frame16;
class KorrekturWerkzeuge;
class LueckenWerkzeuge;
class PruefWerkzeuge;
class RohdatenBetrachter;

// All raw-data tools of the main window on its raw-data panel: the viewer's buttons, the gap
// tools, the checks and the corrections, laid out in two rows of Frame14 below the panel's own
// tools by the width their captions need, and the impulse display Frame16 in `hauptflaeche`.
class RohdatenWerkzeuge : public QObject {
 public:
  RohdatenWerkzeuge(Frame10& panel, QWidget& hauptflaeche);

  Frame16* frame16 = nullptr;
  RohdatenBetrachter* anzeige = nullptr;
  LueckenWerkzeuge* luecken = nullptr;
  PruefWerkzeuge* pruefung = nullptr;
  KorrekturWerkzeuge* korrektur = nullptr;
};

}  // namespace orvo
