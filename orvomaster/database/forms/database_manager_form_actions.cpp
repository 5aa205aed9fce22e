// The database manager's handlers for the connections (all together and one by one), the
// compaction of a database file and the copy tools.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <array>
#include <exception>
#include <optional>
#include <string>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/forms/database_manager_form.h"
#include "orvomaster/database/forms/db_manager_checks_panel.h"
#include "orvomaster/database/db_manager_connections.h"
#include "orvomaster/database/forms/db_manager_copy_panel.h"
#include "orvomaster/database/forms/db_manager_settings_panel.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/database/table_services.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_list_sync.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/strings.h"

namespace orvo {

using platform::ui::MsgBox;

// AlleDatenbankenVerbinden returns one optional result per grid row, indexed by row number, so
// slot 0 (the header row) stays unused. If it throws, every slot keeps no value, so neither the
// label nor the message below follows and only LetzterFehler keeps the reason.
void frmADO_Orvo_Datenbanken::cmdConnectAlleDB_Click() {
  Sanduhr sanduhr;
  std::array<std::optional<bool>, 5> ergebnis;
  try {
    ergebnis = AlleDatenbankenVerbinden(*frame1_->MSFlexGrid2);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  // Row 1, the base database, drives the first check box and its label.
  if (ergebnis[1].has_value()) {
    LabelFaerben(0, *ergebnis[1] ? kFarbeOffen : kFarbeGeschlossen);
    // A change of value runs Check1_Click(0), which acts on row 1 again as a click would and
    // repaints its row and label.
    frame3_->Check1[0]->setChecked(*ergebnis[1]);
  }
  // Only a failed export row (4) is reported in a box; the other rows show their result by colour
  // alone.
  if (ergebnis[4].has_value() && !*ergebnis[4]) {
    // The connection text of adoExport is left out: it may hold the password.
    MsgBox("Fehler DB connect  >>  _T_Orvo_Zaehlerstaende " + LetzterFehler + "\r\n\r\n" +
           " DB Flag = " + std::to_string(adoExportTyp));
  }
}

// Every row is closed and painted white, set up or not.
void frmADO_Orvo_Datenbanken::cmdCloseAlleDB_Click() {
  AlleDatenbankenSchliessen(*frame1_->MSFlexGrid2);
}

// Repaints the rows from the connections' present state: closed rows that are set up turn red, the
// others white.
void frmADO_Orvo_Datenbanken::GetStatusAlleDatenbanken() {
  Sanduhr sanduhr;
  StatusAlleDatenbanken(*frame1_->MSFlexGrid2);
}

// Boxes 0 to 2 map to grid rows 1 to 3, e.g. box 1 to row 2, the readings database. A row is
// connected only when it is set up and its box ticked; any other case closes it and paints it
// white.
void frmADO_Orvo_Datenbanken::Check1_Click(int index) {
  if (index < 0 || index > 2) return;  // the export box has no action
  platform::ui::FlexGrid& grid = *frame1_->MSFlexGrid2;
  QCheckBox& box = *frame3_->Check1[index];
  const int32_t zeile = index + 1;
  if (ZeileEingerichtet(grid, zeile) && box.isChecked()) {
    grid.SetRow(zeile);
    const bool offen = ZeileVerbinden(zeile);
    const int32_t farbe = offen ? kFarbeOffen : kFarbeGeschlossen;
    // A failed colouring is ignored so that the label and the box are still updated.
    try {
      ZeileFaerben(grid, zeile, farbe);
    } catch (const std::exception&) {
    }
    LabelFaerben(index, farbe);
    // Clearing the box runs this handler again: the connection is then closed, the row white.
    box.setChecked(offen);
    return;
  }
  // Reached when the box was cleared or the row is not set up.
  ZeileTrennen(zeile);
  try {
    ZeileFaerben(grid, zeile, kFarbeWeiss);
  } catch (const std::exception&) {
  }
  LabelFaerben(index, kFarbeWeiss);
}

void frmADO_Orvo_Datenbanken::cmdCompressDatabase_Click() {
  platform::ui::FlexGrid& grid = *frame1_->MSFlexGrid2;
  std::string pfad;
  try {
    // The path comes from the server column of the grid's current row; if it cannot be read,
    // nothing is asked.
    pfad = grid.TextMatrix(grid.Row(), kServerSpalte);
  } catch (const std::exception&) {
    return;
  }
  // This warning is shown for any path, a server address included; only an explicit No stops here.
  if (MsgBox("Datenbank " + pfad + " komprimieren. !!!!ACHTUNG!!! Die " + pfad +
                 " ist dann nicht mehr mit DAO oder ACCESS 97 zu öffnen. Wollen Sie fortfahren?",
             platform::ui::vbYesNo) == platform::ui::vbNo) {
    return;
  }
  if (platform::vb::InStr(platform::vb::UCase(pfad), ".MDB") == 0) return;
  // Here any answer but Yes stops.
  if (MsgBox("Datenbank " + pfad + " komprimieren. Wollen Sie fortfahren?",
             platform::ui::vbYesNo) != platform::ui::vbYes) {
    return;
  }
  Sanduhr sanduhr;
  ADO_CompressDB(pfad);
}

void frmADO_Orvo_Datenbanken::cmdCopyTabZaehlerVonAccessNachMySQL_Click() {
  Sanduhr sanduhr;
  if (!ADO_ConnectBasis()) {
    MsgBox("Fehler beim öffnen der ADO Datenbank");
    return;
  }
  // Only a negative result counts as a failure; zero or more passes without a message.
  const int32_t ergebnis = ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende);
  if (ergebnis < 0) {
    MsgBox("Fehler beim Synchronisieren der Zählertabellen : " + LetzterFehler);
  }
}

void frmADO_Orvo_Datenbanken::cmdStartSync_Click() {
  try {
    // Uses adobasis and ado_ZStaende as they stand; this handler opens neither.
    ADO_TabelleKopieren(adobasis, ado_ZStaende, "MB_Indexliste", "", "", "");
  } catch (const std::exception& e) {
    // The copy tells no one; the reason stays for the caller that looks.
    LetzterFehler = e.what();
  }
}

void frmADO_Orvo_Datenbanken::Label4_DblClick(int index) {
  // Only label 1 reacts; its double click fills Combo1 with the table names of adobasis.
  if (index != 1) return;
  ADO_TabellenListeFuellen(adobasis, *frame2_->Combo1, "");
}

}  // namespace orvo
