/*
 * Builds the window frmRohdatenPruefen from frames and grids placed in the units Px converts, and
 * runs checks on the raw data of one collector. On load, the collectors of the IER table fill
 * ListGrid. A click on a row loads that collector into AktTolv and fills MSFlexGrid1 with
 * Pruefe_AnzPeak_ProTag for the year in Text1(1), then opens its first row. Frame20 lies hidden
 * over Frame4 and Frame5, and Frame6 appears once Z2520 is picked. Form_Resize lays the panes out
 * under the guard layoutGuard_. Form_Unload runs once, storing the position and calling
 * BeimSchliessen.
 */
#include "orvomaster/rawtools/forms/raw_check_form.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <stdexcept>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/form_position.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/forms/form_controls.h"
#include "orvomaster/rawtools/forms/form_layout.h"
#include "orvomaster/rawtools/forms/list_search.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The title is read as UTF-8 so that captions with umlauts keep them.
QGroupBox* Rahmen(QWidget* parent, const char* name, const char* titel) {
  auto* rahmen = new QGroupBox(QString::fromUtf8(titel), parent);
  rahmen->setObjectName(name);
  return rahmen;
}

// Every text field gets the same height, 285, in the units Setzen takes.
QLineEdit* Feld(QWidget* parent, const char* name, int left, int top, int width) {
  return Setzen(new QLineEdit(parent), name, left, top, width, 285);
}

// Labels are not kept in members. The frame parent deletes them with itself, and they are placed
// directly through Px rather than Setzen.
void Beschriftung(QWidget* parent, const char* text, int left, int top, int width) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setGeometry(Px(left), Px(top), Px(width), Px(255));
}

ui::FlexGrid* Gitter(QWidget* parent, const char* name, int left, int top, int width, int height) {
  return Setzen(new ui::FlexGrid(parent), name, left, top, width, height);
}

}  // namespace

