/*
 * Maps the engine buttons to engine type numbers and back, and builds the connection editor
 * Frame12. The two mapping functions undo each other for types 1, 5, 2 and 3. The " frei" button
 * keeps whatever type is current, so the reverse map has no button for it. The panel puts the
 * database list and the five radio buttons in one group at the top. The server boxes, driver list
 * and connection buttons go in Frame13(2), and two empty frames stay hidden.
 */
#include "orvomaster/database/forms/db_manager_editor_panel.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "orvomaster/database/forms/form_support.h"

namespace orvo {

// Index 1 ("MySql") gives 5 and index 2 gives 2. Index 4, and any index outside 0 to 3, returns
// `aktuell` unchanged, so a caller can pass the current type and always store the result.
int16_t DBTypDerSchaltflaeche(int index, int16_t aktuell) {
  switch (index) {
    case 0:
      return 1;
    case 1:
      return 5;
    case 2:
      return 2;
    case 3:
      return 3;
    default:
      return aktuell;
  }
}

// Undoes DBTypDerSchaltflaeche for the four mapped types. A type such as 0 or 4 returns -1, which
// names no button.
int SchaltflaecheDesDBTyps(int16_t typ) {
  switch (typ) {
    case 1:
      return 0;
    case 2:
      return 2;
    case 3:
      return 3;
    case 5:
      return 1;
    default:
      return -1;
  }
}

VerbindungsEditorPanel::VerbindungsEditorPanel(QWidget* parent) : QGroupBox("Frame12", parent) {
  setObjectName("Frame12");
  setGeometry(0, 0, Px(10815), Px(4935));
  setAutoFillBackground(true);

  auto* label = new QLabel("Datenbank : ", this);
  label->setGeometry(Px(240), Px(360), Px(1215), Px(315));
  cboDB = new QComboBox(this);
  cboDB->setObjectName("cboDB");
  cboDB->setGeometry(Px(1560), Px(300), Px(4095), Px(375));

  const char* captions[] = {"Access", "MySql", "Oracle", "MS Sql", " frei"};
  // A QButtonGroup is exclusive by default, so checking one engine unchecks the rest. Each
  // button's id equals its index, the same index DBTypDerSchaltflaeche takes.
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    Option1[i] = new QRadioButton(captions[i], this);
    Option1[i]->setObjectName(QString("Option1(%1)").arg(i));
    Option1[i]->setGeometry(Px(240 + i * 1440), Px(840), Px(1335), Px(375));
    group->addButton(Option1[i], i);
  }

  auto* frame = new QGroupBox("Frame13 2 MS SQL", this);
  frame->setObjectName("Frame13(2)");
  frame->setGeometry(Px(120), Px(1320), Px(10575), Px(3495));
  // Puts a right-aligned caption and a named text box on one row of Frame13(2) and returns only
  // the box; the frame owns the caption.
  auto box = [frame](const char* name, const char* caption, int top) {
    auto* l = new QLabel(caption, frame);
    l->setGeometry(Px(120), Px(top), Px(2655), Px(315));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* b = new QLineEdit(frame);
    b->setObjectName(name);
    b->setGeometry(Px(2880), Px(top), Px(4335), Px(315));
    return b;
  };
  txt_IP = box("txt_IP", "IP Addresse MySQL-Server : ", 300);
  txt_Port = box("txt_Port", "Port MySQL (3306) : ", 720);
  txt_User = box("txt_User", "MySQL User Name : ", 1140);
  txt_PW = box("txt_PW", "MySQL PW : ", 1560);
  // The password box masks its text, and nothing in the panel switches that off.
  txt_PW->setEchoMode(QLineEdit::Password);
  txt_DB = box("txt_DB", "MySQL Datenbank : ", 1980);
  auto* treiber_label = new QLabel("DB Treiber : ", frame);
  treiber_label->setGeometry(Px(120), Px(2400), Px(2655), Px(315));
  treiber_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cboDBTreiber = new QComboBox(frame);
  cboDBTreiber->setObjectName("cboDBTreiber");
  cboDBTreiber->setGeometry(Px(2880), Px(2400), Px(4335), Px(315));
  txt_Treiber = new QLineEdit(frame);
  txt_Treiber->setObjectName("txt_Treiber");
  txt_Treiber->setGeometry(Px(2880), Px(2820), Px(4335), Px(315));

  // The three buttons stack in the right column of Frame13(2), starting at 300 twips and 600 twips
  // apart.
  auto button = [frame](const char* name, const char* caption, int top) {
    auto* b = new QPushButton(caption, frame);
    b->setObjectName(name);
    b->setGeometry(Px(7440), Px(top), Px(2895), Px(495));
    return b;
  };
  dbConnect = button("dbConnect", "Verbinden mit Datenbank", 300);
  cmdCloseDB = button("cmdCloseDB", "Close DB Verbindung", 900);
  cmdDBVerbindungSave = button("cmdDBVerbindungSave", "Save", 1500);

  // Two further frames of the editor, empty.
  for (int i : {3, 4}) {
    auto* empty = new QGroupBox(QString("Frame13 %1").arg(i), this);
    empty->setObjectName(QString("Frame13(%1)").arg(i));
    // Frame13(3) sits at 7440 twips and Frame13(4) at 7440 + 1680 = 9120; both are hidden from the
    // start.
    empty->setGeometry(Px(7440 + (i - 3) * 1680), Px(240), Px(1575), Px(495));
    empty->setVisible(false);
  }
}

}  // namespace orvo
