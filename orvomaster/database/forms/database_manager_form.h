#pragma once

#include <QtWidgets/QDialog>
#include <cstdint>

namespace orvo {

class DatenbankEinstellungenPanel;
class KopierPanel;
class VerbindungsEditorPanel;
class VerbindungsSchalterPanel;

// The database manager ("Orvo Datenbanken Verwalten"), the administration window of the
// system's four connections: it edits and stores the connection settings of one database and
// engine type (Frame12), keeps the settings grid of all four and its file DBEinstellungen.cfg
// (Frame1), opens, closes and shows the connections together or one by one (Frame1, Frame3),
// compacts a database file and copies the meter tables from the base into the readings
// database (Frame2). Opening re-reads the Mandant, the folders and the settings file and
// starts with DB number 0 on engine type 1 (AktDBNr, DBTypBasis). Passwords are edited only in
// the masked box txt_PW; the grid and its file never hold one.
//
// Controls carry their design names as objectName (the panels list them). Setting a check
// box or the database list from the program runs its handler when the value changes, an
// engine button always, as a click does. Connections opened here stay open when the window
// closes.
class frmADO_Orvo_Datenbanken : public QDialog {
 public:
  explicit frmADO_Orvo_Datenbanken(QWidget* parent = nullptr);

  // The three handlers that other code may run.
  void cmdCloseAlleDB_Click();
  void cmdConnectAlleDB_Click();
  void GetStatusAlleDatenbanken();

  // The other handlers, public so that tests can run them as a click does.
  void cboDB_Click();
  void Option1_Click(int index);
  void cboDBTreiber_Click();
  void dbConnect_Click();
  void cmdCloseDB_Click();
  void cmdDBVerbindungSave_Click();
  void MSFlexGrid2_Click();
  void cmdDatenBankNrLaden_Click();
  void cmdDatenBankNrSpeichern_Click();
  void Check1_Click(int index);
  void cmdCompressDatabase_Click();
  void cmdCopyTabZaehlerVonAccessNachMySQL_Click();
  void cmdStartSync_Click();
  void Label4_DblClick(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectHandlers();
  void Open();
  // Selects engine button `index` as a click does: checked, and its handler run.
  void SchaltflaecheWaehlen(int index);
  // Colours a check box's label (OLE colour).
  void LabelFaerben(int index, int32_t farbe);

  DatenbankEinstellungenPanel* frame1_ = nullptr;
  VerbindungsEditorPanel* frame12_ = nullptr;
  VerbindungsSchalterPanel* frame3_ = nullptr;
  KopierPanel* frame2_ = nullptr;
};

}  // namespace orvo