frmRohdatenPruefen::frmRohdatenPruefen(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmRohdatenPruefen");
  setWindowTitle(QString::fromUtf8("Rohdaten Prüfen V1.0"));
  // Qt deletes the window once it has closed, so no pointer to it may be used after closeEvent.
  setAttribute(Qt::WA_DeleteOnClose);

  Frame1 = Setzen(Rahmen(this, "Frame1", "Frame1"), "Frame1", 0, 0, 4200, 735);
  Beschriftung(Frame1, "Rohdaten : ", 60, 270, 1065);
  Text1[0] = Feld(Frame1, "Text1(0)", 1140, 240, 700);
  Beschriftung(Frame1, "Jahr : ", 1920, 270, 600);
  Text1[1] = Feld(Frame1, "Text1(1)", 2520, 240, 900);
  Beschriftung(Frame1, "Jahr : ", 3480, 270, 600);

  // These sizes are only a start; Form_Resize moves and sizes fraliste, its grids and frames from
  // the window height.
  fraliste = Setzen(Rahmen(this, "fraliste", ""), "fraliste", 0, 855, 3600, 7000);
  ListGrid = Gitter(fraliste, "ListGrid", 60, 120, 3480, 5200);
  Frame3 = Setzen(Rahmen(fraliste, "Frame3", ""), "Frame3", 60, 5400, 3480, 375);
  Frame3->setFlat(true);
  Label2 = Setzen(new QLabel(QString::fromUtf8("Suche : "), Frame3), "Label2", 0, 0, 735, 255);
  Text2 = Feld(Frame3, "Text2", 800, 0, 1900);
  cmdweitersuchen = Taste(Frame3, "cmdweitersuchen", "&W", 2800, 0, 495);
  Frame2 = Setzen(Rahmen(fraliste, "Frame2", ""), "Frame2", 60, 5900, 3480, 735);
  cmdStartPruefung = Taste(Frame2, "cmdStartPruefung", "Start", 60, 240, 1080);
  cmddrucken = Taste(Frame2, "cmddrucken", "&Drucken", 1200, 240, 1080);
  cmdClose = Taste(Frame2, "cmdClose", "&Schließen", 2340, 240, 1080);

  Frame4 = Setzen(Rahmen(this, "Frame4", ""), "Frame4", 3660, 855, 3900, 7000);
  MSFlexGrid1 = Gitter(Frame4, "MSFlexGrid1", 60, 240, 3780, 5200);
  Frame5 = Setzen(Rahmen(this, "Frame5", ""), "Frame5", 7620, 855, 3900, 7000);
  MSFlexGrid2 = Gitter(Frame5, "MSFlexGrid2", 60, 240, 3780, 5200);

  Frame6 = Setzen(Rahmen(this, "Frame6", "Frame6"), "Frame6", 11580, 0, 4800, 1335);
  cmdZaehlerlisteAnzeigen =
      Taste(Frame6, "cmdZaehlerlisteAnzeigen", "Zaehlerliste anzeigen", 120, 240, 2250);
  cmdZ35_pruefenUnd_reparieren =
      Taste(Frame6, "cmdZ35_pruefenUnd_reparieren", "Z35 prüfen u. Rep", 2430, 240, 2250);
  cmdZ35_pruefenUnd_reparieren->setToolTip(QString::fromUtf8(
      "Z2520 Prüft ob im Feld E35 ein wert steht, wenn ja dann reparieren. Diese Funktion wird "
      "nach jedem Datenholen ausgeführt."));
  cmdBerechneDaten = Taste(Frame6, "cmdBerechneDaten", "Z2520 Berechne Daten ", 120, 720, 2250);
  cmdBerechneDaten->setToolTip(QString::fromUtf8(
      "Z2520 Berechnet die ersten Werte vom Simens Modbus. Darf nur einmal ausgeführt werden."));
  // Frame6 stays hidden until ListGrid_Click picks the collector Z2520.
  Frame6->hide();

  Frame7 = Setzen(Rahmen(this, "Frame7", "Frame7"), "Frame7", 11580, 1395, 4800, 2055);
  cmdUeberlaufPruefen = Taste(Frame7, "cmdUeberlaufPruefen", "Überlauf prüfen", 120, 240, 2250);
  cmdFehlerBeheben = Taste(Frame7, "cmdFehlerBeheben", "Fehler beheben", 2430, 240, 2250);
  cmdFehlerBeheben->setToolTip(QString::fromUtf8(
      "Fehler in der Tabelle Zxxxx_Fehler beheben. Es werden nur Fehler behoben mit FehlerTyp 1 "));
  cmdFeldPruefenAbsteigend =
      Taste(Frame7, "cmdFeldPruefenAbsteigend", "Feld Prüfen Absteigend", 120, 690, 2250);
  cmdTagLaden = Taste(Frame7, "cmdTagLaden", "Tag laden", 2430, 690, 2250);
  Beschriftung(Frame7, "Tag : ", 120, 1170, 600);
  Text5 = Feld(Frame7, "Text5", 720, 1140, 1300);
  Beschriftung(Frame7, "Eingang :", 2385, 1170, 855);
  Text3[2] = Feld(Frame7, "Text3(2)", 3240, 1140, 1440);
  Text3[2]->setToolTip(QString::fromUtf8(
      "Die Eingangsnummer, die gelesen werden soll. Wenn das Feld leer ist, oder das Wort Alle "
      "enthält, werden alle Eingänge angezeigt."));
  cmdZStaendePruefen = Taste(Frame7, "cmdZStaendePruefen", "Zählerstände Prüfen", 120, 1560, 2250);

  Frame8 = Setzen(Rahmen(this, "Frame8", "Frame8"), "Frame8", 11580, 3510, 4800, 4345);
  Beschriftung(Frame8, "TmMEZ von : ", 120, 270, 1260);
  Text3[0] = Feld(Frame8, "Text3(0)", 1380, 240, 1900);
  Beschriftung(Frame8, "bis : ", 120, 600, 1260);
  Text3[1] = Feld(Frame8, "Text3(1)", 1380, 570, 1900);
  cmdZaehlerDatenboxLaden =
      Taste(Frame8, "cmdZaehlerDatenboxLaden", "Zähler Lumio laden", 120, 960, 2250);
  cmdZaehlerVerbrauchamDatensammlerLoeschen =
      Taste(Frame8, "cmdZaehlerVerbrauchamDatensammlerLoeschen", "ZVerb loeschen", 2430, 960, 2250);
  cmdZaehlerVerbrauchamDatensammlerLoeschen->setToolTip(
      QString::fromUtf8("Zählerverbrauch in meter_readings löschen"));
  cmdQuelmNeustartkorrigieren =
      Taste(Frame8, "cmdQuelmNeustartkorrigieren", "Neustart korrigieren", 120, 1380, 2250);
  cmdZStandKorrDurchfuehren =
      Taste(Frame8, "cmdZStandKorrDurchfuehren", "ZStand Korr durchführen", 2430, 1380, 2310);
  MSFlexGrid3 = Gitter(Frame8, "MSFlexGrid3", 120, 1800, 4560, 1300);
  Text4 = Setzen(new QPlainTextEdit(Frame8), "Text4", 120, 3160, 4560, 1100);
  // A QPlainTextEdit receives its mouse events on its viewport, so the filter goes there.
  // eventFilter turns a double click on it into Text4_DblClick.
  Text4->viewport()->installEventFilter(this);

  Frame20 = Setzen(Rahmen(this, "Frame20", "Frame20 Zählerstände Prüfen"), "Frame20", 3660, 855,
                   7860, 7000);
  // Shown over Frame4 and Frame5, so it paints its own background.
  Frame20->setAutoFillBackground(true);
  MSFlexGrid11 = Gitter(Frame20, "MSFlexGrid11", 60, 240, 7740, 1900);
  MSFlexGrid14 = Gitter(Frame20, "MSFlexGrid14", 60, 2200, 2520, 1900);
  MSFlexGrid15 = Gitter(Frame20, "MSFlexGrid15", 2640, 2200, 2520, 1900);
  MSFlexGrid16 = Gitter(Frame20, "MSFlexGrid16", 5220, 2200, 2580, 1900);
  // There are nine label and field pairs with their start texts. The first six form the left
  // column and the last three the right one.
  static const char* const kTexte19[] = {
      "Firma : ",  "lznr : ",   "ZStand Neu : ", "Tm : ", "+- Tm : ",
      "SatzNr : ", "SatzNr : ", "ZStandNeu : ",  "Tm : "};
  static const char* const kVorgabe19[] = {"Tolv/Quelm", "lznr", "lznr", "Tm", "3600",
                                           "3600",       "",     "",     ""};
  // Columns lie 2640 apart and rows 330 apart from top 4180. For example, i = 7 gives spalte 1 and
  // zeile 1, so the label sits at left 2700, top 4540, and the field at 3720, top 4510.
  for (int i = 0; i < 9; ++i) {
    const int spalte = i < 6 ? 0 : 1;
    const int zeile = i < 6 ? i : i - 6;
    const int left = 60 + spalte * 2640;
    const int top = 4180 + zeile * 330;
    Beschriftung(Frame20, kTexte19[i], left, top + 30, 1000);
    const std::string name = "Text19(" + std::to_string(i) + ")";
    Text19[static_cast<size_t>(i)] = Feld(Frame20, name.c_str(), left + 1020, top, 1500);
    Text19[static_cast<size_t>(i)]->setText(QString::fromUtf8(kVorgabe19[i]));
  }
  // The two SQL boxes sit right of the second column of fields; cmdSQLRohdaten and
  // cmdSQLZStaendeAusfuehren work with them.
  Text18[0] = Setzen(new QPlainTextEdit(Frame20), "Text18(0)", 5280, 4180, 2520, 900);
  Text18[1] = Setzen(new QPlainTextEdit(Frame20), "Text18(1)", 5280, 5140, 2520, 900);
  cmdSQLRohdaten = Taste(Frame20, "cmdSQLRohdaten", "Sql Rohdaten ausführen", 2700, 5200, 2500);
  cmdSQLZStaendeAusfuehren =
      Taste(Frame20, "cmdSQLZStaendeAusführen", "Sql Zählerstände ausführen", 2700, 5620, 2500);
  cmdRB6EditSchreiben = Taste(Frame20, "cmdRB6EditSchreiben", "Satz Schreiben", 2700, 6040, 2500);
  Frame21 = Setzen(Rahmen(Frame20, "Frame21", ""), "Frame21", 5280, 6100, 2520, 600);
  cmdZStandPruefenZurueck = Taste(Frame21, "cmdZStandPruefenZurueck", "Zurück", 60, 180, 1200);
  // Frame20 starts hidden; Form_Resize stretches it over Frame4 and Frame5 so that it covers both
  // when shown.
  Frame20->hide();

  resize(Px(16500), Px(8600));
  // Verbinden runs last, once every widget it connects has been created.
  Verbinden();
}

