// The portal buttons of the meter list panel: the pressure-sensor meter and the meters'
// import into the portal.
#include <QtWidgets/QLabel>
#include <exception>
#include <string>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/meter_import.h"
#include "orvomaster/portal/pressure_sensor_feed.h"
#include "orvomaster/program/forms/meter_list_panel.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace ui = platform::ui;

namespace {

// The field type handed to AddFieldToTable for the new meter_id column of zaehler.
constexpr int16_t kLong = 4;

// A null label is skipped, so the status texts can be written before the window has set
// lbStatusEinlesen.
void Zeige(QLabel* label, const std::string& text) {
  if (label != nullptr) label->setText(QString::fromStdString(text));
}

}  // namespace

void ZaehlerlistePanel::cmdDruckdoseBerechnen_Click() {
  try {
    int32_t rc = 0;
    {
      Sanduhr sanduhr;
      const std::string text =
          "Bearbeite " + AktTolv.iername + " Eing. 9 Schreibe Daten aus Druckdose in Lumio.";
      Zeige(lbStatusEinlesen, text);
      Zeige(s_.lbstatus, text);
      // The returned count is what the log line below reports.
      rc = LumioDatenDruckdoseKessinEintragen(adoExport);
    }
    LogSchreiben("Kessin " + std::to_string(rc) + " Werte für die Druckdose eingetragen");
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in cmdDruckdoseBerechnen_Click : " + LetzterFehler);
  }
}

void ZaehlerlistePanel::cmdSyncMit_Lumio_Click() {
  try {
    // Any answer other than Yes leaves the tables and the portal untouched.
    if (ui::MsgBox("Importiert die Zähler aus dem Orvo in die Lumio. Wollen Sie fortfahren?",
                   ui::vbYesNo) != ui::vbYes) {
      return;
    }
    Sanduhr sanduhr;
    // The meter_id column is added before the import, which keeps each meter's portal id there.
    AddFieldToTable(EngineTypeOf(adobasis), adobasis, "zaehler", "meter_id", kLong, int16_t{20},
                    true, false, false);
    const bool alle = ui::MsgBox("Alle Zähler im System importieren?", ui::vbYesNo) == ui::vbYes;
    // Without "Alle", the name is that of the collector selected now (AktTolv), not the one the
    // panel lists.
    LumioImportZaehlerAusBasisMdb(alle ? "Alle" : AktTolv.iername);
    // LetzterFehler carries the import's summary text here.
    ui::MsgBox(LetzterFehler);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in cmdSyncMit_Lumio_Click : " + LetzterFehler);
  }
}

}  // namespace orvo
