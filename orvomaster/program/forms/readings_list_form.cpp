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
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

namespace {

namespace ui = platform::ui;

int Tw(int px) { return px * 15; }

// Runs one layout step; a failure is logged and the next step runs.
template <typename F>
void Schritt(F&& tun) {
  try {
    tun();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler in Form_Resize : " + LetzterFehler);
  }
}

// A height in twips; a negative one is refused as the control refuses it.
void Hoehe(QWidget* w, int twips) {
  if (twips < 0) throw std::runtime_error("Ungültiger Eigenschaftswert");
  w->resize(w->width(), Px(twips));
}

}  // namespace

frmZaehlerstaendeAusRohdaten::frmZaehlerstaendeAusRohdaten(QWidget* parent) : A_LeerForm(parent) {
  setObjectName("frmZaehlerstaendeAusRohdaten");
  setWindowTitle(QString::fromUtf8("Zählerstände"));
  // The search row lies in the list pane itself, not in a frame of its own.
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, Text2, cmdweitersuchen}) {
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
  disconnect(ListGrid, &ui::FlexGrid::DblClick, this, nullptr);
  connect(ListGrid, &ui::FlexGrid::DblClick, this,
          [this] { ListGrid_DblClick(ListGrid->MouseRow(), ListGrid->MouseCol()); });
  resize(Px(12000), Px(6000));
}

void frmZaehlerstaendeAusRohdaten::showEvent(QShowEvent* event) {
  if (!geladen_) {
    geladen_ = true;
    Form_Load();
  }
  A_LeerForm::showEvent(event);
}

void frmZaehlerstaendeAusRohdaten::Form_Load() {
  ADO_GetMySQLTreiber(AktMySQLTreiber, platform::vb::Variant::Long(AktMySQLTyp));
  if (!OeffneBasisMDB(daoBasis, DBPath, BasisDBName, BasisOffen)) return;
  FormPositionLaden(objectName().toStdString(), *this, MandantNr);
  resize(fraEdit->width() + Px(100), fraEdit->height() + Px(400));
}

void frmZaehlerstaendeAusRohdaten::Form_Unload() {
  FormPositionSpeichern(objectName().toStdString(), *this, MandantNr);
}

void frmZaehlerstaendeAusRohdaten::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmZaehlerstaendeAusRohdaten::Form_Resize() {
  if (layoutGuard_ == "Arbeite") {
    LogSchreiben("Form_Resize Geschw Problem");
    return;
  }
  layoutGuard_ = "Arbeite";
  Schritt([&] {
    fraEdit->move(0, 0);
    fraliste->move(0, 0);
  });
  Schritt([&] {
    Hoehe(fraEdit, Tw(height()) - 400);
    Hoehe(fraliste, Tw(fraEdit->height()));
    fraEdit->resize(Px(Tw(width()) - 100), fraEdit->height());
    fraliste->resize(fraEdit->width(), fraliste->height());
  });
  Schritt([&] {
    Frame1->resize(Px(Tw(fraliste->width()) - 200), Frame1->height());
    Frame2->resize(Frame1->width(), Frame2->height());
    ListGrid->resize(Frame2->width(), ListGrid->height());
  });
  Schritt([&] {
    Hoehe(ListGrid, Tw(fraEdit->height()) - Tw(ListGrid->y()) - Tw(Frame1->height()) - 300 - 500);
  });
  Schritt([&] {
    EditGrid->move(Px(Tw(fraEdit->width()) / 2 - Tw(EditGrid->width()) / 2),
                   Px((Tw(ListGrid->height()) - Tw(EditGrid->height())) / 2));
  });
  Schritt([&] {
    const int oben = Px(Tw(ListGrid->height()) + 200 + 100);
    for (QWidget* w : std::initializer_list<QWidget*>{Text2, cmdweitersuchen, Label2}) {
      w->move(w->x(), oben);
    }
  });
  Schritt([&] {
    const int oben = Px(Tw(ListGrid->height()) + 200 + 500);
    Frame1->move(Frame1->x(), oben);
    Frame2->move(Frame2->x(), oben);
    Label1->move(Label1->x(), oben - Label1->height() - Px(200));
  });
  Schritt([&] {
    if (Tw(fraliste->height()) - 1000 < Tw(EditGrid->height())) {
      EditGrid->move(EditGrid->x(), Px(120));
      Hoehe(EditGrid, Tw(fraliste->height()) - 1000);
    }
  });
  Schritt([&] { EditGrid_Click(); });
  layoutGuard_.clear();
}

void frmZaehlerstaendeAusRohdaten::ListGrid_DblClick(int32_t mausZeile, int32_t mausSpalte) {
  if (mausZeile == 0 && mausSpalte == 0) {
    FlexGridInZwischenablage(*ListGrid);
    return;
  }
  Sanduhr sanduhr;
  cmdaendern_Click();
  FlexGridZeileMarkieren(*ListGrid, -1);
}

void frmZaehlerstaendeAusRohdaten::ListeLaden(const std::string& text,
                                              const std::vector<platform::vb::Variant>& parameter) {
  Sanduhr sanduhr;
  platform::db::Recordset rs;
  if (!OpenBoundQuery(adobasis, rs, text, parameter)) return;
  GridQueryResult ergebnis;
  try {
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
  ListGrid->SetRows(2);
  FillGridFromResult(*ListGrid, ergebnis, "", "", "", false);
  if (ListGrid->Rows() > 1 && !ListGrid->TextMatrix(1, 0).empty()) {
    FlexGridSpaltenBreiteAusText(*this, *ListGrid);
    ListGrid->SetRow(1);
    FlexGridZeileMarkieren(*ListGrid, -1);
  }
}

}  // namespace orvo