void frmRohdatenPruefen::Verbinden() {
  // MouseRow is read when the signal arrives, so a click on the header passes 0, which
  // ListGrid_Click ignores.
  connect(ListGrid, &ui::FlexGrid::Click, this, [this] { ListGrid_Click(ListGrid->MouseRow()); });
  connect(ListGrid, &ui::FlexGrid::DblClick, this, [this] { ListGrid_DblClick(); });
  connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
  connect(cmdweitersuchen, &QPushButton::clicked, this, [this] { cmdweitersuchen_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
  connect(cmdStartPruefung, &QPushButton::clicked, this, [this] { cmdStartPruefung_Click(); });
  connect(MSFlexGrid1, &ui::FlexGrid::Click, this,
          [this] { MSFlexGrid1_Click(MSFlexGrid1->MouseRow()); });
  connect(MSFlexGrid2, &ui::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
  connect(MSFlexGrid2, &ui::FlexGrid::DblClick, this, [this] { MSFlexGrid2_DblClick(); });
  // taste binds a button to a member handler through a pointer to member, so each lambda captures
  // only this and that pointer.
  auto taste = [this](QPushButton* knopf, void (frmRohdatenPruefen::*tun)()) {
    connect(knopf, &QPushButton::clicked, this, [this, tun] { (this->*tun)(); });
  };
  taste(cmdZaehlerDatenboxLaden, &frmRohdatenPruefen::cmdZaehlerDatenboxLaden_Click);
  taste(cmdZaehlerVerbrauchamDatensammlerLoeschen,
        &frmRohdatenPruefen::cmdZaehlerVerbrauchamDatensammlerLoeschen_Click);
  taste(cmdQuelmNeustartkorrigieren, &frmRohdatenPruefen::cmdQuelmNeustartkorrigieren_Click);
  taste(cmdZStandKorrDurchfuehren, &frmRohdatenPruefen::cmdZStandKorrDurchfuehren_Click);
  taste(cmdUeberlaufPruefen, &frmRohdatenPruefen::cmdUeberlaufPruefen_Click);
  taste(cmdFehlerBeheben, &frmRohdatenPruefen::cmdFehlerBeheben_Click);
  taste(cmdTagLaden, &frmRohdatenPruefen::cmdTagLaden_Click);
  taste(cmdFeldPruefenAbsteigend, &frmRohdatenPruefen::cmdFeldPruefenAbsteigend_Click);
  taste(cmdBerechneDaten, &frmRohdatenPruefen::cmdBerechneDaten_Click);
  taste(cmdZ35_pruefenUnd_reparieren, &frmRohdatenPruefen::cmdZ35_pruefenUnd_reparieren_Click);
  taste(cmdZaehlerlisteAnzeigen, &frmRohdatenPruefen::cmdZaehlerlisteAnzeigen_Click);
  taste(cmdZStaendePruefen, &frmRohdatenPruefen::cmdZStaendePruefen_Click);
  taste(cmdZStandPruefenZurueck, &frmRohdatenPruefen::cmdZStandPruefenZurueck_Click);
  taste(cmdSQLRohdaten, &frmRohdatenPruefen::cmdSQLRohdaten_Click);
  taste(cmdSQLZStaendeAusfuehren, &frmRohdatenPruefen::cmdSQLZStaendeAusfuehren_Click);
  taste(cmdRB6EditSchreiben, &frmRohdatenPruefen::cmdRB6EditSchreiben_Click);
  connect(MSFlexGrid11, &ui::FlexGrid::Click, this, [this] { MSFlexGrid11_Click(); });
  connect(MSFlexGrid11, &ui::FlexGrid::DblClick, this,
          [this] { MSFlexGrid11_DblClick(MSFlexGrid11->MouseRow()); });
  connect(MSFlexGrid14, &ui::FlexGrid::Click, this, [this] { MSFlexGrid14_Click(); });
  connect(MSFlexGrid15, &ui::FlexGrid::Click, this, [this] { MSFlexGrid15_Click(); });
  connect(MSFlexGrid16, &ui::FlexGrid::Click, this, [this] { MSFlexGrid16_Click(); });
  connect(Text19[2], &QLineEdit::textChanged, this, [this] { Text19_Change(2); });
  // Text5 is a QLineEdit and has no separate viewport, so the filter sits on the field itself.
  Text5->installEventFilter(this);
}

// Returning true swallows the double click, so the two fields never receive it. Every other event,
// and double clicks on other widgets, go on to QWidget.
bool frmRohdatenPruefen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == Text4->viewport()) {
      Text4_DblClick();
      return true;
    }
    if (watched == Text5) {
      Text5_DblClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The ADO connections are opened again if either adobasis or rohdaten is not open. If opening the
// DAO basis database then fails, the form gets no stored position, no list and no defaults.
void frmRohdatenPruefen::Form_Load() {
  if (adobasis.State() != platform::db::adStateOpen ||
      rohdaten.State() != platform::db::adStateOpen) {
    ADO_OeffneBasisMDB(false, false);
  }
  if (!OeffneBasisMDB(daoBasis, DBPath, BasisDBName, BasisOffen)) return;
  FormPositionLaden("frmRohdatenPruefen", *this, MandantNr);
  // The list is filled only while its header cell is empty, so a second load keeps the list and
  // the AnzTg counts already written. ' ' as AnzTg is a blank column 3 that ListGrid_Click fills
  // for each clicked collector.
  if (ListGrid->TextMatrix(0, 0).empty()) {
    std::string sql =
        " SELECT iernr,iername,ORT,' ' as AnzTg, EINGAENGE,SPEICHERDAUER from IER Order by "
        "iername";
    ADO_SQLInFlexgrid(adobasis, sql, *ListGrid);
    int32_t breite = 0;
    Schritt([&] { FlexGridSpaltenBreiteAnpassen(*this, *ListGrid, breite, 0); });
  }
  ListGrid->show();
  // The defaults are the current year in Text1(1), today's date as dd.mm.yyyy in Text5, and "Alle"
  // in Text3(2), which the tooltip of Text3(2) reads as all inputs.
  const vb::VbDate heute = vb::Date();
  Text1[1]->setText(Q(std::to_string(vb::Year(heute))));
  NurPruefen = true;
  Text5->setText(Q(vb::Format(vb::Variant(heute), "dd.mm.yyyy")));
  Text3[2]->setText("Alle");
}

void frmRohdatenPruefen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmRohdatenPruefen::Form_Resize() {
  // LayoutBeginnen refuses a run while layoutGuard_ is held, because moving and sizing child
  // widgets can lead back here through resizeEvent. The guard is cleared at the end so that the
  // next resize lays out again.
  if (!LayoutBeginnen(layoutGuard_)) return;
  // hoehe is the window height turned back by Tw into the units all offsets below use.
  const int hoehe = Tw(height());
  Schritt([&] { fraliste->move(fraliste->x(), Px(Tw(Frame1->height()) + 120)); });
  Schritt([&] {
    Frame4->move(Frame4->x(), fraliste->y());
    Frame5->move(Frame5->x(), fraliste->y());
  });
  Schritt([&] { fraliste->move(0, fraliste->y()); });
  // fraliste ends 600 above the window's bottom. For example, a height of 8600 and a top of 855
  // give it 7145.
  Schritt([&] { SetzeHoehe(fraliste, hoehe - Tw(fraliste->y()) - 600); });
  // The grid height takes Frame1's height, 300 and 500 off the list's height. With fraliste at
  // 7145 and Frame1 at 735 this gives 5610.
  const int listeHoehe = Tw(fraliste->height()) - Tw(Frame1->height()) - 300 - 500;
  Schritt([&] { SetzeHoehe(ListGrid, listeHoehe); });
  // The search row sits 300 below the grid's height and the button row 700 below it, both measured
  // inside fraliste.
  Schritt([&] { Frame3->move(Frame3->x(), Px(Tw(ListGrid->height()) + 200 + 100)); });
  Schritt([&] { Frame2->move(Frame2->x(), Px(Tw(ListGrid->height()) + 200 + 500)); });
  Schritt([&] {
    SetzeHoehe(MSFlexGrid1, Tw(ListGrid->height()));
    SetzeHoehe(MSFlexGrid2, Tw(ListGrid->height()));
  });
  Schritt([&] {
    Frame4->move(Frame4->x(), fraliste->y());
    SetzeHoehe(Frame4, Tw(fraliste->height()));
    SetzeHoehe(Frame5, Tw(fraliste->height()));
    // Frame20 spans from Frame4's left edge to Frame5's right edge, with fraliste's top and
    // height, so it hides both grids when shown.
    Frame20->setGeometry(Frame4->x(), fraliste->y(), Frame5->x() + Frame5->width() - Frame4->x(),
                         fraliste->height());
  });
  layoutGuard_.clear();
}

// The close is always accepted. Form_Unload runs first, before WA_DeleteOnClose deletes the
// window.
void frmRohdatenPruefen::closeEvent(QCloseEvent* event) {
  Form_Unload();
  event->accept();
}

void frmRohdatenPruefen::Form_Unload() {
  // geschlossen_ makes any later call do nothing, so the position and the log line are written
  // once even when Form_Unload was already called before closeEvent.
  if (geschlossen_) return;
  geschlossen_ = true;
  FormPositionSpeichern("frmRohdatenPruefen", *this, MandantNr);
  LogSchreiben(windowTitle().toStdString() + " beendet auf Computer " + Computername);
  // BeimSchliessen is optional and is called only when it has been set.
  if (BeimSchliessen) BeimSchliessen();
}

// The top-left cell copies the whole grid to the clipboard, and a data row is marked.
void frmRohdatenPruefen::ListGrid_DblClick() {
  if (ListGrid->MouseRow() == 0 && ListGrid->MouseCol() == 0) {
    FlexGridInZwischenablage(*ListGrid);
  } else if (ListGrid->MouseRow() >= ListGrid->FixedRows()) {
    Sanduhr sanduhr;
    FlexGridZeileMarkieren(*ListGrid, -1);
  } else {
    // Any other fixed cell sorts; letzteSortierSpalte_ holds the column of the previous sort
    // between calls.
    FlexGridSortieren(*ListGrid, letzteSortierSpalte_, 5, 6);
  }
}

void frmRohdatenPruefen::Text2_Change() { SuchtextGeaendert(*ListGrid, *Text2); }

void frmRohdatenPruefen::cmdweitersuchen_Click() { ListeWeitersuchen(*ListGrid, *Text2); }

// AktTolv carries the collector's name into ADO_Tolv_GetInfoAll. An empty result or a negative
// number counts as failure and shows LetzterFehler.
bool frmRohdatenPruefen::SammlerLaden() {
  AktTolv.iername = AktIERName;
  int32_t nr = 0;
  const vb::Variant rc = ADO_Tolv_GetInfoAll(AktTolv, nr, false);
  if (rc.IsEmpty() || vb::CLng(rc) < 0) {
    ui::MsgBox("Fehler Tolv Info laden " + LetzterFehler);
    return false;
  }
  return true;
}

void frmRohdatenPruefen::ListGrid_Click(int32_t zeile) {
  Sanduhr sanduhr;
  // A header row or a row beyond the list does nothing; the Sanduhr is still held until return.
  if (zeile < 1 || zeile >= ListGrid->Rows()) return;
  ListGrid->SetRow(zeile);
  FlexGridZeileMarkieren(*ListGrid, -1);
  AktIERName = ListGrid->TextMatrix(zeile, 1);
  // AktTolv starts from a fresh TolvTyp for each click, so only what SammlerLaden loads for the
  // new collector is in it.
  AktTolv = TolvTyp();
  if (!SammlerLaden()) return;
  // bis is 1 January of the following year. For example, 2024 in Text1(1) gives
  // DateToTm("1.1.2025"), and an empty year reads as 0 and gives "1.1.1".
  int32_t bis = DateToTm(vb::Variant(
      "1.1." + std::to_string(static_cast<int32_t>(vb::Val(Text1[1]->text().toStdString())) + 1)));
  const int32_t n =
      Pruefe_AnzPeak_ProTag(AktIERName, Text1[1]->text().toStdString(), *MSFlexGrid1, bis);
  // Exceptions of this step are caught and dropped, so the check for Z2520 below still runs.
  try {
    // If MSFlexGrid1 has a first data row, the count goes into AnzTg and that row is opened as if
    // clicked. Otherwise AnzTg shows 0 and MSFlexGrid2 is cut down to its header row.
    if (!MSFlexGrid1->TextMatrix(1, 0).empty()) {
      ListGrid->SetTextMatrix(zeile, 3, std::to_string(n));
      MSFlexGrid1->SetRow(1);
      MSFlexGrid1_Click(1);
    } else {
      ListGrid->SetTextMatrix(zeile, 3, "0");
      MSFlexGrid2->SetRows(1);
    }
  } catch (const std::exception&) {
    // Errors of this step are passed over.
  }
  // Frame6, titled with the collector's name, is shown only for Z2520; this method does not hide
  // it again for other collectors.
  if (AktIERName == "Z2520") {
    Frame6->setTitle(Q(AktIERName));
    Frame6->show();
  }
}

// The text of Text18(1) is executed on ado_ZStaende exactly as typed. An exception shows its
// message in a message box.
void frmRohdatenPruefen::cmdSQLZStaendeAusfuehren_Click() {
  try {
    ado_ZStaende.Execute(Text18[1]->toPlainText().toStdString());
  } catch (const std::exception& e) {
    ui::MsgBox(e.what());
  }
}

// Resolves the raw table of the chosen collector into quoted. It returns false after a message
// when no collector is chosen or RohtabelleAufloesen fails, and callers go on only when it returns
// true.
bool frmRohdatenPruefen::AktuelleTabelle(std::string& quoted) {
  if (AktIERName.empty()) {
    ui::MsgBox("Datansammler auswählen!");
    return false;
  }
  if (!RohtabelleAufloesen(rohdaten, AktIERName, quoted)) {
    ui::MsgBox(LetzterFehler);
    return false;
  }
  return true;
}

}  // namespace orvo
