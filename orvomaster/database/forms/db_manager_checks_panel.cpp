/*
 * Builds the four connection check boxes and their caption labels in Frame3, one pair per row, and
 * keeps them in the public arrays under the objectNames Check1(i) and Label2(i).
 */
#include "orvomaster/database/forms/db_manager_checks_panel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

#include "orvomaster/database/forms/form_support.h"

namespace orvo {

VerbindungsSchalterPanel::VerbindungsSchalterPanel(QWidget* parent) : QGroupBox("Frame3", parent) {
  setObjectName("Frame3");
  setGeometry(Px(1200), Px(5280), Px(5415), Px(2175));
  const char* captions[] = {"Basis", "Zählerstände", "Rohdaten", "Export"};
  for (int i = 0; i < 4; ++i) {
    // Rows start 360 twips down and step 420, so row 3 lies at 1620 twips, which Px turns into 108
    // pixels.
    const int top = 360 + i * 420;
    Check1[i] = new QCheckBox(this);
    Check1[i]->setObjectName(QString("Check1(%1)").arg(i));
    Check1[i]->setGeometry(Px(240), Px(top), Px(255), Px(315));
    Label2[i] = new QLabel(captions[i], this);
    Label2[i]->setObjectName(QString("Label2(%1)").arg(i));
    Label2[i]->setGeometry(Px(600), Px(top), Px(4575), Px(315));
    // Auto-fill lets a palette colour given to the label show as its background.
    Label2[i]->setAutoFillBackground(true);
  }
}

}  // namespace orvo
