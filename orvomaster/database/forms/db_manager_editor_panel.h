#pragma once

#include <QtWidgets/QGroupBox>
#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvo {

// The engine buttons Option1(0) to Option1(4): "Access", "MySql", "Oracle", "MS Sql" and
// " frei". The engine type that button `index` sets, given the current one: 1, 5, 2, 3, and
// `aktuell` for " frei" (the "Oracle" button stands for engine type 2).
int16_t DBTypDerSchaltflaeche(int index, int16_t aktuell);
// The button that stands for an engine type (1, 2, 3, 5); -1 for any other type.
int SchaltflaecheDesDBTyps(int16_t typ);

// Frame12 of the database manager, the connection editor that lies over the left part of
// the settings until the first successful connect: the database list cboDB, the engine
// buttons, and in Frame13(2) the boxes txt_IP, txt_Port, txt_User, txt_PW (always masked),
// txt_DB, the driver list cboDBTreiber with txt_Treiber, and the buttons dbConnect,
// cmdCloseDB and cmdDBVerbindungSave. Controls only; the form handles their events.
class VerbindungsEditorPanel : public QGroupBox {
 public:
  explicit VerbindungsEditorPanel(QWidget* parent);

  QComboBox* cboDB = nullptr;
  std::array<QRadioButton*, 5> Option1{};
  QLineEdit* txt_IP = nullptr;
  QLineEdit* txt_Port = nullptr;
  QLineEdit* txt_User = nullptr;
  QLineEdit* txt_PW = nullptr;
  QLineEdit* txt_DB = nullptr;
  QComboBox* cboDBTreiber = nullptr;
  QLineEdit* txt_Treiber = nullptr;
  QPushButton* dbConnect = nullptr;
  QPushButton* cmdCloseDB = nullptr;
  QPushButton* cmdDBVerbindungSave = nullptr;
};

}  // namespace orvo
