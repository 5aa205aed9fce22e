/*
 * A list window with an edit pane. ListeLaden fills ListGrid from a query text. New, Change or a
 * double-click on a data row set modus_ and swap to fraEdit, where InitEditGrid copies the
 * selected list row into EditGrid as label/value pairs. These values are edited through txtedit,
 * which floats over the current cell. cmdspeichern_Click copies the values back into the list row
 * and passes them to Speichern together with sql, KeyField, keyValue_ and modus_. The list and
 * edit frames share the window origin and only one is shown at a time, and Form_Resize lays all
 * controls out in twips.
 */
#include "orvomaster/rawtools/forms/list_edit_form.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <exception>
#include <functional>

#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/flex_grid_v2.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/form_position.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/form_controls.h"
#include "orvomaster/rawtools/forms/form_layout.h"
#include "orvomaster/rawtools/forms/list_search.h"
#include "orvomaster/rawtools/list_record_save.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// Builds a QString from a UTF-8 literal.
QString Q(const char* text) { return QString::fromUtf8(text); }

// Creates a named group box owned by parent, so Qt deletes it with the parent.
QGroupBox* Rahmen(QWidget* parent, const char* name) {
  auto* rahmen = new QGroupBox(parent);
  rahmen->setObjectName(name);
  return rahmen;
}

// Sizes are in twips and are converted with Px. The window starts at the edit frame size plus 100
// twips of width and 400 of height, and Form_Resize subtracts the same margins.
constexpr int kFraEditBreite = 6735;
constexpr int kFraEditHoehe = 3855;
constexpr int kTastenReiheHoehe = 735;
constexpr int kSuchReiheHoehe = 375;

}  // namespace

