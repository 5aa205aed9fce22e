// The main window's set-up operations, which the start-up calls at its steps.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/main_window_layout.h"
#include "orvomaster/program/forms/window_texts.h"
#include "orvomaster/program/forms/window_views.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// Turns a std::string into the QString that the Qt setters below take.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The collectors of the grid: linked over TCP, neither offline nor removed.
constexpr const char* kDatensammlerPraefixe = "S;Z;P;O;X;";
// This SQL condition is passed with kDatensammlerPraefixe to Kesk_ListeLadenInFlexgrid. A row is
// listed only if its IER.verbindung contains TCP and its ModemNr is none of 'Offline', 'offline',
// 'Ausgebaut' or ''. For example, S0007 on 'V11', S0008 'Offline', S0009 'Ausgebaut' and S0010
// with an empty ModemNr all stay out.
constexpr const char* kDatensammlerBedingung =
    " IER.verbindung LIKE '%TCP%' AND ModemNr <> 'Offline'  AND ModemNr <> '' AND ModemNr <> "
    "'offline'  AND ModemNr <> 'Ausgebaut' ";

// Fits a grid's column widths to its texts, all rows.
void SpaltenAnpassen(QWidget& fenster, platform::ui::FlexGrid& grid) {
  // The width goes to the helper starting at 0 and is not read again here.
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(fenster, grid, breite, 0);
}

}  // namespace

// Frame4 is hidden here so that cmdLogEinAus_Click in ErsteLogZeilen, which toggles it, shows it
// again. StartWerteSetzen must therefore run before ErsteLogZeilen.
void frmZuvereDirere::StartWerteSetzen() {
  Frame4->hide();
  frame25->setTitle("");
  // The selector reaches the frame only if its objectName is Frame25.
  frame25->setStyleSheet("QGroupBox#Frame25 { border: 0; }");
}

void frmZuvereDirere::AnsichtSetzen(bool entwickler) {
  // Developer view: a sizable border; normal view: the design's fixed single border.
  const QSize groesse = size();
  // Clearing both limits first lifts a fixed size left by an earlier call, so the developer view
  // can be resized again.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (!entwickler) setFixedSize(groesse);
  AnsichtAnwenden(*this, entwickler);
}

void frmZuvereDirere::GroesseUndPanelsSetzen() {
  // Px turns the layout's twips into pixels. At 15 twips per pixel the window gets
  // kFensterBreite/15 by kFensterHoehe/15.
  const QSize groesse(Px(fensterlage::kFensterBreite), Px(fensterlage::kFensterHoehe));
  // Equal limits mean AnsichtSetzen chose the fixed normal view, where resize would be held to the
  // old limits. The fixed size is therefore reset, which needs AnsichtSetzen to have run first.
  if (minimumSize() == maximumSize()) {
    setFixedSize(groesse);
  } else {
    resize(groesse);
  }
  // The single-collector panel and the log panel share the lower area, from kUntenOben with height
  // kUntenHoehe, and keep their widths.
  for (QGroupBox* rahmen : {Frame2, Frame4}) {
    rahmen->setGeometry(0, Px(fensterlage::kUntenOben), rahmen->width(),
                        Px(fensterlage::kUntenHoehe));
  }
  Frame10->setGeometry(0, Px(fensterlage::kUntenOben), Frame10->width(),
                       Px(fensterlage::kRohdatenHoehe));
  // Fitted at once to the window's new size, whether or not it is shown yet.
  Form_Resize();
  // Today's date, as in 05.05.2024.
  Text11->setText(Q(vb::Format(vb::Date(), "dd.mm.yyyy")));
  Frame11->hide();
}

void frmZuvereDirere::TitelSetzen() { setWindowTitle(Q(HauptfensterTitel())); }

void frmZuvereDirere::InfoLabelsFuellen() {
  Label3[0]->setText(Q(FirmenName));
  // Element 1 is read only when the list has at least two entries; otherwise the label is cleared.
  Label3[1]->setText(Q(DBVerbindungZant.size() > 1 ? DBVerbindungZant[1] : ""));
  Label3[2]->setText(Q(BasisDBName));
  Label3[11]->setText(Q(RohdatenAnzeige()));
  Label3[12]->setText(Q(DatenPath));
}

void frmZuvereDirere::ErsteLogZeilen() {
  // LogZeile inserts at row 1, so this line ends in row 2, under the line written after it.
  LogZeile("Master gestartet " + windowTitle().toStdString() + std::string(85, ' '));
  LogZeile("Lade Tolv/Kesk  Liste ");
  // This toggles Frame4, which StartWerteSetzen hid, back into view.
  cmdLogEinAus_Click();
}

void frmZuvereDirere::LogZeile(const std::string& text) {
  // Row 1 is just under the header, so the newest line is always on top. The tab splits the text
  // into column 0, the time, and column 1, the text.
  Grid1->AddItem(vb::CStr(vb::Variant(vb::Now())) + "\t" + text, 1);
}

void frmZuvereDirere::DatensammlerListeLaden() {
  Kesk_ListeLadenInFlexgrid(adobasis, *MSFlexGrid1, kDatensammlerPraefixe, kDatensammlerBedingung);
  SpaltenAnpassen(*this, *MSFlexGrid1);
  MSFlexGrid1->show();
}

void frmZuvereDirere::AuswahlUndListen() {
  // This selects the collector of the grid's current row before the combo box is filled from
  // column 1 of each data row.
  MSFlexGrid1_Click();
  Combo1->clear();
  for (int32_t zeile = 1; zeile < MSFlexGrid1->Rows(); ++zeile) {
    Combo1->addItem(Q(MSFlexGrid1->TextMatrix(zeile, 1)));
  }
  // Selecting the first entry of an empty list fails, as the list box's ListIndex did.
  if (Combo1->count() == 0) vb::Raise(380);
  // The first entry is selected, and then the handler is called once by hand.
  Combo1->setCurrentIndex(0);
  if (Combo1Click) Combo1Click();
}

void frmZuvereDirere::GridKoepfeSetzen() {
  Grid1->SetTextMatrix(0, 0, "Datum");
  Grid1->SetTextMatrix(0, 1, "Text");
  // A width of 0 hides columns 3 and 5.
  MSFlexGrid1->SetColWidth(3, 0);
  MSFlexGrid1->SetColWidth(5, 0);
  MSFlexGrid1->SetTextMatrix(0, 8, "Gelesen bis");
  MSFlexGrid1->SetTextMatrix(0, 9, "SatzNr");
  // The grid ends with ten columns, 0 to 9, the last two under the headers set above.
  MSFlexGrid1->SetCols(10);
  // The widths are fitted after the headers are written, so the header texts count in the widths.
  SpaltenAnpassen(*this, *Grid1);
  SpaltenAnpassen(*this, *MSFlexGrid1);
}

}  // namespace orvo
