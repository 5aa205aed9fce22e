// The quarter-hour completeness check of the raw-data check form: the incomplete days of a
// collector (MSFlexGrid1), the pass over all listed collectors and the drill-down into one day
// (MSFlexGrid2) with its record-number jumps marked red.
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <vector>

#include "orvomaster/database/engine_sql.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "orvomaster/rawtools/quarter_hour_check.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

constexpr int32_t kRot = 255;
constexpr int32_t kWeiss = 0xFFFFFF;

std::string DatumText(int32_t tm) { return vb::CStr(TmToDate(tm)); }

int32_t HeuteTm() { return DateToTm(vb::Variant(vb::Date())); }

// The incomplete days into `grid`: header row and one row per day, or one empty row.
void TageInGrid(ui::FlexGrid& grid, const std::string& name,
                const std::vector<TagesZaehlung>& tage) {
  grid.Clear();
  grid.SetFixedRows(1);
  grid.SetCols(5);
  grid.SetRows(static_cast<int32_t>(tage.size()) + 1 + (tage.empty() ? 1 : 0));
  const char* kopf[] = {"Tolv", "TgNr", "AnzTgNr", "TmTgNr", "DT"};
  for (int32_t c = 0; c < 5; ++c) grid.SetTextMatrix(0, c, kopf[c]);
  for (size_t i = 0; i < tage.size(); ++i) {
    const int32_t r = static_cast<int32_t>(i) + 1;
    const int32_t start = tage[i].tgNr * 86400;
    grid.SetTextMatrix(r, 0, name);
    grid.SetTextMatrix(r, 1, std::to_string(tage[i].tgNr));
    grid.SetTextMatrix(r, 2, std::to_string(tage[i].anzahl));
    grid.SetTextMatrix(r, 3, std::to_string(start));
    grid.SetTextMatrix(r, 4, DatumText(start));
  }
}

}  // namespace

bool frmRohdatenPruefen::TageLaden(const std::string& name, const std::string& jahr, int32_t& tmVon,
                                   int32_t& tmBis, std::vector<TagesZaehlung>& tage,
                                   RohdatenUmfang& umfang) {
  PruefBereich(jahr, HeuteTm(), tmVon, tmBis);
  return UnvollstaendigeTage(rohdaten, name, tmVon, tmBis, HeuteTm(), tage, umfang);
}

int32_t frmRohdatenPruefen::TageZeigen(const std::string& name, ui::FlexGrid& grid,
                                       const std::vector<TagesZaehlung>& tage, int32_t tmVon,
                                       int32_t tmBis) {
  TageInGrid(grid, name, tage);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, grid, breite, 0);
  grid.show();
  Frame4->setTitle(
      QString::fromStdString(name + " von " + DatumText(tmVon) + " bis " + DatumText(tmBis)));
  return grid.Rows() - 1;
}

int32_t frmRohdatenPruefen::Pruefe_AnzPeak_ProTag(const std::string& name, const std::string& jahr,
                                                  ui::FlexGrid& grid, int32_t& tmBis) {
  int32_t tmVon = 0;
  std::vector<TagesZaehlung> tage;
  RohdatenUmfang umfang;
  TageLaden(name, jahr, tmVon, tmBis, tage, umfang);
  return TageZeigen(name, grid, tage, tmVon, tmBis);
}

void frmRohdatenPruefen::cmdStartPruefung_Click() {
  cmdStartPruefung->hide();
  const std::string jahr = Text1[1]->text().toStdString();
  for (int32_t i = 1; i < ListGrid->Rows(); ++i) {
    const std::string name = ListGrid->TextMatrix(i, 1);
    // Every pass ends at the start of yesterday, so a second pass lists the same days. The
    // days and the extent of the raw data come from one pass over the table.
    int32_t tmVon = 0;
    int32_t tmBis = 0;
    std::vector<TagesZaehlung> tage;
    RohdatenUmfang umfang;
    if (!TageLaden(name, jahr, tmVon, tmBis, tage, umfang) || umfang.maxTm <= 0) continue;
    TageZeigen(name, *MSFlexGrid1, tage, tmVon, tmBis);
    ListGrid->SetTextMatrix(i, 2, DatumText(umfang.minTm));
    ListGrid->SetTextMatrix(i, 3, DatumText(umfang.maxTm));
    ListGrid->SetTextMatrix(i, 4, std::to_string(umfang.Fehlend()));
  }
  ListGrid->SetTextMatrix(0, 2, "Min Tm");
  ListGrid->SetTextMatrix(0, 3, "Max Tm");
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *ListGrid, breite, 0);
  cmdStartPruefung->show();
}

