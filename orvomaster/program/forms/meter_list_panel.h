#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/forms/meter_list_controls.h"
#include "platform/vb/vb_date.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

class frmZaehlerstaendeAusRohdaten;

// The meter list panel of the main window, placed in its frame Frame12: the inputs of the
// selected collector with their meters in MSFlexGrid8 (the information sheet and the
// data-file column), the date fields Text9 and Text13, the box Check2, and the buttons that
// delete and re-fetch the listed meters' readings and show readings by date. The panel keeps
// the collector it lists until it is opened again; its buttons act on that collector even
// when another row of the collector grid has been clicked meanwhile. It works on the shared
// controls of `s` (collector grid, status label, work grid, progress bar), whose MSFlexGrid8,
// Check2 and Text13 are the panel's own.
class ZaehlerlistePanel : public QWidget {
 public:
  ZaehlerlistePanel(QGroupBox* frame12, ZaehlerlisteSteuerung& s);

  // "Zählerliste": opens the panel filled for AktTolv, or closes it when it is open.
  void cmdZaehlerListeTolv_Click();
  // "Zurück": closes the panel.
  void cmdZaehlerListeZurueck_Click();
  // A click on a meter row marks the whole row.
  void MSFlexGrid8_Click();
  // When editing of Text9 ends: a number there is read as a Tm and replaced by its date.
  void Text9_EditEnde();
  void cmdDatenEingLoeschen_Click();
  void cmdDatenEingLoeschenAbTm_Click();
  void cmdDatenNeuHolen_Click();
  void cmdGetZstandZumDatum_Click();
  void cmdZstaendeAnzeigenAm_Click();
  void cmdMBusSchnittstellenZaehlerInTabZaehlerstaende_Click();
  // "DruckdoseBerechnen": the pressure-sensor meter's quarter hours into the portal, their
  // count logged.
  void cmdDruckdoseBerechnen_Click();
  // "Sync mit Lumio": after the operator's Yes the meters (all, or the selected collector's)
  // into the portal, their portal ids kept in zaehler.meter_id; the import's summary shown.
  void cmdSyncMit_Lumio_Click();
  // Adds to the list form's ListGrid the column of each meter's raw value at `dt`.
  void ZeitpunkteEintragen(platform::vb::VbDate dt);

  // The list form "Zählerstände", made on first use.
  frmZaehlerstaendeAusRohdaten& Liste();

  platform::ui::FlexGrid* MSFlexGrid8 = nullptr;
  QCheckBox* Check2 = nullptr;
  QLineEdit* Text13 = nullptr;
  QLineEdit* Text9 = nullptr;
  QPushButton* cmdDatenEingLoeschen = nullptr;
  QPushButton* cmdDatenEingLoeschenAbTm = nullptr;
  QPushButton* cmdDatenNeuHolen = nullptr;
  QPushButton* cmdGetZstandZumDatum = nullptr;
  QPushButton* cmdZstaendeAnzeigenAm = nullptr;
  QPushButton* cmdMBusSchnittstellenZaehlerInTabZaehlerstaende = nullptr;
  QPushButton* cmdZaehlerListeZurueck = nullptr;
  QPushButton* cmdRohdatenLoeschenab = nullptr;  // connected by the program
  QPushButton* cmdDruckdoseBerechnen = nullptr;
  QPushButton* cmdSyncMit_Lumio = nullptr;

  // The log grid and the readings-table switch that "Daten aus den Rohdaten lesen" hands to
  // the readings entry; set by the window.
  platform::ui::FlexGrid* Grid1 = nullptr;
  QCheckBox* chkImportZStand = nullptr;
  // The status line of the current operation (lbStatusEinlesen); set by the window.
  QLabel* lbStatusEinlesen = nullptr;

 private:
  // The delete run of both delete buttons after the operator's Yes.
  void Loeschen(bool abTm, int32_t grenzeTm, const std::string& datumText);
  // Whether the listed collector's row lies in TolvListe; otherwise the reason is shown.
  bool GelisteterDatensammlerDa();
  // Reloads the listed collector's element of TolvListe, and AktTolv when it is selected.
  void GelistetenNeuLaden();
  // The three readings buttons enabled or not.
  void LaufTastenFreigeben(bool frei);

  QGroupBox* frame12_;
  ZaehlerlisteSteuerung& s_;
  QPointer<frmZaehlerstaendeAusRohdaten> liste_;
  // The collector the panel lists: its row in the collector grid, the texts of that row's
  // columns 1 and 2, its node address.
  int32_t zeile_ = -1;
  std::string c1_;
  std::string c2_;
  std::string knotenAdr_;
};

}  // namespace orvo
