/*
 * Builds the impulse display as a hidden group box holding one grid and two buttons, and fills it
 * on request. ImpulseAnzeigen writes the collector's meter sheet into MSFlexGrid5, adds the
 * period's impulse sums and fits the column widths from the cell text before it shows the frame on
 * top. The two buttons copy the grid to the clipboard or hide the frame again.
 */
#include "orvomaster/rawtools/forms/raw_viewer_impulses.h"

#include <QtWidgets/QPushButton>
#include <exception>

#include "orvomaster/acquisition/raw_queries.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/meter_sheet.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

namespace ui = platform::ui;

Frame16::Frame16(QWidget* parent) : QGroupBox(QString::fromUtf8("Frame16 Impulse"), parent) {
  setObjectName("Frame16");
  setAutoFillBackground(true);
  // All sizes are in twips, which Px converts to pixels.
  setGeometry(0, 0, Px(12900), Px(6000));
  MSFlexGrid5 = new ui::FlexGrid(this);
  MSFlexGrid5->setObjectName("MSFlexGrid5");
  MSFlexGrid5->setGeometry(Px(120), Px(720), Px(12660), Px(5160));
  cmdFlex5InZw = new QPushButton(QString::fromUtf8("Zwischenablage"), this);
  cmdFlex5InZw->setObjectName("cmdFlex5InZw");
  cmdFlex5InZw->setGeometry(Px(120), Px(240), Px(1800), Px(375));
  cmdImulseZurueck = new QPushButton(QString::fromUtf8("Zurück"), this);
  cmdImulseZurueck->setObjectName("cmdImulseZurueck");
  cmdImulseZurueck->setGeometry(Px(2040), Px(240), Px(1200), Px(375));
  connect(cmdFlex5InZw, &QPushButton::clicked, this, [this] { cmdFlex5InZw_Click(); });
  connect(cmdImulseZurueck, &QPushButton::clicked, this, [this] { cmdImulseZurueck_Click(); });
  hide();
}

void Frame16::ImpulseAnzeigen(TolvTyp& element, int32_t von, int32_t bis) {
  try {
    // A sheet that fails is recorded in LetzterFehler, and the sums are still written into
    // whatever the grid holds.
    ADO_ZaehlerInfoAnzeigen(element, *MSFlexGrid5);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  // The sums are only added where they can be read; the sheet stands in any case.
  int32_t spalte = 8;
  // spalte is passed as a variable, not as the literal 8.
  ADO_SummeImpulseRohdaten(*MSFlexGrid5, element.iername, 1, element.AnzEing, von, bis, spalte);
  FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid5);
  // Moving to the origin on every call puts the frame back at its parent's top left, wherever it
  // was left before.
  move(0, 0);
  show();
  raise();
}

void Frame16::cmdFlex5InZw_Click() { FlexGridInZwischenablage(*MSFlexGrid5); }

void Frame16::cmdImulseZurueck_Click() { hide(); }

}  // namespace orvo
