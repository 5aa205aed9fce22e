/*
 * Builds and wires a panel of virtual-meter controls: four group boxes of buttons, grids, labels
 * and fields, plus one field and one button placed in the caller's frame4. The constructor calls
 * Aufbauen, which creates every widget and sets the member pointers, and then Verbinden, which
 * connects their signals. Verbinden would dereference null pointers if it ran first. Every widget
 * is created with a parent, so Qt deletes it with the panel or frame. Start sets the initial field
 * values and runs the first button's handler. Grids MSFlexGrid2 and MSFlexGrid3 and field Text2
 * come from the caller and are not created here.
 */
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// Every button has height 375 in the units Px converts; the object name matches the member name
// used by the handlers.
QPushButton* Taste(QWidget* eltern, const char* name, const char* text, int x, int y, int b) {
  auto* taste = new QPushButton(QString::fromUtf8(text), eltern);
  taste->setObjectName(name);
  taste->setGeometry(Px(x), Px(y), Px(b), Px(375));
  return taste;
}

// The name is taken as std::string so that indexed names built by Index, such as "Label6(2)", can
// be passed; labels have height 285.
QLabel* Beschriftung(QWidget* eltern, const std::string& name, const char* text, int x, int y,
                     int b) {
  auto* label = new QLabel(QString::fromUtf8(text), eltern);
  label->setObjectName(QString::fromStdString(name));
  label->setGeometry(Px(x), Px(y), Px(b), Px(285));
  return label;
}

// Fields start empty and have height 315.
QLineEdit* Feld(QWidget* eltern, const std::string& name, int x, int y, int b) {
  auto* feld = new QLineEdit(eltern);
  feld->setObjectName(QString::fromStdString(name));
  feld->setGeometry(Px(x), Px(y), Px(b), Px(315));
  return feld;
}

// A grid starts with 2 rows and 2 columns until its handlers fill it.
ui::FlexGrid* Raster(QWidget* eltern, const char* name, int x, int y, int b, int h) {
  auto* grid = new ui::FlexGrid(eltern);
  grid->setObjectName(name);
  grid->setGeometry(Px(x), Px(y), Px(b), Px(h));
  grid->SetRows(2);
  grid->SetCols(2);
  return grid;
}

QGroupBox* Rahmen(QWidget* eltern, const char* name, const char* titel, int x, int y, int b,
                  int h) {
  auto* rahmen = new QGroupBox(QString::fromUtf8(titel), eltern);
  rahmen->setObjectName(name);
  rahmen->setGeometry(Px(x), Px(y), Px(b), Px(h));
  return rahmen;
}

// Index("Text4", 3) gives "Text4(3)", the indexed naming used for the Text4, Text6, Label4 and
// Label6 arrays.
std::string Index(const char* name, int i) {
  return std::string(name) + "(" + std::to_string(i) + ")";
}

}  // namespace

LumioVbzPanel::LumioVbzPanel(QWidget* fenster, QGroupBox* frame4, ui::FlexGrid* grid2,
                             ui::FlexGrid* grid3, QLineEdit* text2, ScriptControl& script)
    : QWidget(fenster),
      MSFlexGrid2(grid2),
      MSFlexGrid3(grid3),
      Text2(text2),
      frame4_(frame4),
      script_(script) {
  setObjectName("LumioVbzPanel");
  // The size covers the frames: Frame7 ends at 4920 + 9420 = 14340 and Frame6 at 4740 + 4760 =
  // 9500.
  setGeometry(0, 0, Px(14400), Px(9500));
  Aufbauen(this, frame4);
  Verbinden();
}

