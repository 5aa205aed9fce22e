/*
 * Builds and drives the widgets of the virtual-meter list window shared by the local and portal
 * kinds. The constructor creates every control at fixed design coordinates through Px, wires the
 * buttons and grid events to the member handlers, and for the portal kind hides the list frames
 * and hands its controls to a LumioVbzPanel. The display helpers copy the plain data in liste and
 * auswahl into MSFlexGrid1, MSFlexGrid2 and the Label2 period labels while keeping the user's
 * current cell. VbzLokalFensterZeigen and VbzPortalFensterZeigen keep one open window of each
 * kind, loading a new one with Form_Load before it is shown.
 */
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/form_position.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace ui = platform::ui;

namespace {

// Row colours for finished or reset rows; kGruen also paints Text2 after a reset date arrives.
constexpr int32_t kRot = 0x0000FF;
constexpr int32_t kGruen = 0x00FF00;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Each factory gives the widget its design name as objectName and a Qt parent, which owns and
// deletes it, so the window frees none of its controls itself.
QPushButton* Taste(QWidget* eltern, const char* name, const char* text, int x, int y, int b,
                   int h) {
  auto* taste = new QPushButton(QString::fromUtf8(text), eltern);
  taste->setObjectName(name);
  taste->setGeometry(Px(x), Px(y), Px(b), Px(h));
  return taste;
}

QLabel* Beschriftung(QWidget* eltern, const char* name, const char* text, int x, int y, int b) {
  auto* label = new QLabel(QString::fromUtf8(text), eltern);
  label->setObjectName(name);
  // Labels have one fixed design height and line edits another; only position and width vary per
  // call.
  label->setGeometry(Px(x), Px(y), Px(b), Px(255));
  return label;
}

QLineEdit* Feld(QWidget* eltern, const char* name, const char* text, int x, int y, int b) {
  auto* feld = new QLineEdit(QString::fromUtf8(text), eltern);
  feld->setObjectName(name);
  feld->setGeometry(Px(x), Px(y), Px(b), Px(315));
  return feld;
}

ui::FlexGrid* Raster(QWidget* eltern, const char* name, int x, int y, int b, int h) {
  auto* grid = new ui::FlexGrid(eltern);
  grid->setObjectName(name);
  grid->setGeometry(Px(x), Px(y), Px(b), Px(h));
  return grid;
}

QGroupBox* Rahmen(QWidget* eltern, const char* name, int x, int y, int b, int h) {
  auto* rahmen = new QGroupBox(eltern);
  rahmen->setObjectName(name);
  rahmen->setGeometry(Px(x), Px(y), Px(b), Px(h));
  return rahmen;
}

}  // namespace

// The kind is fixed for the window's life; Status, Form_Load and the constructor branch on it.
VbzListenFenster::VbzListenFenster(Art art, QWidget* parent) : QWidget(parent), art_(art) {
  setWindowFlag(Qt::Window);
  setObjectName(art == Art::Lokal ? "frmVBZListeBerechnen" : "frm_Lumio_VBZListeBerechnen");
  setWindowTitle(art == Art::Lokal ? "VBZ Liste berechnen V2.01"
                                   : "Lumio VBZ Liste berechnen V1.01");
  resize(Px(14400), Px(10860));
  // Controls must exist before Verbinden connects them, and before the portal panel below takes
  // them.
  Aufbauen();
  Verbinden();
  if (art_ == Art::Portal) {
    // The portal kind hides the list, parts, developer and day frames, then gives Frame4, the two
    // grids, Text2 and the script control to its panel.
    for (QGroupBox* rahmen : {Frame1, Frame2, Frame4, Frame5}) rahmen->hide();
    LumioPanel = new LumioVbzPanel(this, Frame4, MSFlexGrid2, MSFlexGrid3, Text2, ScriptControl1);
  }
}

// The child widgets go with the QWidget base; LumioPanel is a plain pointer and is not deleted
// here.
VbzListenFenster::~VbzListenFenster() = default;

