#pragma once

#include <QtWidgets/QGroupBox>
#include <array>

#include "orvomaster/devices/status_label.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

// Frame18, the main window's readings-database panel ("Tabelle Zählestände"): Frame15 holds the
// settings and the connect button of the readings database (ado_ZStaende), the switch
// chkImportZStand, the M-Bus transfer button and the import of the selected collector's raw
// data into the readings database with its cancel button; below it the operator's SQL list, the
// meter list of the selected collector, the copy to the clipboard and the deletes of the listed
// meters' readings after or before a date, with the list in MSFlexGrid10 of Frame19. Frame15
// also holds the portal's lists (the meters of a databox below in MSFlexGrid19) and the import of
// the selected collector's raw data into the portal readings. The window that hosts the panel
// hands in its status label, import frame, collector grid and log grid.
namespace orvo {

class Frame18 : public QGroupBox {
 public:
  explicit Frame18(QWidget* parent = nullptr);

  // (Re)connects the readings database from the settings of DB number 1 and shows the result:
  // the server box green and the caption "Trennen" when connected, red and "Verbinden"
  // otherwise; a successful connect stores the panel's settings. With no user name set
  // nothing happens and the answer is true. Called by the scheduler before a cyclic read.
  bool Connect_ADO_ZStande();
  // Fills the engine list and the boxes from Orvo.INI for the Mandant; called once at start.
  void MySqEinstellungenLaden();
  // Stores the boxes, the driver and the chosen engine; a ";" in a field other than the
  // password stores nothing and is shown in a message box.
  void VivazeZorediMySQL_DBOZaehlerstaendeEinstellungenSpeichern();

  void cmd_MySQL_Connect_Click();
  void Combo8_Click();
  void chkImportZStand_Click();
  void cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen_Click();
  // "Import Zählerstände aus Tabelle Rohdaten :" for AktTolv (cmdImortInZaehlerstaende_Click of
  // the raw-table buttons). The panel stays shown while it runs, so that its cancel button,
  // shown in place of the start button, can be reached; the lines go to the host's Grid1.
  void cmdImortInZaehlerstaende_Click();
  // Asks the running import to stop after its current input ("Abbrechen" in the status label).
  void cmdRBEintragenAbbrechen_Click();
  void Text24_DblClick();
  void cmdSQLListeLaden_Click();
  void cmdZaehlerliste_Click();
  void cmdZwischenAblage_Click();
  void cmdMySQLDeleteNach_Click();
  void cmdMySQLDeleteVor_Click();

  // Portal lists and the portal import of Frame15 (readings_db_portal.cpp).
  // "LumioLoadTolvListe": the portal meters of AktTolv's databox with their last readings in
  // MSFlexGrid10; nothing when the portal does not connect.
  void cmd_LumioLoadListe_Click();
  // "LumioStartImport": AktTolv's raw rows into the portal readings, input by input (only the
  // input in Text2(3) when it is not 0). Without the portal only a message box names its
  // connection text (the password left out). While it runs the panel is hidden and Frame9's
  // "RB Abbrechen" shown; lbstatus "Abbrechen" stops it after the running input.
  void cmd_LumioStartImport_Click();
  // "Lumio Lade alle Datensammler": the customers' databoxes and meters in MSFlexGrid10.
  void LumioLoadTolvListeAlle_Click();
  // A click in MSFlexGrid10: on the databox list the clicked databox's meters into
  // MSFlexGrid19; on any other list the meters of AktTolv's databox reloaded into it.
  void MSFlexGrid10_Click();

  // Frame15: settings of the readings database.
  QGroupBox* Frame15 = nullptr;
  QLineEdit* txt_MySQL_IP = nullptr;
  QLineEdit* txt_MySQL_Port = nullptr;
  QLineEdit* txt_MySQL_User = nullptr;
  QLineEdit* txt_MySQL_PW = nullptr;  // masked
  QLineEdit* txt_MySQL_DB = nullptr;
  QComboBox* Combo8 = nullptr;
  QLineEdit* Text2_0 = nullptr;  // Text2(0), the ODBC driver name
  QPushButton* cmd_MySQL_Connect = nullptr;
  QCheckBox* chkImportZStand = nullptr;
  QPushButton* cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen = nullptr;
  QLineEdit* Text24 = nullptr;  // read-only; a double click picks a raw-data folder to show
  QPushButton* cmdImortInZaehlerstaende = nullptr;
  QPushButton* cmdRBEintragenAbbrechen = nullptr;  // the import's cancel, hidden at rest
  QLineEdit* Text2_3 = nullptr;  // Text2(3), "Eing : " of the portal import, 0 for all
  QPushButton* cmd_LumioLoadListe = nullptr;
  QPushButton* cmd_LumioStartImport = nullptr;
  QPushButton* cmd_LumioImport = nullptr;  // hidden, without a function
  QPushButton* LumioLoadTolvListeAlle = nullptr;

  // Lists and deletes.
  QLineEdit* Text21 = nullptr;
  QPushButton* cmdSQLListeLaden = nullptr;
  QPushButton* cmdZaehlerliste = nullptr;
  QPushButton* cmdZwischenAblage = nullptr;
  QPushButton* cmdMySQLDeleteNach = nullptr;
  QPushButton* cmdMySQLDeleteVor = nullptr;
  std::array<QLineEdit*, 2> Text22{};  // (0) date of "vor", (1) date of "nach"
  QGroupBox* Frame19 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid10 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid19 = nullptr;  // the meters of a databox clicked in 10

  // Controls of the hosting window; each may stay unset.
  QLabel* lbstatus = nullptr;
  QGroupBox* Frame6 = nullptr;
  platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
  platform::ui::FlexGrid* Grid1 = nullptr;  // the window's log grid
  // Frame9's cancel button and the button it stands in for while the portal import runs.
  QWidget* Frame9_cmdRBEintragenAbbrechen = nullptr;
  QWidget* Frame9_cmdRB6DateienerzeugenAlle = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The server box's colour and the button's caption of the two states.
  void ZeigeVerbunden(bool verbunden);
  // The shared steps of the two delete buttons on date box Text22(index).
  void Loeschen(bool nach);

  // The status label of the running import, which its cancel button writes to; null at rest.
  StatusLabel* importStatus_ = nullptr;
};

}  // namespace orvo
