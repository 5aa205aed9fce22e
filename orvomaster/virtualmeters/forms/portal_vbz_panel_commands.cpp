// The commands of the VBZ databox and formula meter areas of the portal window.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <exception>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/databox_create.h"
#include "orvomaster/portal/formula_meters.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

std::string T(const QLineEdit* feld) { return feld->text().toStdString(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Finds or creates the VBZ databox type, then the customer's databox 'VBZ Formelzaehler'. It
// stores the databox id in AktVBZDataboxID and Label4(0) and loads the databox's meters into
// MSFlexGrid7.
void LumioVbzPanel::cmdVBZ_Datenbox_anlegen_Click() {
  // MSFlexGrid7 drops to its header row and Label4(0) shows 0 until a databox id is known, so an
  // early return leaves exactly that.
  MSFlexGrid7->SetRows(1);
  Label4[0]->setText("0");
  int32_t branch = 0;
  const int16_t typ = Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "VBZ", AktVBZDataboxTypID);
  // Only results 1 and 2 go on; 0 gets its own connection text before the message, and any other
  // value shows the last error.
  if (typ != 1 && typ != 2) {
    if (typ == 0) LetzterFehler = "Keine Verbindung zur Lumio Datenbank!";
    ui::MsgBox("Fehler beim anlegen  " + LetzterFehler);
    return;
  }
  // With result 1 the databox lookup runs twice first; if both calls return 0, the handler stops
  // with Label4(0) at 0.
  if (typ == 1) {
    if (Lumio_Databox_SuchenOderAnlegen(adoExport, AktKundenID, branch, "VBZ Formelzaehler",
                                        AktVBZDataboxTypID) == 0 &&
        Lumio_Databox_SuchenOderAnlegen(adoExport, AktKundenID, branch, "VBZ Formelzaehler",
                                        AktVBZDataboxTypID) == 0)
      return;
  }
  // The lookup runs once more, and its result becomes the databox id even when it is a failure
  // code.
  AktVBZDataboxID = static_cast<int32_t>(vb::Round(Lumio_Databox_SuchenOderAnlegen(
      adoExport, AktKundenID, branch, "VBZ Formelzaehler", AktVBZDataboxTypID)));
  // Right after the type was created its id is not known yet, so -1 is no failure then.
  if (AktVBZDataboxID == -2 || (AktVBZDataboxID == -1 && typ == 2)) {
    ui::MsgBox("Fehler beim anlegen  " + LetzterFehler);
  }
  const int32_t zeilen =
      Lumio_Meters_MitFormel_DataboxInGrid(adoExport, AktVBZDataboxID, *MSFlexGrid7, "");
  // A failed load is reported and an empty databox loads nothing more; with meters, the formula
  // meter list is reloaded too.
  if (zeilen < 0) {
    ui::MsgBox("Fehler beim laden  " + LetzterFehler);
  } else if (zeilen > 0) {
    FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid7);
    cmdFormelzaehler_laden_Click();
  }
  Label4[0]->setText(Q(std::to_string(AktVBZDataboxID)));
}

// Reloads the VBZ meters of the current databox, filtered by the name in Text6(1).
void LumioVbzPanel::cmdVBZ_Datenbox_Zaehler_laden_Click() {
  if (Lumio_Meters_MitFormel_DataboxInGrid(adoExport, AktVBZDataboxID, *MSFlexGrid7, T(Text6[1])) >=
      0) {
    FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid7);
  } else {
    ui::MsgBox("Fehler beim laden  " + LetzterFehler);
  }
}

// Looks up the customer id from MandantNr, then lists the customer's formula meters in MSFlexGrid5
// under the name filter of Text6(1) and appends their Tm span.
void LumioVbzPanel::cmdFormelzaehler_laden_Click() {
  AktKundenID =
      static_cast<int32_t>(vb::Round(LumioGetCustomer_ID_AusDbNumber(adoExport, MandantNr)));
  // An id of 0 means the customer was not found, and nothing is loaded.
  if (AktKundenID == 0) {
    ui::MsgBox("Fehler beim laden  Customer ID nicht gefunden " + MandantNr);
    return;
  }
  if (Lumio_Formelzaehler_KundeInGrid(adoExport, AktKundenID, *MSFlexGrid5, T(Text6[1])) < 0) {
    ui::MsgBox("Fehler beim laden  " + LetzterFehler);
    return;
  }
  TmMinMax_in_Grid_Eintragen(*MSFlexGrid5);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid5, breite, 0);
  MSFlexGrid5->show();
}