void VbzListenFenster::Aufbauen() {
  Frame1 = Rahmen(this, "Frame1", 60, 0, 14280, 3960);
  MSFlexGrid1 = Raster(Frame1, "MSFlexGrid1", 120, 240, 14040, 3000);
  // A placeholder shape of header plus one empty row; ListeAnzeigen replaces it with the list's
  // real size.
  MSFlexGrid1->SetCols(8);
  MSFlexGrid1->SetRows(2);
  cmdAlleBerechnen = Taste(Frame1, "cmdAlleBerechnen", "Alle berechnen", 120, 3360, 2040, 435);
  // Placed exactly over "Alle berechnen" and hidden; Sperren swaps which of the two is visible.
  cmdAlleBerechnenAbbrechen =
      Taste(Frame1, "cmdAlleBerechnenAbbrechen", "Abbrechen", 120, 3360, 2040, 435);
  cmdAlleBerechnenAbbrechen->hide();
  cmdZeileBerechnen = Taste(Frame1, "cmdZeileBerechnen", "Zeile berechnen", 2280, 3360, 2040, 435);
  Label3 = Beschriftung(Frame1, "Label3", "", 4440, 3450, 9600);

  Frame2 = Rahmen(this, "Frame2", 60, 4020, 14280, 5460);
  MSFlexGrid2 = Raster(Frame2, "MSFlexGrid2", 120, 240, 14040, 2280);
  MSFlexGrid2->SetCols(2);
  MSFlexGrid2->SetRows(2);
  Frame3 = Rahmen(Frame2, "Frame3", 0, 2640, 14280, 2760);
  cmdTagberechnen = Taste(Frame3, "cmdTagberechnen", "Tag Berechnen", 120, 240, 1800, 375);
  cmdAlleDateienLoeschen =
      Taste(Frame3, "cmdAlleDateienLoeschen", "Alle Dateien löschen", 2040, 240, 2040, 375);
  cmdDateiLoeschen = Taste(Frame3, "cmdDateiLoeschen", "Datei löschen", 2040, 660, 2040, 375);
  cmdDateinamenEintragen =
      Taste(Frame3, "cmdDateinamenEintragen", "DateiNamen eintragen", 4170, 240, 2160, 375);
  cmdRuecksetzten = Taste(Frame3, "cmdRuecksetzten", "Alle VBZ Rücksetzten", 6360, 240, 2040, 375);
  cmdRuecksetzenEinenZaehler =
      Taste(Frame3, "cmdRuecksetzenEinenZaehler", "VBZ Rücksetzten", 6360, 660, 2040, 375);
  cmdVBZFuellen = Taste(Frame3, "cmdVBZFuellen", "VBZ Auffüllen", 6360, 1080, 2040, 375);
  cmdRbDump = Taste(Frame3, "cmdRbDump", "RB Dump", 4170, 660, 2160, 375);
  cmdDatenLaden = Taste(Frame3, "cmdDatenLaden", "DatenLaden", 4170, 1080, 2160, 375);
  cmdDatenLaden->hide();
  cmdZeitRaum = Taste(Frame3, "cmdZeitRaum", "Zeitraum ermitteln", 4170, 1500, 2160, 375);
  cmdZeitRaum->hide();
  // Text1 starts with a preset date for the developer day computation.
  Text1 = Feld(Frame3, "Text1", "1.8.2012", 120, 660, 1800);
  Text2 = Feld(Frame3, "Text2", "", 8520, 240, 2160);
  Beschriftung(Frame3, "lblBenoetigt", "benötigter Zeitraum : ", 120, 1680, 2700);
  Beschriftung(Frame3, "lblVorhanden", "vorhandener Zeitraum : ", 120, 2040, 2700);
  // Lays the four labels out as a 2 by 2 grid: i = 0 at (2880, 1680), 1 at (5880, 1680), 2 at
  // (2880, 2040), 3 at (5880, 2040). The "needed" row thus sits beside lblBenoetigt and the
  // "available" row beside lblVorhanden, von on the left and bis on the right.
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Label2(" + std::to_string(i) + ")";
    Label2[i] =
        Beschriftung(Frame3, name.c_str(), "", 2880 + (i % 2) * 3000, 1680 + (i / 2) * 360, 2880);
  }

  // Hidden at build; Form_Load shows it only for the local kind with the developer word.
  Frame4 = Rahmen(this, "Frame4", 60, 9540, 14280, 1200);
  MSFlexGrid3 = Raster(Frame4, "MSFlexGrid3", 120, 240, 6000, 840);
  ProgressBar1 = new QProgressBar(Frame4);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(Px(6240), Px(240), Px(4000), Px(300));
  Frame4->hide();

  // Frame5 is the day display and covers the whole window from (0, 0); it stays hidden until a day
  // is computed.
  Frame5 = Rahmen(this, "Frame5", 0, 0, 14400, 9600);
  cmdTagberechen2 = Taste(Frame5, "cmdTagberechen2", "Tag berechen", 120, 240, 1800, 375);
  Text3 = Feld(Frame5, "Text3", "", 2040, 270, 1800);
  cmdTestclose = Taste(Frame5, "cmdTestclose", "close", 3960, 240, 1200, 375);
  MSFlexGrid4 = Raster(Frame5, "MSFlexGrid4", 120, 720, 14040, 8760);
  Frame5->hide();
}

