/*
 * Lays out the copy tools in Frame2. The copy button sits at the top left, with three caption rows
 * beneath it: two boxed value labels and then the table list Combo1, followed by the Start button.
 * The boxed Label1 and the grid MSFlexGrid1 sit at the right. Every position is in twips and goes
 * through Px. Only the controls kept as members can be reached later; the caption labels are not
 * kept.
 */
#include "orvomaster/database/forms/db_manager_copy_panel.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "orvomaster/database/forms/form_support.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

KopierPanel::KopierPanel(QWidget* parent) : QGroupBox("Frame2", parent) {
  setObjectName("Frame2");
  setGeometry(Px(6960), Px(5160), Px(10335), Px(3255));

  cmdCopyTabZaehlerVonAccessNachMySQL =
      new QPushButton("Copy Tab Zaehler von Access Nach MySQL", this);
  cmdCopyTabZaehlerVonAccessNachMySQL->setObjectName("cmdCopyTabZaehlerVonAccessNachMySQL");
  cmdCopyTabZaehlerVonAccessNachMySQL->setGeometry(Px(240), Px(300), Px(4215), Px(495));

  const char* captions[] = {"DB Quelle : ", "Ziel : ", "Tabelle : "};
  // The caption rows start at 960 twips and each lies 420 below the last.
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(captions[i], this);
    label->setGeometry(Px(240), Px(960 + i * 420), Px(1215), Px(315));
  }
  for (int i = 0; i < 2; ++i) {
    Label4[i] = new QLabel(this);
    Label4[i]->setObjectName(QString("Label4(%1)").arg(i));
    Label4[i]->setFrameShape(QFrame::Box);
    // Label4(i) shares the row of caption i, so its value stands beside "DB Quelle : " or "Ziel :
    // ".
    Label4[i]->setGeometry(Px(1560), Px(960 + i * 420), Px(2895), Px(315));
  }
  Combo1 = new QComboBox(this);
  Combo1->setObjectName("Combo1");
  // Combo1 takes the third caption row (960 + 2 × 420 = 1800 twips), beside "Tabelle : ".
  Combo1->setGeometry(Px(1560), Px(1800), Px(2895), Px(315));
  cmdStartSync = new QPushButton("Start", this);
  cmdStartSync->setObjectName("cmdStartSync");
  cmdStartSync->setGeometry(Px(1560), Px(2280), Px(1455), Px(495));

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setFrameShape(QFrame::Box);
  Label1->setGeometry(Px(4680), Px(300), Px(5415), Px(315));
  MSFlexGrid1 = new platform::ui::FlexGrid(this);
  MSFlexGrid1->setObjectName("MSFlexGrid1");
  MSFlexGrid1->setGeometry(Px(4680), Px(720), Px(5415), Px(2295));
}

}  // namespace orvo