void LumioVbzPanel::cmdFormelZ_kopieren_auf_VBZ_Datensammler_Click() {
  // Without a databox id the message is only a warning: the copy is still attempted and then
  // reports its own failure, so the user sees two boxes.
  if (AktVBZDataboxID <= 0) {
    ui::MsgBox("Keine VBZ Datenbox gefunden");
  } else {
    LogSchreiben("FormelZ_kopieren_auf_VBZ_Datensammler id = " + std::to_string(AktVBZDataboxID));
  }
  // The formula meter of the current MSFlexGrid5 row; 0 when no data row is current.
  const int32_t id = AktuelleID(*MSFlexGrid5);
  // A positive result reloads the VBZ list so that the new 'VBZ ...' meter shows.
  if (Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, id, AktVBZDataboxID, 4) > 0) {
    cmdVBZ_Datenbox_Zaehler_laden_Click();
  } else {
    ui::MsgBox("FEHLER Kopieren_auf_VBZ_Datensammler " + LetzterFehler);
  }
}

void LumioVbzPanel::cmdFormelZ_kopieren_Click() {
  // Only -3 passes silently here; every other return shows the error.
  if (Lumio_Meters_Formelzaehler_Kopieren(adoExport, AktuelleID(*MSFlexGrid5)) != -3) {
    ui::MsgBox("FEHLER Formelzaehler kopieren " + LetzterFehler);
  }
}

void LumioVbzPanel::cmdForlmelzaehlerLoeschen_Click() {
  const int32_t id = AktuelleID(*MSFlexGrid5);
  // Nothing is deleted unless the user answers Yes.
  if (ui::MsgBox("Wollen Sie den Zähler mit der ID = " + std::to_string(id) + " löschen",
                 ui::vbYesNo) != ui::vbYes)
    return;
  // A non-zero result is a failure; the list is reloaded in either case.
  if (Lumio_Meter_Loeschen_Alles(id, MandantNr) != 0) {
    ui::MsgBox("Fehler beim löschen  " + LetzterFehler);
  }
  cmdFormelzaehler_laden_Click();
}

void LumioVbzPanel::cmd_VBZ_ZaehlerLoeschen_Click() {
  const int32_t id = AktuelleID(*MSFlexGrid7);
  if (ui::MsgBox("Wollen Sie den Zähler mit der ID = " + std::to_string(id) + " löschen",
                 ui::vbYesNo) != ui::vbYes)
    return;
  if (Lumio_Meter_Loeschen_Alles(id, MandantNr) != 0) {
    ui::MsgBox("Fehler beim löschen  " + LetzterFehler);
  }
  cmdVBZ_Datenbox_Zaehler_laden_Click();
}

// Deletes the readings of the current VBZ meter that lie after the date in Text6(2).
void LumioVbzPanel::cmdVerb_Loeschen_Click() {
  const int32_t id = AktuelleID(*MSFlexGrid7);
  // An empty row gives id 0, and the handler returns without asking.
  if (id == 0) return;
  const std::string datum = T(Text6[2]);
  if (ui::MsgBox("Zähler " + MSFlexGrid7->TextMatrix(MSFlexGrid7->Row(), 3) +
                     " Id = " + std::to_string(id) + "\r\nDaten nach dem " + datum +
                     " (MESZ) werden gelöscht. Wollen Sie fortfahren?",
                 ui::vbYesNo) != ui::vbYes)
    return;
  bool fehler = false;
  {
    // The hourglass lives only in this block, so it is gone before the error box.
    const Sanduhr sanduhr;
    try {
      // A text that is no date throws before any table is touched, so nothing is deleted.
      if (!vb::IsDate(vb::Variant(datum))) throw vb::VbError(13, "Typen unverträglich");
      const std::string tabelle = PortalReadingsTable(adoExport, MandantNr);
      if (tabelle.empty()) throw vb::VbError(5, "Ungültige Kundennummer: " + MandantNr);
      // The condition is Tm greater than the day's start, so the reading exactly at that Tm stays;
      // rows of other meters are not touched.
      ExecuteBound(adoExport, "delete from  " + tabelle + " WHERE meter_id = ? AND Tm > ?",
                   {vb::Variant(id), vb::Variant(DateToTm(vb::Variant(datum)))});
    } catch (const std::exception& error) {
      // Every failure in the block ends here; its text goes to LetzterFehler and the log.
      LetzterFehler = error.what();
      LogSchreiben("Fehler in cmdVerb_Loeschen_Click : " + LetzterFehler);
      fehler = true;
    }
  }
  // Shown with the normal mouse pointer.
  if (fehler) ui::MsgBox("Fehler in cmdVerb_Loeschen_Click : " + LetzterFehler);
}

}  // namespace orvo