void LumioVbzPanel::Aufbauen(QWidget* p, QGroupBox* frame4) {
  Frame8 = Rahmen(p, "Frame8", "VBZ Datenbox", 60, 0, 4800, 4700);
  cmdVBZ_Datenbox_anlegen =
      Taste(Frame8, "cmdVBZ_Datenbox_anlegen", "VBZ Datenbox anlegen", 120, 240, 2160);
  cmdVBZ_Datenbox_Zaehler_laden =
      Taste(Frame8, "cmdVBZ_Datenbox_Zaehler_laden", "VBZ_Zaehler_laden", 2310, 240, 1860);
  // Label4[0] shows "0" until a handler changes it.
  Label4[0] = Beschriftung(Frame8, "Label4(0)", "0", 4230, 285, 510);
  MSFlexGrid7 = Raster(Frame8, "MSFlexGrid7", 120, 660, 4560, 2400);
  Check1 = new QCheckBox(QString::fromUtf8("Alle VBZ Zähler"), Frame8);
  Check1->setObjectName("Check1");
  Check1->setGeometry(Px(120), Px(3120), Px(1800), Px(285));
  Text6[2] = Feld(Frame8, "Text6(2)", 2040, 3120, 1200);
  cmdVerb_Loeschen = Taste(Frame8, "cmdVerb_Loeschen", "Verb löschen", 3300, 3090, 1380);
  cmdVerb_Loeschen->setToolTip("Verbrauchsdaten löschen.");
  cmd_VBZ_ZaehlerLoeschen =
      Taste(Frame8, "cmd_VBZ_ZaehlerLoeschen", "VBZ Zähler löschen", 120, 3540, 2100);
  cmd_VBZ_ZaehlerLoeschen->setToolTip(QString::fromUtf8(
      "VBZ Zähler löschen komplett aus der Lumio (Es wird nur der angezeigte Zähler gelöscht)."));
  cmdAlleVBZ_ZaehlerBerechnen =
      Taste(Frame8, "cmdAlleVBZ_ZaehlerBerechnen", "VBZ Zaehler Berechnen", 2280, 3540, 2400);
  Label6[0] = Beschriftung(Frame8, "Label6(0)", "", 120, 4020, 4560);

  Frame7 = Rahmen(p, "Frame7", "Formelzähler", 4920, 0, 9420, 4700);
  cmdFormelzaehler_laden =
      Taste(Frame7, "cmdFormelzaehler_laden", "Formelzaehler laden", 120, 240, 2000);
  cmdFormelZ_kopieren_auf_VBZ_Datensammler =
      Taste(Frame7, "cmdFormelZ_kopieren_auf_VBZ_Datensammler", "FormelZ_kopieren_auf_VBZ", 2220,
            240, 2580);
  // The filter caption is static, so its pointer is not kept; the same holds for lblFormel and the
  // six lblText4 labels.
  Beschriftung(Frame7, "lblFilter", "Filter", 4860, 285, 540);
  Text6[1] = Feld(Frame7, "Text6(1)", 5400, 270, 2000);
  MSFlexGrid5 = Raster(Frame7, "MSFlexGrid5", 120, 660, 9180, 2880);
  Label6[1] = Beschriftung(Frame7, "Label6(1)", "", 120, 3600, 4000);
  cmdFormelZ_kopieren =
      Taste(Frame7, "cmdFormelZ_kopieren", "Formelzaehler kopieren", 120, 3960, 2400);
  cmdForlmelzaehlerLoeschen =
      Taste(Frame7, "cmdForlmelzaehlerLoeschen", "Formel Zaehler löechen", 2640, 3960, 2400);

  Frame6 = Rahmen(p, "Frame6", "VBZ berechnen", 60, 4740, 7140, 4760);
  const char* beschriftungen[] = {
      "benötigter Zeitraum : ", "Verfügbarar Zeitraum : ", "MaxDaten berechnen : ",
      "VBZ meter_id : ",        "VBZ Last ZStand : ",      "Anz  : "};
  // Rows are 360 apart, with fields 30 above their labels: for i = 2 the label sits at y 990 and
  // the field at 960. Field 1 is wider, 4680 against 2400.
  for (int i = 0; i < 6; ++i) {
    Beschriftung(Frame6, Index("lblText4", i), beschriftungen[i], 120, 270 + i * 360, 2160);
    Text4[i] = Feld(Frame6, Index("Text4", i), 2280, 240 + i * 360, i == 1 ? 4680 : 2400);
  }
  // Start sets Text4[5] to "50".
  Text4[5]->setToolTip("Wie viele Durchläufe zum Berechnen");
  cmd_Lumio_VBZ_Berechnen =
      Taste(Frame6, "cmd_Lumio_VBZ_Berechnen", "Lumio VBZ Berechnen", 4800, 2040, 2160);
  MSFlexGrid6 = Raster(Frame6, "MSFlexGrid6", 120, 2460, 6900, 1860);
  // MSFlexGrid6 stays hidden, yet Verbinden still connects its double click.
  MSFlexGrid6->hide();
  Label6[2] = Beschriftung(Frame6, "Label6(2)", "", 120, 4380, 6900);

  Frame9 = Rahmen(p, "Frame9", "Diagramme", 7260, 4740, 7080, 4760);
  List2 = new QListWidget(Frame9);
  List2->setObjectName("List2");
  List2->setGeometry(Px(120), Px(240), Px(2400), Px(1500));
  MSFlexGrid9 = Raster(Frame9, "MSFlexGrid9", 2640, 240, 4320, 1500);
  Text5 = Feld(Frame9, "Text5", 120, 1800, 1200);
  // Start never overwrites Text5, so this text stays until the user edits it.
  Text5->setText("1.7.2023");
  cmd_Lumio_Dia_Anzeigen = Taste(Frame9, "cmd_Lumio_Dia_Anzeigen", "Dia_laden", 1380, 1770, 1140);
  Beschriftung(Frame9, "lblFormel", "Formel : ", 2640, 1815, 900);
  Label5 = Beschriftung(Frame9, "Label5", "", 3600, 1815, 3360);
  MSFlexGrid8 = Raster(Frame9, "MSFlexGrid8", 120, 2220, 6840, 1080);
  MSFlexGrid10 = Raster(Frame9, "MSFlexGrid10", 120, 3360, 6840, 1320);

  // These two controls live in the caller's frame4, not in this panel. Text6[0] completes the
  // Text6 array, which Verbinden and eventFilter loop over in full.
  Text6[0] = Feld(frame4, "Text6(0)", 10360, 240, 1400);
  cmd_LumioTagBerechnen = Taste(frame4, "cmd_LumioTagBerechnen", "Tag berechen", 11880, 210, 1800);
}