void VbzListenFenster::Verbinden() {
  // Each button gets a lambda that calls its member handler with the window as context, so the
  // connection ends when the window is destroyed.
  const auto taste = [this](QPushButton* t, void (VbzListenFenster::*handler)()) {
    connect(t, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  taste(cmdAlleBerechnen, &VbzListenFenster::cmdAlleBerechnen_Click);
  taste(cmdAlleBerechnenAbbrechen, &VbzListenFenster::cmdAlleBerechnenAbbrechen_Click);
  taste(cmdZeileBerechnen, &VbzListenFenster::cmdZeileBerechnen_Click);
  taste(cmdTagberechnen, &VbzListenFenster::cmdTagberechnen_Click);
  taste(cmdTagberechen2, &VbzListenFenster::cmdTagberechen2_Click);
  taste(cmdTestclose, &VbzListenFenster::cmdTestclose_Click);
  taste(cmdZeitRaum, &VbzListenFenster::cmdZeitRaum_Click);
  taste(cmdDateinamenEintragen, &VbzListenFenster::cmdDateinamenEintragen_Click);
  taste(cmdRbDump, &VbzListenFenster::cmdRbDump_Click);
  taste(cmdDateiLoeschen, &VbzListenFenster::cmdDateiLoeschen_Click);
  taste(cmdAlleDateienLoeschen, &VbzListenFenster::cmdAlleDateienLoeschen_Click);
  taste(cmdRuecksetzenEinenZaehler, &VbzListenFenster::cmdRuecksetzenEinenZaehler_Click);
  taste(cmdRuecksetzten, &VbzListenFenster::cmdRuecksetzten_Click);
  taste(cmdVBZFuellen, &VbzListenFenster::cmdVBZFuellen_Click);
  connect(MSFlexGrid1, &ui::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
  connect(MSFlexGrid2, &ui::FlexGrid::DblClick, this, [this] { MSFlexGrid2_DblClick(); });
}

// The base handler runs first so Form_Resize sees the new size.
void VbzListenFenster::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void VbzListenFenster::closeEvent(QCloseEvent* event) {
  // The position is stored under the same key that Form_Load reads for both kinds, so the local
  // and portal windows share one stored position per Mandant.
  FormPositionSpeichern("VBZListeBerechnen", *this, MandantNr);
  QWidget::closeEvent(event);
}

void VbzListenFenster::ListeAnzeigen() {
  ui::FlexGrid& g = *MSFlexGrid1;
  // The current row is taken before the grid is reshaped so it can be restored afterwards.
  const int32_t zeile = g.Row();
  g.SetRows(1);
  // The ninth column, "Daten Von Bis", appears only once mitZeitraumSpalte_ is set. The header
  // array holds nine entries, so the loop below stays in range for either count.
  g.SetCols(mitZeitraumSpalte_ ? 9 : 8);
  g.SetRows(static_cast<int32_t>(liste.size()) + 1);
  g.SetFixedRows(1);
  const char* koepfe[] = {"VBZLNr",       "LZNR",        "Z-Nummer",           "Zählername",
                          "Formel",       "Alle Zähler", "Dateiname Virtuell", "DName",
                          "Daten Von Bis"};
  for (int32_t s = 0; s < g.Cols(); ++s) g.SetTextMatrix(0, s, koepfe[s]);
  for (int32_t r = 1; r <= static_cast<int32_t>(liste.size()); ++r) ZeileAnzeigen(r);
  // The earlier row is restored if it still exists, otherwise row 1: row 5 of a list now 3 long (4
  // grid rows) gives row 1.
  g.SetRow(zeile >= 1 && zeile < g.Rows() ? zeile : 1);
}

void VbzListenFenster::ZeileAnzeigen(int32_t r) {
  ui::FlexGrid& g = *MSFlexGrid1;
  // Ignores rows outside both the data (1 to liste.size()) and the grid's current row count, so a
  // grid not yet grown is never written past its end.
  if (r < 1 || r > static_cast<int32_t>(liste.size()) || r >= g.Rows()) return;
  const VbzListenZeile& z = liste[r - 1];
  const std::string* zellen[] = {&z.VBZLNr,      &z.LZNR,   &z.ZNummer,
                                 &z.Zaehlername, &z.Formel, &z.AlleZaehler,
                                 &z.Markierung,  &z.DName,  &z.DatenVonBis};
  // At most nine cells are written because zellen has nine entries; with eight columns DatenVonBis
  // is left out.
  for (int32_t s = 0; s < g.Cols() && s < 9; ++s) g.SetTextMatrix(r, s, *zellen[s]);
  // Painting a row can move the current cell, so row and column are saved around it and the user's
  // selection stays where it was.
  if (z.farbe != VbzFarbe::Keine) {
    const int32_t row = g.Row();
    const int32_t col = g.Col();
    FlexGridZeileFaerben(g, z.farbe == VbzFarbe::Rot ? kRot : kGruen, r);
    g.SetRow(row);
    g.SetCol(col);
  }
}

void VbzListenFenster::TeileAnzeigen() {
  ui::FlexGrid& g = *MSFlexGrid2;
  // The column count is only raised to 4, never lowered, so columns added to the parts grid after
  // loading survive a new selection.
  if (g.Cols() < 4) g.SetCols(4);
  g.SetRows(1);
  g.SetRows(static_cast<int32_t>(auswahl.teile.size()) + 1);
  g.SetFixedRows(1);
  const char* koepfe[] = {"LZNR", "Von", "Bis", "DatenQuelle"};
  for (int32_t s = 0; s < 4; ++s) g.SetTextMatrix(0, s, koepfe[s]);
  for (size_t i = 0; i < auswahl.teile.size(); ++i) {
    VbzTeil t = auswahl.teile[i];
    const int32_t r = static_cast<int32_t>(i) + 1;
    // A part without an LZNR shows an empty cell, and its times appear only when it carries them.
    g.SetTextMatrix(r, 0, t.lznr == 0 ? "" : std::to_string(t.lznr));
    g.SetTextMatrix(r, 1, t.mitZeiten ? platform::vb::CStr(TmToDateTage(t.von)) : "");
    g.SetTextMatrix(r, 2, t.mitZeiten ? platform::vb::CStr(TmToDateTage(t.bis)) : "");
    g.SetTextMatrix(r, 3, t.DatenQuelle);
  }
  const VbzZeitraum& z = auswahl.zeitraum;
  // Label order matches the 2 by 2 layout from Aufbauen: needed von and bis, then available von
  // and bis.
  Label2[0]->setText(Q(ZeitraumText(z.benoetigtVon)));
  Label2[1]->setText(Q(ZeitraumText(z.benoetigtBis)));
  Label2[2]->setText(Q(ZeitraumText(z.vorhandenVon)));
  Label2[3]->setText(Q(ZeitraumText(z.vorhandenBis)));
}

std::string VbzListenFenster::DateiDerZeile(int32_t zeile) const {
  // Reads from the list data, not from the grid, so it does not depend on which columns the grid
  // currently shows.
  if (zeile < 1 || zeile > static_cast<int32_t>(liste.size())) return "";
  return liste[zeile - 1].DName;
}

void VbzListenFenster::Status(const std::string& text) {
  // The portal kind has no status label of its own, so its status texts are dropped.
  if (art_ == Art::Lokal) Label3->setText(Q(text));
}

void VbzListenFenster::ZeileFaerben(int32_t zeile, VbzFarbe farbe) {
  if (zeile < 1 || zeile > static_cast<int32_t>(liste.size())) return;
  // The colour is also stored in the row data, so ListeAnzeigen and ZeileAnzeigen repaint it after
  // the grid is rebuilt.
  liste[zeile - 1].farbe = farbe;
  FlexGridZeileFaerben(*MSFlexGrid1, farbe == VbzFarbe::Rot ? kRot : kGruen, zeile);
}

void VbzListenFenster::Sperren(bool gesperrt) {
  // Frame1 itself stays enabled, only its grid and row button are disabled, so the "Abbrechen"
  // button inside Frame1 still takes clicks during a run.
  for (QWidget* w :
       std::initializer_list<QWidget*>{MSFlexGrid1, cmdZeileBerechnen, Frame2, Frame5}) {
    w->setEnabled(!gesperrt);
  }
  cmdAlleBerechnen->setVisible(!gesperrt);
  cmdAlleBerechnenAbbrechen->setVisible(gesperrt);
}

void VbzListenFenster::RuecksetzDatumSetzen(const std::string& datum) {
  Text2->setText(Q(datum));
  SetOleFarbe(*Text2, kGruen);
}

namespace {

// The QPointer turns null once the window is deleted, which WA_DeleteOnClose does on close. The
// next call then builds and loads a new window, while an open one is only shown and raised without
// a second Form_Load.
template <typename Fenster>
Fenster& FensterZeigen(QWidget* parent, QPointer<Fenster>& offen) {
  if (offen.isNull()) {
    offen = new Fenster(parent);
    offen->setAttribute(Qt::WA_DeleteOnClose);
    offen->Form_Load();
  }
  offen->show();
  offen->raise();
  return *offen;
}

}  // namespace

frmVBZListeBerechnen& VbzLokalFensterZeigen(QWidget* parent) {
  // One function-local pointer per kind, so a local and a portal window can be open at the same
  // time.
  static QPointer<frmVBZListeBerechnen> offen;
  return FensterZeigen(parent, offen);
}

frm_Lumio_VBZListeBerechnen& VbzPortalFensterZeigen(QWidget* parent) {
  static QPointer<frm_Lumio_VBZListeBerechnen> offen;
  return FensterZeigen(parent, offen);
}

}  // namespace orvo
