/*
 * Builds the selection fields of the raw grid and keeps the target of the tools. The constructor
 * places nine label and box pairs in one row of Frame14. The mouse handlers copy grid rows, NR
 * values and columns into the boxes, and the getters read the boxes back as rounded whole numbers.
 * PeriodeGeladen records the loaded collector, table and file. dateiNr_ starts at -1, so Geladen
 * is false until the first load, and file 0 counts as loaded.
 */
#include "orvomaster/rawtools/forms/raw_panel_selection.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <cmath>
#include <exception>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/rawtools/quiet_step.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

std::string Text(const QLineEdit* feld) { return feld->text().toStdString(); }
void Setzen(QLineEdit* feld, const std::string& text) {
  feld->setText(QString::fromStdString(text));
}

int32_t Ganzzahl(const QLineEdit* feld) {
  // The text's number rounded to a whole number, e.g. "2.6" gives 3.
  return static_cast<int32_t>(vb::Round(vb::Val(Text(feld))));
}

}  // namespace

RohdatenAuswahl::RohdatenAuswahl(QWidget& frame14) {
  struct Feld {
    QLineEdit** ziel;
    const char* name;
    const char* label;
    const char* text;
  };
  const Feld felder[] = {
      {&Text8[0], "Text8(0)", "Von Zeile : ", ""},
      {&Text8[1], "Text8(1)", "Bis Zeile : ", ""},
      {&Text8[2], "Text8(2)", "Von Eing.: ", "1"},
      {&Text8[3], "Text8(3)", "Bis Eing.: ", "32"},
      {&Text14, "Text14", "Von Row : ", ""},
      {&Text23, "Text23", "bis Row : ", ""},
      {&Text7[0], "Text7(0)", "Von Sp Platz : ", ""},
      {&Text7[1], "Text7(1)", "Bis Sp Platz : ", ""},
      {&Text6, "Text6", "Lücken : ", ""},
  };
  int left = 120;
  for (const Feld& f : felder) {
    // The date of "Von Row" needs the room of two fields, the captions of the memory places
    // a little more than the others.
    const bool platz = f.ziel == &Text7[0] || f.ziel == &Text7[1];
    // The left edge moves on by each field's width: the first field at 120 twips, the second at
    // 1380. Boxes are 60 twips narrower than their label, leaving a gap.
    const int breite = f.ziel == &Text14 ? 2200 : platz ? 1320 : 1260;
    auto* label = new QLabel(QString::fromUtf8(f.label), &frame14);
    label->setGeometry(Px(left), Px(240), Px(breite), Px(240));
    auto* box = new QLineEdit(QString::fromUtf8(f.text), &frame14);
    box->setObjectName(f.name);
    box->setGeometry(Px(left), Px(480), Px(breite - 60), Px(315));
    *f.ziel = box;
    left += breite;
  }
}

void RohdatenAuswahl::MouseUp(const platform::ui::FlexGrid& grid) {
  StillerSchritt([&] { Setzen(Text14, std::to_string(grid.Row())); });
  StillerSchritt([&] { Setzen(Text23, std::to_string(grid.RowSel())); });
  StillerSchritt([&] { Setzen(Text7[0], grid.TextMatrix(grid.Row(), kSpalteNr)); });
  StillerSchritt([&] { Setzen(Text7[1], grid.TextMatrix(grid.RowSel(), kSpalteNr)); });
  Setzen(Text8[2], "14");
  Setzen(Text8[3], "38");
}

bool RohdatenAuswahl::Click(platform::ui::FlexGrid& grid) {
  AktSpalteFlex13 = grid.MouseCol();
  if (grid.MouseRow() == 0) {
    // A header column becomes an input number by subtracting 4, e.g. column 5 gives input 1.
    Setzen(Text8[2], std::to_string(grid.MouseCol() - 4));
    Setzen(Text8[3], std::to_string(grid.MouseCol() - 4));
    return false;
  }
  FlexGridZeileMarkieren(grid, -1);
  const int32_t zeile = grid.Row();
  Setzen(Text14, grid.TextMatrix(zeile, kSpalteDT));
  Setzen(Text8[0], std::to_string(zeile));
  // The run of rows that exist only in the grid ends at the first row with a key or a record.
  for (int32_t i = zeile; i < grid.Rows(); ++i) {
    Setzen(Text8[1], std::to_string(i));
    const double satz = vb::Val(grid.TextMatrix(i, kSpalteSatzNr));
    const double nr = std::trunc(vb::Val(grid.TextMatrix(i, kSpalteNr)));
    if (satz != 0 || nr != 0) break;
  }
  return true;
}

bool RohdatenAuswahl::DblClick(platform::ui::FlexGrid& grid) {
  // A header double click changes nothing.
  if (grid.MouseRow() == 0) return false;
  grid.SetCol(grid.MouseCol());
  Setzen(Text8[1], std::to_string(grid.Row()));
  return true;
}

int32_t RohdatenAuswahl::VonZeile() const { return Ganzzahl(Text8[0]); }
int32_t RohdatenAuswahl::BisZeile() const { return Ganzzahl(Text8[1]); }
int32_t RohdatenAuswahl::VonEing() const { return Ganzzahl(Text8[2]); }
int32_t RohdatenAuswahl::BisEing() const { return Ganzzahl(Text8[3]); }

// Separates an empty box from "0", which BisZeile reads alike.
bool RohdatenAuswahl::BisZeileIstZahl() const { return vb::IsNumeric(vb::Variant(Text(Text8[1]))); }

void RohdatenAuswahl::SetBisZeile(int32_t zeile) { Setzen(Text8[1], std::to_string(zeile)); }

void RohdatenAuswahl::PeriodeGeladen(const TolvTyp& sammler, const std::string& tabelle,
                                     int32_t dateiNr) {
  sammler_ = sammler;
  tabelle_ = tabelle;
  dateiNr_ = dateiNr;
}

}  // namespace orvo
