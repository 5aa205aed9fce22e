#pragma once

#include <QtWidgets/QGroupBox>

class QLabel;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// Frame1 of the database manager: the settings file's path (Label8), the settings grid
// (MSFlexGrid2) and the buttons for the settings file and for all connections
// (cmdDatenBankNrSpeichern, cmdDatenBankNrLaden, cmdCloseAlleDB, cmdConnectAlleDB,
// cmdCompressDatabase). Controls only; the form handles their events.
class DatenbankEinstellungenPanel : public QGroupBox {
 public:
  explicit DatenbankEinstellungenPanel(QWidget* parent);

  QLabel* Label8 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid2 = nullptr;
  QPushButton* cmdDatenBankNrSpeichern = nullptr;
  QPushButton* cmdDatenBankNrLaden = nullptr;
  QPushButton* cmdCloseAlleDB = nullptr;
  QPushButton* cmdConnectAlleDB = nullptr;
  QPushButton* cmdCompressDatabase = nullptr;
};

}  // namespace orvo