void frmRohdatenPruefen::MSFlexGrid1_Click(int32_t zeile) {
  if (AktIERName.empty()) return;
  MSFlexGrid2->SetRows(1);
  if (zeile < 1 || zeile >= MSFlexGrid1->Rows()) return;
  std::string quoted;
  if (!RohtabelleAufloesen(rohdaten, AktIERName, quoted)) return;
  Sanduhr sanduhr;
  const int32_t tag = DateToTm(vb::Variant(MSFlexGrid1->TextMatrix(zeile, 4)));
  const int16_t engine = EngineTypeOf(rohdaten);
  const std::string felder = "SELECT Nr,DT,TM,SatzNr FROM " + quoted;
  std::string vorher = AdaptSqlToEngine(
      felder + " WHERE Tm < " + std::to_string(tag) + " AND DateiNr = 0 order by tm Desc", engine,
      1, false);
  std::string tagZeilen = felder + " WHERE Tm >= " + std::to_string(tag) +
                          " AND tm <= " + std::to_string(tag + 86400) +
                          " AND DateiNr = 0 order by tm";
  std::string nachher = AdaptSqlToEngine(
      felder + " WHERE Tm > " + std::to_string(tag + 86400) + " AND DateiNr = 0 order by tm",
      engine, 1, false);
  int32_t zaehler = 0;
  ADO_SQLInFlexgrid(rohdaten, vorher, *MSFlexGrid2);
  // No row before the day leaves the first data row empty.
  if (MSFlexGrid2->Rows() < 2) MSFlexGrid2->SetRows(2);
  ADO_SQLInFlexgrid(rohdaten, tagZeilen, *MSFlexGrid2, true, 0, "", zaehler, 0, 0, false, 0);
  ADO_SQLInFlexgrid(rohdaten, nachher, *MSFlexGrid2, true, 0, "", zaehler, 0, 0, false, 0);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid2, breite, 0);
  MSFlexGrid1->show();
  SatzNrSpruengeMarkieren(false);
  Frame5->setTitle(QString::fromStdString(AktIERName + " " + DatumText(tag) +
                                          "  Anz = " + std::to_string(MSFlexGrid2->Rows() - 1)));
}

// Paints every row whose SatzNr does not follow its predecessor's by exactly 1 red, the others
// white, and scrolls the last jump into view: the row itself, or with `obereZeileAktuell` the
// row above it, which then also becomes the current row.
void frmRohdatenPruefen::SatzNrSpruengeMarkieren(bool obereZeileAktuell) {
  ui::FlexGrid& grid = *MSFlexGrid2;
  for (int32_t k = 2; k < grid.Rows(); ++k) {
    const double diff = vb::Val(grid.TextMatrix(k, 3)) - vb::Val(grid.TextMatrix(k - 1, 3));
    if (diff != 1) {
      FlexGridZeileFaerben(grid, kRot, k);
      int32_t oben = obereZeileAktuell ? k - 1 : k;
      FlexGridTopRowSetzen(grid, oben);
      if (obereZeileAktuell) {
        grid.SetRow(k - 1);
        MSFlexGrid2_Click();
        Text3[1]->setText("heute");
      }
    } else {
      FlexGridZeileFaerben(grid, kWeiss, k);
    }
  }
}

void frmRohdatenPruefen::MSFlexGrid2_Click() {
  try {
    if (MSFlexGrid2->Row() >= 1) {
      Text3[0]->setText(QString::fromStdString(MSFlexGrid2->TextMatrix(MSFlexGrid2->Row(), 1)));
    }
  } catch (const std::exception&) {
    // A click on an empty grid is passed over.
  }
}

void frmRohdatenPruefen::MSFlexGrid2_DblClick() {
  if (MSFlexGrid2->MouseRow() == 0 && MSFlexGrid2->MouseCol() == 0) {
    FlexGridInZwischenablage(*MSFlexGrid2);
  }
}

}  // namespace orvo
