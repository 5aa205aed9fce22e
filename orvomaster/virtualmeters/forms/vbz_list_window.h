#pragma once

#include <QtWidgets/QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "orvomaster/virtualmeters/script_control.h"
#include "orvomaster/virtualmeters/virtual_meter_list.h"
#include "orvomaster/virtualmeters/virtual_meter_row.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

// The consumption-list windows: the local one (frmVBZListeBerechnen) and the portal one
// (frm_Lumio_VBZListeBerechnen) share this one implementation of the virtual-meter list, the
// parts grid, the period labels, the day display and the per-meter commands. The window shows
// the plain data of the virtual-meter computation (the list, the selected row) in its grids;
// its handlers hold the glue to the window-free operations (list_commands.h,
// computation_service.h). Controls carry their design names as objectName; "Label2(0)" to
// "Label2(3)" are the period labels.
namespace orvo {

class LumioVbzPanel;

class VbzListenFenster : public QWidget {
 public:
  enum class Art { Lokal, Portal };

  VbzListenFenster(Art art, QWidget* parent);
  ~VbzListenFenster() override;

  // The start (vbz_list_start.cpp): inside a running program it keeps the Mandant, the paths
  // and the basis connection and only fills what is missing; the local window builds its list
  // and selects the first row. Never ends the program and computes nothing.
  void Form_Load();
  // "Alle berechnen": the window-free computation of all rows on the list shown, with the busy
  // mark; the window is locked but for "Abbrechen" meanwhile, and its buttons and pointer
  // come back whatever happens.
  void cmdAlleBerechnen_Click();
  void cmdAlleBerechnenAbbrechen_Click();

  // Window events (vbz_list_events.cpp).
  void Form_Resize();
  void MSFlexGrid1_Click();
  void MSFlexGrid2_DblClick();
  void cmdZeitRaum_Click();

  // Commands (vbz_list_commands.cpp).
  void cmdZeileBerechnen_Click();
  void cmdTagberechnen_Click();
  void cmdTagberechen2_Click();
  void cmdTestclose_Click();
  void cmdDateinamenEintragen_Click();
  void cmdRbDump_Click();
  void cmdDateiLoeschen_Click();
  void cmdAlleDateienLoeschen_Click();
  void cmdRuecksetzenEinenZaehler_Click();
  void cmdRuecksetzten_Click();
  void cmdVBZFuellen_Click();

  // The reset date from the main window's reset of all meters: into Text2, painted green.
  void RuecksetzDatumSetzen(const std::string& datum);

  // The data the grids show.
  VbzListe liste;
  VbzAuswahl auswahl;
  std::string AktFormelTxt;
  int32_t AktLznr = 0;
  std::string LznrTxt;
  ScriptControl ScriptControl1;

  // Frames and controls.
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QGroupBox* Frame4 = nullptr;
  QGroupBox* Frame5 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;  // the virtual-meter list
  platform::ui::FlexGrid* MSFlexGrid2 = nullptr;  // the parts of the selected meter
  platform::ui::FlexGrid* MSFlexGrid3 = nullptr;  // transfer grid (hidden)
  platform::ui::FlexGrid* MSFlexGrid4 = nullptr;  // the day display
  QPushButton* cmdAlleBerechnen = nullptr;
  QPushButton* cmdAlleBerechnenAbbrechen = nullptr;
  QPushButton* cmdZeileBerechnen = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* cmdTagberechnen = nullptr;
  QPushButton* cmdAlleDateienLoeschen = nullptr;
  QPushButton* cmdDateiLoeschen = nullptr;
  QPushButton* cmdDateinamenEintragen = nullptr;
  QPushButton* cmdRuecksetzten = nullptr;
  QPushButton* cmdRuecksetzenEinenZaehler = nullptr;
  QPushButton* cmdVBZFuellen = nullptr;
  QPushButton* cmdRbDump = nullptr;
  QPushButton* cmdDatenLaden = nullptr;
  QPushButton* cmdZeitRaum = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  std::array<QLabel*, 4> Label2{};
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* cmdTagberechen2 = nullptr;
  QPushButton* cmdTestclose = nullptr;
  // The portal window's own areas (Frames 6 to 9 and the day table in Frame4); none in the
  // local window.
  LumioVbzPanel* LumioPanel = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Aufbauen();
  void Verbinden();
  // The list data into MSFlexGrid1 (texts and row colours); the current row stays.
  void ListeAnzeigen();
  // List row `r` (1-based) from its data: texts and colour; the current cell stays.
  void ZeileAnzeigen(int32_t r);
  // The selected row's parts into MSFlexGrid2 and its periods into Label2.
  void TeileAnzeigen();
  // Column 7 of list row `zeile` (its data file), "" for no row.
  std::string DateiDerZeile(int32_t zeile) const;
  // The status text of the local window; the portal window's status is not written.
  void Status(const std::string& text);
  // The row's colour after a reset.
  void ZeileFaerben(int32_t zeile, VbzFarbe farbe);
  // One row of "VBZ Rücksetzten": its file cut back to `tm`, the row coloured.
  void ZeileRuecksetzen(int32_t zeile, int32_t tm);
  // Locks the window for a computation of all rows, "Abbrechen" excepted, and back.
  void Sperren(bool gesperrt);

  Art art_;
  bool mitZeitraumSpalte_ = false;  // "DateiNamen eintragen" gave the list its column 8
};

// The local consumption list, "VBZ Liste berechnen V2.01".
class frmVBZListeBerechnen : public VbzListenFenster {
 public:
  explicit frmVBZListeBerechnen(QWidget* parent = nullptr) : VbzListenFenster(Art::Lokal, parent) {}
};

// The portal consumption list, "Lumio VBZ Liste berechnen V1.01"; its list frames are hidden.
class frm_Lumio_VBZListeBerechnen : public VbzListenFenster {
 public:
  explicit frm_Lumio_VBZListeBerechnen(QWidget* parent = nullptr)
      : VbzListenFenster(Art::Portal, parent) {}
};

// Shows the window of its kind modelessly, beside `parent`: the one already open, else a new
// one that is loaded (Form_Load) first.
frmVBZListeBerechnen& VbzLokalFensterZeigen(QWidget* parent);
frm_Lumio_VBZListeBerechnen& VbzPortalFensterZeigen(QWidget* parent);

}  // namespace orvo