A_LeerForm::A_LeerForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("A_LeerForm");
  setWindowTitle("Branchen");

  fraliste = Rahmen(this, "fraliste");
  fraliste->setGeometry(0, 0, Px(6495), Px(kFraEditHoehe));
  ListGrid = new ui::FlexGrid(fraliste);
  ListGrid->setObjectName("ListGrid");
  ListGrid->setGeometry(Px(100), Px(120), Px(6295), Px(2300));

  Frame3 = Rahmen(fraliste, "Frame3");
  Frame3->resize(Px(3495), Px(kSuchReiheHoehe));
  Label2 = new QLabel(Q("Suche : "), Frame3);
  Label2->setObjectName("Label2");
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2->setGeometry(Px(120), 0, Px(735), Px(255));
  Text2 = new QLineEdit(Frame3);
  Text2->setObjectName("Text2");
  Text2->setGeometry(Px(960), 0, Px(1815), Px(285));
  cmdweitersuchen = Taste(Frame3, "cmdweitersuchen", "&W", 2880, 0, 495, 375);

  Frame2 = Rahmen(fraliste, "Frame2");
  Frame2->resize(Px(6295), Px(kTastenReiheHoehe));
  cmdneu = Taste(Frame2, "cmdneu", "&Neu", 120, 240, 1215, 375);
  cmdaendern = Taste(Frame2, "cmdaendern", "&Ändern", 1440, 240, 1215, 375);
  cmddrucken = Taste(Frame2, "cmddrucken", "&Drucken", 2760, 240, 1215, 375);
  cmdClose = Taste(Frame2, "cmdClose", "&Schließen", 4920, 240, 1215, 375);

  Frame4 = Rahmen(fraliste, "Frame4");
  // Frame4 starts hidden. Form_Resize gives it Frame2's geometry, so its Ok/Abbrechen row lies
  // exactly over the list buttons.
  Frame4->hide();
  cmdListOk = Taste(Frame4, "cmdListOk", "Ok", 120, 240, 1215, 375);
  cmListAbbrechen = Taste(Frame4, "cmListAbbrechen", "Abbrechen", 4920, 240, 1215, 375);

  fraEdit = Rahmen(this, "fraEdit");
  fraEdit->setGeometry(0, 0, Px(kFraEditBreite), Px(kFraEditHoehe));
  fraEdit->hide();
  EditGrid = new ui::FlexGrid(fraEdit);
  EditGrid->setObjectName("EditGrid");
  EditGrid->setGeometry(Px(120), Px(120), Px(4000), Px(1500));
  txtedit = new QLineEdit(fraEdit);
  txtedit->setObjectName("txtedit");
  // txtedit is moved over the current EditGrid cell. Its key presses go through eventFilter for
  // arrow navigation between cells.
  SetOleFarbe(*txtedit, 0xC0FFFF);
  txtedit->installEventFilter(this);
  Frame1 = Rahmen(fraEdit, "Frame1");
  Frame1->resize(Px(6495), Px(kTastenReiheHoehe));
  cmdabbrechen = Taste(Frame1, "cmdabbrechen", "&Abbrechen", 120, 240, 1335, 375);
  cmdspeichern = Taste(Frame1, "cmdspeichern", "S&peichern", 4680, 240, 1335, 375);
  Label1 = new QLabel(fraEdit);
  Label1->setObjectName("Label1");
  Label1->setFrameShape(QFrame::Box);
  SetOleFarbe(*Label1, 0xC0E0FF);
  Label1->setGeometry(Px(120), 0, Px(1215), Px(255));
  // Double-clicking Label1 is caught in eventFilter to pick a colour.
  Label1->installEventFilter(this);
  Text1 = new QLineEdit(fraEdit);
  Text1->setObjectName("Text1");
  // Text1 stays hidden and only receives the colour number chosen through Label1.
  Text1->hide();

  connect(ListGrid, &ui::FlexGrid::Click, this, [this] { FlexGridZeileMarkieren(*ListGrid, -1); });
  connect(ListGrid, &ui::FlexGrid::DblClick, this, [this] { ListGrid_DblClick(); });
  connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
  connect(cmdweitersuchen, &QPushButton::clicked, this, [this] { cmdweitersuchen_Click(); });
  connect(cmdneu, &QPushButton::clicked, this, [this] { cmdneu_Click(); });
  connect(cmdaendern, &QPushButton::clicked, this, [this] { cmdaendern_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
  connect(cmdListOk, &QPushButton::clicked, this, [this] { cmdListOk_Click(); });
  connect(cmListAbbrechen, &QPushButton::clicked, this, [this] { cmListAbbrechen_Click(); });
  connect(EditGrid, &ui::FlexGrid::Click, this, [this] { EditGrid_Click(); });
  connect(EditGrid, &ui::FlexGrid::SelChange, this, [this] { EditGrid_SelChange(); });
  // textEdited fires only on user input, not on setText, so loading a cell into txtedit in
  // EditGrid_SelChange does not write it back.
  connect(txtedit, &QLineEdit::textEdited, this, [this] { txtedit_Change(); });
  connect(cmdspeichern, &QPushButton::clicked, this, [this] { cmdspeichern_Click(); });
  connect(cmdabbrechen, &QPushButton::clicked, this, [this] { cmdabbrechen_Click(); });

  resize(Px(kFraEditBreite + 100), Px(kFraEditHoehe + 400));
}

void A_LeerForm::Form_Load() {
  // If the base database cannot be opened, the stored position is not applied and the size is left
  // unchanged.
  if (!OeffneBasisMDB(daoBasis, DBPath, BasisDBName, BasisOffen)) return;
  FormPositionLaden(objectName().toStdString(), *this, MandantNr);
  // After the stored position is applied, the window is sized again from fraEdit with the same
  // margins Form_Resize takes off.
  resize(fraEdit->width() + Px(100), fraEdit->height() + Px(400));
}

void A_LeerForm::Form_Unload() {
  // Runs on every close via closeEvent: it saves the position, writes the log line, then calls
  // ProgrammBeenden.
  FormPositionSpeichern(objectName().toStdString(), *this, MandantNr);
  LogSchreiben(windowTitle().toStdString() + " beendet auf Computer " + Computername);
  ProgrammBeenden();
}

void A_LeerForm::closeEvent(QCloseEvent* event) {
  // The close is always accepted; nothing here can cancel it.
  Form_Unload();
  event->accept();
}

void A_LeerForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void A_LeerForm::ListeLaden(const std::string& text, double Suche) {
  Sanduhr sanduhr;
  std::string abfrage = text;
  FlexGridV2(abfrage, *ListGrid, "", spaltenFormate_, true);
  // Returns without selecting anything when there is only the header row or the first data row has
  // an empty key cell.
  if (ListGrid->Rows() < 2 || ListGrid->TextMatrix(1, 0).empty()) return;
  // A positive Suche selects the row whose key equals it. Otherwise row 1 is selected and scrolled
  // to the top.
  if (Suche > 0) {
    SucheKeyValue(*ListGrid, Suche, 0);
  } else {
    ListGrid->SetRow(1);
    int32_t oben = 1;
    FlexGridTopRowSetzen(*ListGrid, oben);
  }
  FlexGridZeileMarkieren(*ListGrid, -1);
}

// Scans the data rows from row 1 and compares the numeric value of column Spalte, skipping cells
// that are not numeric; the first match wins. With cells "7", "abc", "12" and Suche 12, row 3 is
// chosen. With no match the selection stays unchanged.
void A_LeerForm::SucheKeyValue(ui::FlexGrid& grid, double Suche, int32_t Spalte) {
  for (int32_t zeile = 1; zeile < grid.Rows(); ++zeile) {
    const std::string zelle = grid.TextMatrix(zeile, Spalte);
    if (!vb::IsNumeric(vb::Variant(zelle)) || vb::CDbl(vb::Variant(zelle)) != Suche) continue;
    grid.SetRow(zeile);
    FlexGridTopRowSetzen(grid, zeile);
    return;
  }
}

void A_LeerForm::ListGrid_DblClick() {
  const int32_t zeile = ListGrid->MouseRow();
  const int32_t spalte = ListGrid->MouseCol();
  // The top-left header cell copies the grid to the clipboard. Any data row opens the edit pane in
  // change mode. Any other header cell sorts by its column using letzteSortierSpalte_.
  if (zeile == 0 && spalte == 0) {
    FlexGridInZwischenablage(*ListGrid);
  } else if (zeile != 0) {
    Sanduhr sanduhr;
    modus_ = "aendern";
    EditPaneOeffnen();
    FlexGridZeileMarkieren(*ListGrid, -1);
  } else {
    FlexGridSortieren(*ListGrid, letzteSortierSpalte_, 5, 6);
  }
}

void A_LeerForm::Text2_Change() { SuchtextGeaendert(*ListGrid, *Text2); }

void A_LeerForm::cmdweitersuchen_Click() { ListeWeitersuchen(*ListGrid, *Text2); }

void A_LeerForm::cmdaendern_Click() {
  modus_ = "aendern";
  EditPaneOeffnen();
}

void A_LeerForm::cmdneu_Click() {
  modus_ = "neu";
  // The new record gets an appended empty row, so the edit pane shows empty values.
  // cmdabbrechen_Click removes that row again on cancel.
  ListGrid->AddItem("");
  ListGrid->SetRow(ListGrid->Rows() - 1);
  EditPaneOeffnen();
}

void A_LeerForm::EditPaneOeffnen() {
  fraEdit->show();
  fraliste->hide();
  InitEditGrid();
  Label1->hide();
  txtedit->setFocus();
}

// Transposes the selected list row: EditGrid row i-1 holds list header i followed by " : " in
// column 0, and that row's value i in column 1. The key column 0 is left out, so a list with a key
// plus three fields gives three edit rows. std::max keeps at least one row.
void A_LeerForm::InitEditGrid() {
  EditGrid->SetCols(2);
  EditGrid->SetColAlignment(0, 7);
  EditGrid->SetColAlignment(1, 1);
  EditGrid->SetRows(std::max(ListGrid->Cols() - 1, 1));
  EditGrid->SetFixedRows(0);
  EditGrid->SetFixedCols(0);
  const QFontMetrics masse(font());
  int breitester = 0;
  for (int32_t i = 1; i < ListGrid->Cols(); ++i) {
    EditGrid->SetTextMatrix(i - 1, 0, ListGrid->TextMatrix(0, i) + " : ");
    const std::string wert = ListGrid->TextMatrix(ListGrid->Row(), i);
    EditGrid->SetTextMatrix(i - 1, 1, wert);
    // breitester is the widest value in twips. It is added to both column widths so the grid
    // leaves room for longer text typed into txtedit.
    breitester = std::max(breitester, Tw(masse.horizontalAdvance(QString::fromStdString(wert))));
  }
  FlexGridSpaltenBreiteAusText(*this, *EditGrid);
  EditGrid->SetRow(0);
  EditGrid->SetCol(1);
  // Height is row height times rows plus 200 twips. With 5 rows of 255 twips this gives 1475.
  const int hoehe = EditGrid->RowHeight(0) * EditGrid->Rows() + 200;
  const int breite = breitester + EditGrid->ColWidth(0) + EditGrid->ColWidth(1);
  EditGrid->resize(Px(breite), Px(hoehe));
  EditGrid->show();
  EditGrid_SelChange();
  Form_Resize();
}

void A_LeerForm::EditGrid_SelChange() {
  // While txtedit is hidden, nothing is loaded and txtedit is not repositioned.
  if (!txtedit->isVisible()) return;
  txtedit->setText(QString::fromStdString(EditGrid->Text()));
  EditGrid_Click();
}

void A_LeerForm::EditGrid_Click() {
  try {
    // A failure while positioning the edit box only stores its message in LetzterFehler.
    FlexGridEditBoxPositionieren(*txtedit, *EditGrid);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
}

void A_LeerForm::txtedit_Change() {
  // Each user keystroke goes straight into the current cell, so EditGrid always holds the latest
  // text when saving.
  EditGrid->SetTextMatrix(EditGrid->Row(), EditGrid->Col(), txtedit->text().toStdString());
}

void A_LeerForm::txtedit_KeyDown(int keyCode) {
  const auto zelleUebernehmen = [this] {
    EditGrid->SetTextMatrix(EditGrid->Row(), EditGrid->Col(), txtedit->text().toStdString());
  };
  const auto folgen = [this] {
    EditGrid_Click();
    EditGrid_SelChange();
  };
  // Codes come from eventFilter: 37 left, 38 up, 39 right, 40 down.
  switch (keyCode) {
    // Down commits the cell and moves on. On the last row it stays put and txtedit is not
    // refreshed.
    case 40:
      zelleUebernehmen();
      if (EditGrid->Row() < EditGrid->Rows() - 1) {
        EditGrid->SetRow(EditGrid->Row() + 1);
        folgen();
      }
      break;
    // Up commits and always refreshes txtedit, even when already on row 0.
    case 38:
      zelleUebernehmen();
      if (EditGrid->Row() > EditGrid->FixedRows() && EditGrid->Row() > 0) {
        EditGrid->SetRow(EditGrid->Row() - 1);
      }
      folgen();
      break;
    case 37:
      // Left acts only with the caret at the start and from column 2 upward, so it never steps
      // into label column 0.
      if (txtedit->cursorPosition() == 0 && EditGrid->Col() > 1) {
        if (EditGrid->Col() - 1 < EditGrid->LeftCol())
          EditGrid->SetLeftCol(EditGrid->LeftCol() - 1);
        zelleUebernehmen();
        EditGrid->SetCol(EditGrid->Col() - 1);
        folgen();
      }
      break;
    case 39:
      // Right acts only with the caret at the end and when a visible next column exists, i.e. one
      // whose width is above 0.
      if (txtedit->cursorPosition() == txtedit->text().size() &&
          EditGrid->Col() < EditGrid->Cols() - 1 && EditGrid->ColWidth(EditGrid->Col() + 1) > 0) {
        zelleUebernehmen();
        EditGrid->SetCol(EditGrid->Col() + 1);
        folgen();
      }
      break;
    default:
      break;
  }
}

// The filter runs before txtedit handles the key, so cursorPosition is still the caret before the
// arrow moves it. The key event is not consumed.
bool A_LeerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtedit && event->type() == QEvent::KeyPress) {
    const int taste = static_cast<QKeyEvent*>(event)->key();
    const int codes[][2] = {
        {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40}};
    for (const auto& [qt, code] : codes) {
      if (taste == qt) txtedit_KeyDown(code);
    }
  } else if (watched == Label1 && event->type() == QEvent::MouseButtonDblClick) {
    const QColor farbe = QColorDialog::getColor(Label1->palette().color(QPalette::Window), this);
    if (farbe.isValid()) {
      // Packs the colour as an OLE value with red in the low byte: pure red gives 255, pure blue
      // gives 16711680.
      const int32_t ole = farbe.red() | (farbe.green() << 8) | (farbe.blue() << 16);
      SetOleFarbe(*Label1, ole);
      Text1->setText(QString::number(ole));
    }
    // The double-click is consumed even when the dialog is cancelled.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void A_LeerForm::cmdspeichern_Click() {
  const int32_t zeile = ListGrid->Row();
  // Without KeyField, nothing is copied into the list or saved.
  if (KeyField.empty()) {
    ui::MsgBox("Interner Fehler : Kein Schlüssel eingegeben", ui::vbOKOnly);
    return;
  }
  // List columns from 1 upward take the edited values from EditGrid rows i-1, which inverts
  // InitEditGrid.
  for (int32_t i = 1; i < ListGrid->Cols(); ++i) {
    ListGrid->SetTextMatrix(zeile, i, EditGrid->TextMatrix(i - 1, 1));
  }
  Sanduhr sanduhr;
  keyValue_ = ZahlAusZellText(ListGrid->TextMatrix(zeile, 0));
  const int32_t rc = Speichern(sql, KeyField, keyValue_, *EditGrid, modus_);
  // On failure the edit pane stays open with the edits kept, so the user can retry or cancel.
  if (rc != 0) {
    ui::MsgBox("Fehler beim Speichern", ui::vbOKOnly);
  } else {
    gespeichert_ = true;
    if (modus_ == "neu") {
      // The record now exists: its key stands in the list, so that saving it again edits it.
      ListGrid->SetTextMatrix(zeile, 0, vb::CStr(vb::Variant(keyValue_)));
      modus_ = "aendern";
    }
    fraEdit->hide();
    fraliste->show();
  }
  ListGrid->hide();
  FlexGridSpaltenBreiteAusText(*this, *ListGrid);
  ListGrid->show();
  // In both outcomes the list's column widths are refitted to the new texts and the saved row is
  // selected again.
  ListGrid->SetRow(zeile);
  FlexGridZeileMarkieren(*ListGrid, -1);
}

// In change mode the list row is untouched, because edited values reach it only on save.
void A_LeerForm::cmdabbrechen_Click() {
  fraEdit->hide();
  fraliste->show();
  // In new mode, the appended row is removed when more than the header and one row exist.
  if (modus_ == "neu" && ListGrid->Rows() > 2) {
    ListGrid->RemoveItem(ListGrid->Rows() - 1);
  } else if (modus_ == "neu") {
    // A grid keeps at least its header and one row: the appended row is emptied instead.
    ListGrid->SetRows(ListGrid->Rows() - 1);
  }
}

void A_LeerForm::cmdListOk_Click() {
  // The caller reads Tag: it holds the saved key once a save has succeeded, otherwise it is empty.
  Tag = gespeichert_ ? vb::CStr(vb::Variant(keyValue_)) : std::string();
  hide();
}

void A_LeerForm::cmListAbbrechen_Click() {
  Tag.clear();
  hide();
}

void A_LeerForm::ListeZeigen() {
  fraEdit->hide();
  fraliste->show();
}

void A_LeerForm::Form_Resize() {
  // LayoutBeginnen and layoutGuard_ stop a nested call while a layout is running, e.g. when
  // InitEditGrid calls this during a resize. The guard is cleared at the end.
  if (!LayoutBeginnen(layoutGuard_)) return;
  // Lengths in twips, as the template's layout is written.
  const auto setzeHoehe = [](QWidget* w, int twips) { w->resize(w->width(), Px(twips)); };
  const auto setzeBreite = [](QWidget* w, int twips) { w->resize(Px(twips), w->height()); };
  // The steps run in order because later ones read sizes set by earlier ones: frames from the
  // window, button rows from fraliste, grid height from fraEdit and Frame1.
  Schritt([&] { fraEdit->move(0, 0), fraliste->move(0, 0); });
  Schritt([&] {
    setzeHoehe(fraEdit, Tw(height()) - 400);
    setzeHoehe(fraliste, Tw(fraEdit->height()));
  });
  Schritt([&] {
    setzeBreite(fraEdit, Tw(width()) - 100);
    setzeBreite(fraliste, Tw(fraEdit->width()));
  });
  Schritt([&] {
    setzeBreite(Frame1, Tw(fraliste->width()) - 200);
    setzeBreite(Frame2, Tw(Frame1->width()));
    setzeBreite(ListGrid, Tw(Frame2->width()));
  });
  Schritt([&] {
    // With a window 4255 twips high, fraEdit is 3855 twips. Taking off 735 for Frame1 and 800 for
    // margins leaves ListGrid 2320 twips high, never below 0.
    setzeHoehe(ListGrid, std::max(0, Tw(fraEdit->height()) - Tw(Frame1->height()) - 800));
  });
  Schritt([&] {
    // EditGrid is centred horizontally in fraEdit and vertically within ListGrid's height.
    EditGrid->move(Px(Tw(fraEdit->width()) / 2 - Tw(EditGrid->width()) / 2),
                   Px((Tw(ListGrid->height()) - Tw(EditGrid->height())) / 2));
  });
  Schritt([&] { Label2->move(Label2->x(), Text2->y()); });
  Schritt([&] {
    // Both button rows sit 700 twips below the list grid's height, so a 2320-twip grid gives 3020.
    const int oben = Tw(ListGrid->height()) + 700;
    Frame1->move(Frame1->x(), Px(oben));
    Frame2->move(Frame2->x(), Px(oben));
  });
  Schritt([&] { Label1->move(Label1->x(), Frame1->y() - Label1->height() - Px(200)); });
  Schritt([&] {
    // When EditGrid is taller than fraliste minus 1000 twips, it is pinned near the top and cut to
    // that height.
    if (Tw(fraliste->height()) - 1000 < Tw(EditGrid->height())) {
      EditGrid->move(EditGrid->x(), Px(120));
      setzeHoehe(EditGrid, std::max(0, Tw(fraliste->height()) - 1000));
    }
  });
  Schritt([&] {
    // The search row sits directly above the list buttons.
    Frame3->move(Frame3->x(), Frame2->y() - Frame3->height());
    Frame3->setFlat(true);
    Frame3->setStyleSheet("QGroupBox#Frame3 { border: none; }");
  });
  Schritt([&] { Frame4->setGeometry(Frame2->geometry()); });
  // The last step puts txtedit back over the current cell after EditGrid has moved.
  Schritt([&] { EditGrid_Click(); });
  layoutGuard_.clear();
}

}  // namespace orvo
