#pragma once

#include <QtWidgets/QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/rawtools/quarter_hour_check.h"
#include "orvomaster/rawtools/raw_check_portal.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// frmRohdatenPruefen ("Rohdaten Prüfen V1.0"), the operator's workbench for the raw data of
// one collector at a time: the collector list on the left (a click selects a collector and
// runs the quarter-hour completeness check of the year), and beside it the incomplete days
// and a day's rows (Frame4, Frame5), the station repairs (Frame6), the overflow check and the
// day tools (Frame7), the portal meters and the restart correction (Frame8) and the comparison
// of raw data, readings and counter file (Frame20). The form keeps its collector in a record
// of its own, so its selection never changes the main window's current collector. Opened from
// the main window's menu "Rohdaten Prüfen", which stops the main window's timers; closing
// the form runs BeimSchliessen, which puts them back as they were.
class frmRohdatenPruefen : public QWidget {
 public:
  explicit frmRohdatenPruefen(QWidget* parent = nullptr);

  // The form's load: databases, window position, the collector list (when empty) and the
  // boxes' defaults.
  void Form_Load();
  // The layout rule (refusing a nested run with "Form_Resize Geschw Problem").
  void Form_Resize();
  // The form's unload: window position, the log line, BeimSchliessen.
  void Form_Unload();

  // --- collector list
  // Selects the collector of list row `zeile` (the row under the mouse).
  void ListGrid_Click(int32_t zeile);
  void ListGrid_DblClick();
  void Text2_Change();
  void cmdweitersuchen_Click();
  // Runs Text18(1) on the readings database.
  void cmdSQLZStaendeAusfuehren_Click();

  // --- completeness check
  // Lists the incomplete days of `name` in year `jahr` from 1 January to `tmBis` (0: the
  // start of yesterday; adjusted and handed back) into `grid`; the grid's rows minus 1.
  int32_t Pruefe_AnzPeak_ProTag(const std::string& name, const std::string& jahr,
                                platform::ui::FlexGrid& grid, int32_t& tmBis);
  void cmdStartPruefung_Click();
  // The day drill-down for row `zeile` of MSFlexGrid1.
  void MSFlexGrid1_Click(int32_t zeile);
  void MSFlexGrid2_Click();
  void MSFlexGrid2_DblClick();

  // --- portal meters and restart correction (Frame8)
  void cmdZaehlerDatenboxLaden_Click();
  void cmdZaehlerVerbrauchamDatensammlerLoeschen_Click();
  void cmdQuelmNeustartkorrigieren_Click();
  void cmdZStandKorrDurchfuehren_Click();
  void Text4_DblClick();

  // --- overflow check, day tools, station repairs (Frame7, Frame6)
  void cmdUeberlaufPruefen_Click();
  void cmdFehlerBeheben_Click();
  void cmdTagLaden_Click();
  void Text5_DblClick();
  void cmdFeldPruefenAbsteigend_Click();
  void cmdBerechneDaten_Click();
  void cmdZ35_pruefenUnd_reparieren_Click();
  void cmdZaehlerlisteAnzeigen_Click();

  // --- comparison (Frame20)
  void cmdZStaendePruefen_Click();
  void cmdZStandPruefenZurueck_Click();
  void MSFlexGrid11_Click();
  // The double click with the mouse on row `mausZeile`: the header sorts, a data row prepares
  // the statements of the current row's stored value.
  void MSFlexGrid11_DblClick(int32_t mausZeile);
  void MSFlexGrid14_Click();
  void MSFlexGrid15_Click();
  void MSFlexGrid16_Click();
  void Text19_Change(int index);
  void cmdSQLRohdaten_Click();
  void cmdRB6EditSchreiben_Click();

  // The form's shared state.
  std::string AktIERName;
  bool NurPruefen = true;
  TolvTyp AktTolv;
  // Run once when the form is unloaded (the opener's timers back on).
  std::function<void()> BeimSchliessen;

  QGroupBox* Frame1 = nullptr;
  std::array<QLineEdit*, 2> Text1{};
  QGroupBox* fraliste = nullptr;
  platform::ui::FlexGrid* ListGrid = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text2 = nullptr;
  QPushButton* cmdweitersuchen = nullptr;
  QGroupBox* Frame2 = nullptr;
  QPushButton* cmdStartPruefung = nullptr;
  QPushButton* cmddrucken = nullptr;
  QPushButton* cmdClose = nullptr;
  QGroupBox* Frame4 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  QGroupBox* Frame5 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid2 = nullptr;
  QGroupBox* Frame6 = nullptr;
  QPushButton* cmdZaehlerlisteAnzeigen = nullptr;
  QPushButton* cmdZ35_pruefenUnd_reparieren = nullptr;
  QPushButton* cmdBerechneDaten = nullptr;
  QGroupBox* Frame7 = nullptr;
  QPushButton* cmdUeberlaufPruefen = nullptr;
  QPushButton* cmdFehlerBeheben = nullptr;
  QPushButton* cmdFeldPruefenAbsteigend = nullptr;
  QPushButton* cmdTagLaden = nullptr;
  QPushButton* cmdZStaendePruefen = nullptr;
  QLineEdit* Text5 = nullptr;
  QGroupBox* Frame8 = nullptr;
  std::array<QLineEdit*, 3> Text3{};
  QPushButton* cmdZaehlerDatenboxLaden = nullptr;
  QPushButton* cmdZaehlerVerbrauchamDatensammlerLoeschen = nullptr;
  QPushButton* cmdQuelmNeustartkorrigieren = nullptr;
  QPushButton* cmdZStandKorrDurchfuehren = nullptr;
  platform::ui::FlexGrid* MSFlexGrid3 = nullptr;
  QPlainTextEdit* Text4 = nullptr;
  QGroupBox* Frame20 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid11 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid14 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid15 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid16 = nullptr;
  std::array<QPlainTextEdit*, 2> Text18{};
  std::array<QLineEdit*, 9> Text19{};
  QPushButton* cmdSQLRohdaten = nullptr;
  QPushButton* cmdSQLZStaendeAusfuehren = nullptr;
  QPushButton* cmdRB6EditSchreiben = nullptr;
  QGroupBox* Frame21 = nullptr;
  QPushButton* cmdZStandPruefenZurueck = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Verbinden();
  // Fills MSFlexGrid3 with something other than the portal meter list.
  void MeterListeVerlassen() { meterListeImGrid_ = false; }
  // Loads the record of collector AktIERName into AktTolv; false with a message when it fails.
  bool SammlerLaden();
  // The raw table of the current collector quoted for rohdaten; false with a message.
  bool AktuelleTabelle(std::string& quoted);
  // The incomplete days of `name` in year `jahr` up to `tmBis` (adjusted) and the extent of
  // its raw data, from one query; and their showing in `grid` and Frame4's caption.
  bool TageLaden(const std::string& name, const std::string& jahr, int32_t& tmVon, int32_t& tmBis,
                 std::vector<TagesZaehlung>& tage, RohdatenUmfang& umfang);
  int32_t TageZeigen(const std::string& name, platform::ui::FlexGrid& grid,
                     const std::vector<TagesZaehlung>& tage, int32_t tmVon, int32_t tmBis);
  // The rows of the drill-down into MSFlexGrid2 and their marks.
  void SatzNrSpruengeMarkieren(bool obereZeileAktuell);

  PortalZaehlerListe meterListe_;
  bool meterListeImGrid_ = false;
  std::string layoutGuard_;
  int32_t letzteSortierSpalte_ = 0;
  int32_t letzteSortierSpalte11_ = 0;
  bool geschlossen_ = false;
};

}  // namespace orvo
