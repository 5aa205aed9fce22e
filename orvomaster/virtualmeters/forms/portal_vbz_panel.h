#pragma once

#include <QtWidgets/QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "orvomaster/portal/formula_meter_readings.h"
#include "orvomaster/virtualmeters/portal_vbz_passes.h"
#include "orvomaster/virtualmeters/script_control.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

// The portal areas of frm_Lumio_VBZListeBerechnen: the VBZ databox (Frame8), the formula
// meters (Frame7), the VBZ computation (Frame6), the saved charts (Frame9) and the day table
// in the window's Frame4. The handlers are the glue to the portal operations (formula_meters.h)
// and the computation (portal_vbz_passes.h). Controls carry their design names as objectName.
namespace orvo {

class LumioVbzPanel : public QWidget {
 public:
  // Builds the frames on `fenster`; the day table's box and button go into `frame4` beside
  // its grid `grid3`. `grid2` is the window's parts grid, which a chart meter that is no
  // formula meter clears; `text2` the window's date box, which gives the chart day. `script`
  // is the window's script control.
  LumioVbzPanel(QWidget* fenster, QGroupBox* frame4, platform::ui::FlexGrid* grid2,
                platform::ui::FlexGrid* grid3, QLineEdit* text2, ScriptControl& script);

  // The portal part of the window's start: the portal connection, the chart list, the boxes'
  // first texts and "VBZ Datenbox anlegen".
  void Start();

  // Frame8 and Frame7 (portal_vbz_panel_commands.cpp).
  void cmdVBZ_Datenbox_anlegen_Click();
  void cmdVBZ_Datenbox_Zaehler_laden_Click();
  void cmdFormelzaehler_laden_Click();
  void cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click();
  void cmdFormelZ_kopieren_Click();
  void cmdForlmelzaehlerLoeschen_Click();
  void cmd_VBZ_ZaehlerLoeschen_Click();
  void cmdVerb_Loeschen_Click();

  // Selection and computation (portal_vbz_panel_compute.cpp).
  void MSFlexGrid5_Click();
  void MSFlexGrid7_Click();
  void cmd_Lumio_VBZ_Berechnen_Click();
  void cmdAlleVBZ_ZaehlerBerechnen_Click();
  void cmd_LumioTagBerechnen_Click();
  void MSFlexGrid8_Click();

  // Charts and grid helpers (portal_vbz_panel_charts.cpp).
  void Lumio_EnPi_Dia_Load_in_Listbox();
  void List2_Click();
  void MSFlexGrid9_Click();
  void TmMinMax_in_Grid_Eintragen(platform::ui::FlexGrid& grid);
  // The clipboard copy of a grid when the mouse is on its top-left cell.
  void GridKopieren(platform::ui::FlexGrid& grid);
  void Text6_DblClick(int index);
  void cmd_Lumio_Dia_Anzeigen_Click() {}

  // Selection state.
  PortalVbzAuswahl auswahl;
  int32_t AktKundenID = 0;
  int32_t AktVBZDataboxTypID = 0;
  int32_t AktVBZDataboxID = 0;
  FormelTabelle tabelle;

  QGroupBox* Frame6 = nullptr;
  QGroupBox* Frame7 = nullptr;
  QGroupBox* Frame8 = nullptr;
  QGroupBox* Frame9 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid2 = nullptr;  // the window's parts grid (hidden)
  platform::ui::FlexGrid* MSFlexGrid3 = nullptr;  // the window's, in Frame4
  platform::ui::FlexGrid* MSFlexGrid5 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid6 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid7 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid8 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid9 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid10 = nullptr;
  QListWidget* List2 = nullptr;
  std::array<QLineEdit*, 6> Text4{};
  std::array<QLineEdit*, 3> Text6{};
  QLineEdit* Text2 = nullptr;  // the window's, in a hidden frame: the chart day
  QLineEdit* Text5 = nullptr;
  std::array<QLabel*, 1> Label4{};
  std::array<QLabel*, 3> Label6{};
  QLabel* Label5 = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton* cmdVBZ_Datenbox_anlegen = nullptr;
  QPushButton* cmdVBZ_Datenbox_Zaehler_laden = nullptr;
  QPushButton* cmdVerb_Loeschen = nullptr;
  QPushButton* cmd_VBZ_ZaehlerLoeschen = nullptr;
  QPushButton* cmdAlleVBZ_ZaehlerBerechnen = nullptr;
  QPushButton* cmdFormelzaehler_laden = nullptr;
  QPushButton* cmdFormelZ_kopieren_auf_VBZ_Datensammler = nullptr;
  QPushButton* cmdFormelZ_kopieren = nullptr;
  QPushButton* cmdForlmelzaehlerLoeschen = nullptr;
  QPushButton* cmd_Lumio_VBZ_Berechnen = nullptr;
  QPushButton* cmd_LumioTagBerechnen = nullptr;
  QPushButton* cmd_Lumio_Dia_Anzeigen = nullptr;

 protected:
  // Double clicks on the date boxes Text6(0) and Text6(2) open the date picker.
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void Aufbauen(QWidget* fenster, QGroupBox* frame4);
  void Verbinden();
  // The id in column 0 of the current row of `grid`, 0 without a data row.
  static int32_t AktuelleID(const platform::ui::FlexGrid& grid);
  // Shows the VBZ meter's span in Text4(0), Text4(4) (or "Fehler" in Text4(1)).
  void VbzSpanneZeigen(int32_t ergebnis);

  QGroupBox* frame4_ = nullptr;
  ScriptControl& script_;
};

}  // namespace orvo
