/*
 * Lays out Frame1: a boxed label across the top, the settings grid below it and a column of five
 * buttons at its right, two of them with tool tips that name the settings files. The buttons get
 * only a caption and a name; nothing here connects their clicks.
 */
#include "orvomaster/database/forms/db_manager_settings_panel.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "orvomaster/database/forms/form_support.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

// Unlike the other panels, this group box gets no title.
DatenbankEinstellungenPanel::DatenbankEinstellungenPanel(QWidget* parent) : QGroupBox(parent) {
  setObjectName("Frame1");
  setGeometry(0, 0, Px(17295), Px(4935));

  Label8 = new QLabel(this);
  Label8->setObjectName("Label8");
  Label8->setFrameShape(QFrame::Box);
  Label8->setGeometry(Px(120), Px(240), Px(17055), Px(315));

  MSFlexGrid2 = new platform::ui::FlexGrid(this);
  MSFlexGrid2->setObjectName("MSFlexGrid2");
  MSFlexGrid2->setGeometry(Px(120), Px(660), Px(14895), Px(4155));

  // Every button shares the right-hand column (15120 twips, 1008 pixels) and size; only its top
  // differs, with wider gaps between the pairs (660/1260, 2040/2640, then 3420).
  auto button = [this](const char* name, const char* caption, int top) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(Px(15120), Px(top), Px(2055), Px(495));
    return b;
  };
  cmdDatenBankNrSpeichern = button("cmdDatenBankNrSpeichern", "Speichern", 660);
  cmdDatenBankNrSpeichern->setToolTip(
      "Speichern der Einstellungen in OrvoDBPATH & DBEinstellungen.cfg");
  cmdDatenBankNrLaden = button("cmdDatenBankNrLaden", "Laden", 1260);
  cmdDatenBankNrLaden->setToolTip("Laden der Einstellungen aus OrvoDBPATH & DBEinstellungen.cfg");
  cmdCloseAlleDB = button("cmdCloseAlleDB", "Close Alle DB's", 2040);
  cmdConnectAlleDB = button("cmdConnectAlleDB", "Connect Alle DB's", 2640);
  cmdCompressDatabase = button("cmdCompressDatabase", "DB Compress ", 3420);
}

}  // namespace orvo
