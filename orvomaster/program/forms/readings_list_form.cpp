/*
 * Builds the meter-readings list form on the A_LeerForm list-and-edit template and fills its
 * ListGrid from a bound query. The constructor moves the search row into the list pane, hides
 * Frame3, creates two hidden helpers and replaces the template's double-click handler with this
 * form's own. The first showEvent runs Form_Load once, guarded by geladen_. Each resize runs
 * Form_Resize, which lays out through Schritt steps while layoutGuard_ blocks nested runs.
 * ListeLaden reads the whole recordset into memory before it touches the grid.
 */
#include "orvomaster/program/forms/readings_list_form.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <stdexcept>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/form_position.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/grid_result_fill.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/form_layout.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

namespace ui = platform::ui;

frmZaehlerstaendeAusRohdaten::frmZaehlerstaendeAusRohdaten(QWidget* parent) : A_LeerForm(parent) {
  setObjectName("frmZaehlerstaendeAusRohdaten");
  setWindowTitle(QString::fromUtf8("Zählerstände"));
  // The search row lies in the list pane itself, not in a frame of its own.
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, Text2, cmdweitersuchen}) {
    // The position is read before reparenting and set again after it, so each widget keeps the
    // same coordinates, now relative to fraliste. The show() is needed because Qt hides a widget
    // when it gets a new parent.
    const QPoint lage = w->pos();
    w->setParent(fraliste);
    w->move(lage);
    w->show();
  }
  Frame3->hide();
  MSFlexGrid1 = new ui::FlexGrid(this);
  MSFlexGrid1->setObjectName("MSFlexGrid1");
  MSFlexGrid1->hide();
  GridLabel = new QLabel(this);
  GridLabel->setObjectName("GridLabel");
  GridLabel->hide();
  // All connections from ListGrid's DblClick to this form are removed first, so a double click
  // runs only this handler and not the template's too. The mouse row and column are read at the
  // moment of the click.
  disconnect(ListGrid, &ui::FlexGrid::DblClick, this, nullptr);
  connect(ListGrid, &ui::FlexGrid::DblClick, this,
          [this] { ListGrid_DblClick(ListGrid->MouseRow(), ListGrid->MouseCol()); });
  // A start size in twips, converted by Px. At the first showing Form_Load replaces it with the
  // edit pane's size.
  resize(Px(12000), Px(6000));
}

void frmZaehlerstaendeAusRohdaten::showEvent(QShowEvent* event) {
  // The load runs once per form object, on the first show only, so hiding and showing again keeps
  // the list. The base showEvent runs after the load.
  if (!geladen_) {
    geladen_ = true;
    Form_Load();
  }
  A_LeerForm::showEvent(event);
}

void frmZaehlerstaendeAusRohdaten::Form_Load() {
  ADO_GetMySQLTreiber(AktMySQLTreiber, platform::vb::Variant::Long(AktMySQLTyp));
  // When the basis database cannot be opened, neither the stored position nor the edit-pane size
  // is applied, so the form keeps the constructor's size.
  if (!OeffneBasisMDB(daoBasis, DBPath, BasisDBName, BasisOffen)) return;
  FormPositionLaden(objectName().toStdString(), *this, MandantNr);
  // This is set after FormPositionLaden, so this size is the one the window keeps. Example: with
  // fraEdit 800 pixels wide, Px(100) adds about 100 / 15 pixels, which gives about 806.
  resize(fraEdit->width() + Px(100), fraEdit->height() + Px(400));
}

void frmZaehlerstaendeAusRohdaten::Form_Unload() {
  FormPositionSpeichern(objectName().toStdString(), *this, MandantNr);
}

void frmZaehlerstaendeAusRohdaten::resizeEvent(QResizeEvent* event) {
  // The base handler runs first, so the geometry is current before Form_Resize reads widths and
  // heights.
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmZaehlerstaendeAusRohdaten::Form_Resize() {
  // LayoutBeginnen refuses while layoutGuard_ still marks a run in progress, so a resize caused by
  // the layout itself starts no nested run. The guard is cleared at the end.
  if (!LayoutBeginnen(layoutGuard_)) return;
  ListenformRahmenLegen(*this);
  Schritt([&] { ListGrid->resize(Frame2->width(), ListGrid->height()); });
  // The height is worked out in Tw units: the edit pane's height less the list's top, Frame1's
  // height and a fixed 800. Example: 6000 - 600 - 900 - 800 = 3700. A form low enough can make
  // this sum negative.
  Schritt([&] {
    SetzeHoehe(ListGrid,
               Tw(fraEdit->height()) - Tw(ListGrid->y()) - Tw(Frame1->height()) - 300 - 500);
  });
  ListenformReihenLegen(*this);
  Schritt([&] { EditGrid_Click(); });
  layoutGuard_.clear();
}

void frmZaehlerstaendeAusRohdaten::ListGrid_DblClick(int32_t mausZeile, int32_t mausSpalte) {
  // Cell (0, 0) is the top-left corner. There the whole grid goes to the clipboard and no edit
  // pane opens.
  if (mausZeile == 0 && mausSpalte == 0) {
    FlexGridInZwischenablage(*ListGrid);
    return;
  }
  Sanduhr sanduhr;
  // Opens the edit pane through the template's change action, then marks the current row again.
  cmdaendern_Click();
  FlexGridZeileMarkieren(*ListGrid, -1);
}

void frmZaehlerstaendeAusRohdaten::ListeLaden(const std::string& text,
                                              const std::vector<platform::vb::Variant>& parameter) {
  Sanduhr sanduhr;
  platform::db::Recordset rs;
  // When the query cannot be opened, the grid is left as it was.
  if (!OpenBoundQuery(adobasis, rs, text, parameter)) return;
  GridQueryResult ergebnis;
  try {
    // Field names first, then one Variant per field for each record. An exception while reading
    // therefore leaves the grid unchanged and puts only its message in LetzterFehler.
    for (int f = 0; f < rs.FieldCount(); ++f) ergebnis.field_names.push_back(rs.Fields(f).Name());
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<platform::vb::Variant> werte;
      for (int f = 0; f < rs.FieldCount(); ++f) werte.push_back(rs.Fields(f).Value());
      ergebnis.records.push_back(std::move(werte));
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return;
  }
  // The list is made anew: the header row and the records, no rows of the layout before.
  ListGrid->Clear();
  // Clear plus two rows give a header row and one data row. An empty result therefore still leaves
  // a blank row 1.
  ListGrid->SetRows(2);
  FillGridFromResult(*ListGrid, ergebnis, "", "", "", false);
  // A blank cell (1, 0) means no record came back. In that case the column widths and the row mark
  // are skipped.
  if (ListGrid->Rows() > 1 && !ListGrid->TextMatrix(1, 0).empty()) {
    FlexGridSpaltenBreiteAusText(*this, *ListGrid);
    ListGrid->SetRow(1);
    FlexGridZeileMarkieren(*ListGrid, -1);
  }
}

}  // namespace orvo
