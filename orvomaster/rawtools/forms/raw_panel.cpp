/*
 * Builds Frame10, the raw-data panel, and runs its period load and grid mouse events. The
 * constructor lays out the controls in twips, adds the tools and connects the signals. "Zeitraum
 * anzeigen" turns the two period boxes into TM values and loads that period of the chosen memory
 * file into MSFlexGrid13. Only a successful load records the collector, its resolved table and the
 * file in Auswahl, which every later tool writes to. The load then marks and counts gaps and shows
 * Frame14 over the file list. MSFlexGrid13's mouse events go to Auswahl first; the proposals run
 * only when it reports a data row.
 */
#include "orvomaster/rawtools/forms/raw_panel.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <exception>

#include "orvomaster/counterfiles/forms/rb6_step_correction_panel.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/forms/form_controls.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// Captions hold umlauts, so literals are read as UTF-8.
QString Q(const char* text) { return QString::fromUtf8(text); }

// The panel's places, in twips.
constexpr int kBreite = 12900;
constexpr int kHoehe = 8000;
constexpr int kRechts = 8640;  // left of the right column of Frame14

}  // namespace

// Connect and ConnectTools use the control and tool pointers, so both creation steps must run
// first.
Frame10::Frame10(QWidget* parent) : QGroupBox(Q("Frame10 Rohdaten"), parent) {
  setObjectName("Frame10");
  resize(Px(kBreite), Px(kHoehe));
  CreateControls();
  CreateTools();
  Connect();
  ConnectTools();
}

Frame10::~Frame10() = default;

void Frame10::CreateControls() {
  MSFlexGrid12 = Control<ui::FlexGrid>(this, "MSFlexGrid12", 120, 240, kBreite - 240, 3000);
  txtEdit12 = Control<QLineEdit>(this, "txtEdit12", 0, 0, 960, 300);
  // Both edit boxes stay hidden until a key starts editing; EditUebernehmen hides them again after
  // taking their text.
  txtEdit12->hide();
  // The period fields hold a date and a time ("01.01.2026  00:00:00") whole.
  auto* von = new QLabel(Q("von : "), this);
  von->setGeometry(Px(120), Px(3390), Px(600), Px(255));
  Text2[5] = Control<QLineEdit>(this, "Text2(5)", 720, 3360, 2220, 315);
  auto* bis = new QLabel(Q("bis : "), this);
  bis->setGeometry(Px(3000), Px(3390), Px(540), Px(255));
  Text2[6] = Control<QLineEdit>(this, "Text2(6)", 3540, 3360, 2220, 315);
  cmdZeitRaumAnzeigen = Taste(this, "cmdZeitRaumAnzeigen", "Zeitraum anzeigen", 5820, 3330, 2000);

  // The tables' frame lies over the list once a period is loaded.
  Frame14 = Control<QGroupBox>(this, "Frame14", 120, 240, kBreite - 240, kHoehe - 400);
  Frame14->setTitle(Q("Frame14 Rohdaten Tabellen"));
  Frame14->setAutoFillBackground(true);
  Frame14->hide();
  // Created before the RB6 block, which takes over its Text14 and Text8 pointers.
  Auswahl = std::make_unique<RohdatenAuswahl>(*Frame14);
  MSFlexGrid13 = Control<ui::FlexGrid>(Frame14, "MSFlexGrid13", 120, 1740, 8400, 5700);
  txtedit = Control<QLineEdit>(Frame14, "txtedit", 0, 0, 960, 300);
  txtedit->hide();
  Text25 = Control<QPlainTextEdit>(Frame14, "Text25", kRechts, 1740, 3000, 1200);
  Text25->setPlainText("Text25");
  cmdSQlAusfuehren = Taste(Frame14, "cmdSQlAusfuehren", "Sql Ausführen", kRechts, 3000, 3000);
  MSFlexGrid17 = Control<ui::FlexGrid>(Frame14, "MSFlexGrid17", kRechts, 3420, 3000, 3480);
  cmdAenderungenAusfuehren =
      Taste(Frame14, "cmdAenderungenAusfuehren", "Alle Änderungen ausführen", kRechts, 7000, 3000);
  cmdAnzeigenZurueck = Taste(Frame14, "cmdAnzeigenZurueck", "Zurück", 120, 840, 900);

  // The RB6 step correction works on the panel's selection fields.
  rb6Korrektur = new Rb6KorrekturTasten(Frame14);
  // Every direct child widget of the RB6 tool except its button is deleted; the two assignments
  // below then point the tool at the panel's own selection fields.
  for (QWidget* eigen : rb6Korrektur->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (eigen != rb6Korrektur->cmdRB6DateienKorregieren) delete eigen;
  }
  rb6Korrektur->Text14 = Auswahl->Text14;
  rb6Korrektur->Text8 = Auswahl->Text8;
  // The button fills the tool's 2600 x 375 twips area from its top left corner.
  rb6Korrektur->cmdRB6DateienKorregieren->move(0, 0);
  rb6Korrektur->setGeometry(Px(120), Px(1260), Px(2600), Px(375));
  rb6Korrektur->cmdRB6DateienKorregieren->resize(Px(2600), Px(375));
}