void LumioVbzPanel::Verbinden() {
  // Turns a member-function pointer into a clicked slot; the clicked bool is dropped, since the
  // handlers take no arguments.
  const auto taste = [this](QPushButton* t, void (LumioVbzPanel::*handler)()) {
    connect(t, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  taste(cmdVBZ_Datenbox_anlegen, &LumioVbzPanel::cmdVBZ_Datenbox_anlegen_Click);
  taste(cmdVBZ_Datenbox_Zaehler_laden, &LumioVbzPanel::cmdVBZ_Datenbox_Zaehler_laden_Click);
  taste(cmdFormelzaehler_laden, &LumioVbzPanel::cmdFormelzaehler_laden_Click);
  taste(cmdFormelZ_kopieren_auf_VBZ_Datensammler,
        &LumioVbzPanel::cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click);
  taste(cmdFormelZ_kopieren, &LumioVbzPanel::cmdFormelZ_kopieren_Click);
  taste(cmdForlmelzaehlerLoeschen, &LumioVbzPanel::cmdForlmelzaehlerLoeschen_Click);
  taste(cmd_VBZ_ZaehlerLoeschen, &LumioVbzPanel::cmd_VBZ_ZaehlerLoeschen_Click);
  taste(cmdVerb_Loeschen, &LumioVbzPanel::cmdVerb_Loeschen_Click);
  taste(cmd_Lumio_VBZ_Berechnen, &LumioVbzPanel::cmd_Lumio_VBZ_Berechnen_Click);
  taste(cmdAlleVBZ_ZaehlerBerechnen, &LumioVbzPanel::cmdAlleVBZ_ZaehlerBerechnen_Click);
  taste(cmd_LumioTagBerechnen, &LumioVbzPanel::cmd_LumioTagBerechnen_Click);
  taste(cmd_Lumio_Dia_Anzeigen, &LumioVbzPanel::cmd_Lumio_Dia_Anzeigen_Click);
  connect(MSFlexGrid5, &ui::FlexGrid::Click, this, [this] { MSFlexGrid5_Click(); });
  connect(MSFlexGrid7, &ui::FlexGrid::Click, this, [this] { MSFlexGrid7_Click(); });
  connect(MSFlexGrid8, &ui::FlexGrid::Click, this, [this] { MSFlexGrid8_Click(); });
  connect(MSFlexGrid9, &ui::FlexGrid::Click, this, [this] { MSFlexGrid9_Click(); });
  // MSFlexGrid3 copies on a single click, whereas MSFlexGrid5, 6 and 7 copy on a double click; 5
  // and 7 also have their own single-click handlers.
  connect(MSFlexGrid3, &ui::FlexGrid::Click, this, [this] { GridKopieren(*MSFlexGrid3); });
  for (ui::FlexGrid* grid : {MSFlexGrid5, MSFlexGrid6, MSFlexGrid7}) {
    connect(grid, &ui::FlexGrid::DblClick, this, [this, grid] { GridKopieren(*grid); });
  }
  // QLineEdit has no double-click signal, so the panel filters the events of all three Text6
  // fields itself.
  for (QLineEdit* feld : Text6) feld->installEventFilter(this);
  connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
  connect(List2, &QListWidget::itemDoubleClicked, this,
          [this] { Lumio_EnPi_Dia_Load_in_Listbox(); });
}

void LumioVbzPanel::Start() {
  // Connects only when the export connection is closed, before the list is loaded from it.
  if (adoExport.State() != platform::db::adStateOpen) ADO_ConnectExport();
  Lumio_EnPi_Dia_Load_in_Listbox();
  Text4[5]->setText("50");
  // Today's date in dd.mm.yyyy goes into Text6[0] and Text6[2]; the filter Text6[1] is cleared.
  const QString heute = QString::fromStdString(vb::Format(vb::Now(), "dd.mm.yyyy"));
  Text6[0]->setText(heute);
  Text6[2]->setText(heute);
  Text6[1]->setText("");
  // Start ends by running the create handler as if its button had been clicked.
  cmdVBZ_Datenbox_anlegen_Click();
}

bool LumioVbzPanel::eventFilter(QObject* objekt, QEvent* ereignis) {
  // A double click on one of the Text6 fields calls Text6_DblClick with that field's index and
  // returns true to consume the event; all other events go to QWidget.
  if (ereignis->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 3; ++i) {
      if (objekt == Text6[i]) {
        Text6_DblClick(i);
        return true;
      }
    }
  }
  return QWidget::eventFilter(objekt, ereignis);
}

int32_t LumioVbzPanel::AktuelleID(const ui::FlexGrid& grid) {
  // Row 0 is the header, so the header row or a row beyond the grid gives 0; otherwise column 0 is
  // read and rounded, so "101" gives 101.
  if (grid.Row() < 1 || grid.Row() >= grid.Rows()) return 0;
  return static_cast<int32_t>(vb::Round(vb::Val(grid.TextMatrix(grid.Row(), 0))));
}

}  // namespace orvo
