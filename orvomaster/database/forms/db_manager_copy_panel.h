#pragma once

#include <QtWidgets/QGroupBox>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// Frame2 of the database manager, the copy tools: cmdCopyTabZaehlerVonAccessNachMySQL copies
// the meter table from the base into the readings database; cmdStartSync copies the table
// MB_Indexliste; a double click on Label4(1) lists the base database's tables in Combo1.
// Label4(0), Label1 and MSFlexGrid1 have no function. Controls only; the form handles their
// events.
class KopierPanel : public QGroupBox {
 public:
  explicit KopierPanel(QWidget* parent);

  QPushButton* cmdCopyTabZaehlerVonAccessNachMySQL = nullptr;
  std::array<QLabel*, 2> Label4{};
  QComboBox* Combo1 = nullptr;
  QPushButton* cmdStartSync = nullptr;
  QLabel* Label1 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
};

}  // namespace orvo
