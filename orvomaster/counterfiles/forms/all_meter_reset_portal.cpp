// The portal buttons of Frame25: the meters with their virtual-meter parts and the collectors
// of the basis database into the portal.
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/databox_import.h"
#include "orvomaster/portal/meter_import.h"
#include "platform/db/recordset.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace ui = platform::ui;

namespace {

constexpr int16_t kLong = 4;

// Adds the portal-id column `field` (Long, null allowed, no index) to `table` of the basis
// database when it is missing.
void PortalIdSpalte(const std::string& table, const std::string& field) {
  AddFieldToTable(EngineTypeOf(adobasis), adobasis, table, field, kLong, int16_t{20}, true, false,
                  false);
}

bool Ja(const std::string& frage) { return ui::MsgBox(frage, ui::vbYesNo) == ui::vbYes; }

}  // namespace

void Frame25::cmdImportAlleZaehlerIn_Lumio_Click() {
  try {
    if (Ja("Importiert die Zähler aus dem Orvo in die Lumio. Wollen Sie fortfahren?")) {
      Sanduhr sanduhr;
      PortalIdSpalte("zaehler", "meter_id");
      const std::string quelle = Ja("Zähler von allen Datensammler ? ") ? "Alle" : AktTolv.iername;
      LumioImportZaehlerAusBasisMdb(quelle);
      ui::MsgBox(LetzterFehler);
    }
    if (Ja("Importiert die VBZ Zähler aus dem Orvo in die Lumio. Wollen Sie fortfahren?")) {
      Sanduhr sanduhr;
      PortalIdSpalte("VBZ_Zuordnung", "meter_id");
      adobasis.Execute(
          "UPDATE  VBZ_Zuordnung INNER JOIN Zaehler ON zaehler.LZNR = VBZ_Zuordnung.lznr  SET "
          "VBZ_Zuordnung.meter_id = zaehler.meter_id;");
      if (LumioImportVbzFormel) LumioImportVbzFormel(adobasis);
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in cmdImportAlleZaehlerIn_Lumio_Click : " + LetzterFehler);
    ui::MsgBox(LetzterFehler);
  }
}

void Frame25::cmdImportDataboxenInLumio_Click() {
  try {
    LogSchreibenAdmin("Starte Import Datenboxen");
    PortalIdSpalte("IER", "BanchID");
    if (!Ja("Importiert die Datensammler aus dem Orvo in die Lumio.\r\nIn der Tabelle IER "
            "müssen Standort ID aus der Lumio eingetragen werden.\r\nWollen Sie fortfahren?")) {
      return;
    }
    Sanduhr sanduhr;
    // The import counts the collectors it wrote; a negative count names the step that failed.
    const int32_t rc = LumioImportDataboxenAusBasisMdb(MandantNr);
    ui::MsgBox(std::to_string(rc) + " Datensammler importiert");
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in cmdImportDataboxenInLumio_Click : " + LetzterFehler);
  }
}

}  // namespace orvo