void Frame10::Connect() {
  connect(cmdZeitRaumAnzeigen, &QPushButton::clicked, this,
          [this] { cmdZeitRaumAnzeigen_Click(); });
  connect(cmdAnzeigenZurueck, &QPushButton::clicked, this, [this] { cmdAnzeigenZurueck_Click(); });
  connect(cmdSQlAusfuehren, &QPushButton::clicked, this, [this] { cmdSQlAusfuehren_Click(); });
  connect(MSFlexGrid12, &ui::FlexGrid::Click, this, [this] { MSFlexGrid12_Click(); });
  connect(MSFlexGrid12, &ui::FlexGrid::DblClick, this, [this] { MSFlexGrid12_DblClick(); });
  connect(MSFlexGrid13, &ui::FlexGrid::MouseUp, this, [this] { MSFlexGrid13_MouseUp(); });
  connect(MSFlexGrid13, &ui::FlexGrid::Click, this, [this] { MSFlexGrid13_Click(); });
  connect(MSFlexGrid13, &ui::FlexGrid::DblClick, this, [this] { MSFlexGrid13_DblClick(); });
  connect(MSFlexGrid17, &ui::FlexGrid::Click, this, [this] { MSFlexGrid17_Click(); });
  connect(MSFlexGrid17, &ui::FlexGrid::DblClick, this, [this] { MSFlexGrid17_DblClick(); });
  // In-place editing of both grids.
  connect(MSFlexGrid12, &ui::FlexGrid::KeyPress, this,
          [this](int key) { GridKeyPress(*MSFlexGrid12, *txtEdit12, key); });
  connect(MSFlexGrid13, &ui::FlexGrid::KeyPress, this,
          [this](int key) { GridKeyPress(*MSFlexGrid13, *txtedit, key); });
  // Both grids take the edit box's text when they get focus or leave a cell; the event filter sees
  // the boxes' keys for Escape, Enter and the arrows.
  for (auto [grid, box] : {std::pair{MSFlexGrid12, txtEdit12}, std::pair{MSFlexGrid13, txtedit}}) {
    connect(grid, &ui::FlexGrid::GotFocus, this, [grid, box] { EditUebernehmen(*grid, *box); });
    connect(grid, &ui::FlexGrid::LeaveCell, this, [grid, box] { EditUebernehmen(*grid, *box); });
    box->installEventFilter(this);
  }
}

void Frame10::cmdZeitRaumAnzeigen_Click() {
  // A pending cell edit is hidden without giving its text to the grid.
  txtedit->hide();
  const vb::Variant vonText(Text2[5]->text().toStdString());
  const vb::Variant bisText(Text2[6]->text().toStdString());
  // Returns only when neither box holds a date; one date is enough to go on.
  if (!vb::IsDate(vonText) && !vb::IsDate(bisText)) return;
  Frame14->move(0, 0);
  // Row 0 is the header, so row 1 stands for memory file 0; the frame's title is column 0 of that
  // row.
  const int32_t zeile = MSFlexGrid12->Row();
  Frame14->setTitle(QString::fromStdString(MSFlexGrid12->TextMatrix(zeile, 0)));
  // Without an AuswahlElement callback no rows load, but gaps are still counted and Frame14 still
  // shown.
  ZeitraumAnzeigen(AuswahlElement ? AuswahlElement() : nullptr, zeile - 1);
}

void Frame10::ZeitraumAnzeigen(const TolvTyp* sammler, int32_t dateiNr) {
  const int32_t von = DateVarToTm(vb::Variant(Text2[5]->text().toStdString()), false);
  const int32_t bis = DateVarToTm(vb::Variant(Text2[6]->text().toStdString()), false);
  Sanduhr sanduhr;
  if (sammler != nullptr) {
    // A copy: the element may change while the grid loads.
    const TolvTyp geladen = *sammler;
    // A failed load leaves Auswahl on the previous period, so the tools keep their earlier table
    // and file.
    if (ZeitraumInGrid(rohdaten, geladen.iername, von, bis, dateiNr, *MSFlexGrid13)) {
      std::string tabelle;
      RohtabelleAufloesen(rohdaten, geladen.iername, tabelle);
      Auswahl->PeriodeGeladen(geladen, tabelle, dateiNr);
    }
  }
  const int32_t luecken = LueckenMarkieren(*MSFlexGrid13);
  // A failure of the width adjustment is swallowed so the frame is still shown.
  try {
    int32_t breite = 0;
    FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid13, breite, 0);
  } catch (const std::exception&) {
  }
  Auswahl->Text6->setText(QString::number(luecken));
  Frame14->show();
  Frame14->raise();
}

void Frame10::MSFlexGrid12_Click() {
  if (MSFlexGrid12->MouseCol() != 0) FlexGridZeileMarkieren(*MSFlexGrid12, -1);
  // Set on every click, whatever the column.
  AktDateiNr = MSFlexGrid12->Row() - 1;
}

void Frame10::MSFlexGrid13_MouseUp() { Auswahl->MouseUp(*MSFlexGrid13); }

void Frame10::MSFlexGrid13_Click() {
  // A header click only fills the input fields; the proposal needs a data row.
  if (!Auswahl->Click(*MSFlexGrid13)) return;
  try {
    EinzelVorschlag();
  } catch (const std::exception&) {
  }
}

void Frame10::MSFlexGrid13_DblClick() {
  try {
    if (!Auswahl->DblClick(*MSFlexGrid13)) return;
    // Key code 13 (Enter) starts the in-place edit of the cell under the pointer.
    int16_t enter = 13;
    FlexGridEditKeyPress(*MSFlexGrid13, *txtedit, enter, "");
    BereichVorschlag();
  } catch (const std::exception&) {
  }
}

void Frame10::cmdAnzeigenZurueck_Click() {
  // Auswahl keeps its period record, so Geladen stays true and the tools still target that table.
  MSFlexGrid13->SetRows(1);
  Frame14->hide();
}

void Frame10::Status(const std::string& text) const {
  // Without a status label set by the program, status texts are dropped.
  if (lbStatus != nullptr) lbStatus->setText(QString::fromStdString(text));
}

}  // namespace orvo
