// The button of the main window's button column that carries the M-Bus meters' counter files
// into the portal.
#include <QtWidgets/QLabel>
#include <exception>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/mbus_meter_import.h"
#include "orvomaster/program/forms/main_window.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

// Asks whether existing data are deleted; neu is true only on Yes. The start and end log lines
// both carry neu's text. A nonzero result from the import puts "Fehler" before LetzterFehler in
// the log.
void frmZuvereDirere::cmdMBusImport_Click() {
  try {
    const bool neu = ui::MsgBox(
                         "Import M-Bus Zähler. Sollen die vorhandenen Daten in der Lumio "
                         "gelöscht werden?",
                         ui::vbYesNo) == ui::vbYes;
    const std::string neuText = vb::CStr(vb::Variant(neu));
    LogZeile("Starte Import M-Bus Zähler");
    LogSchreiben(" Start RB6_In_LumioUebertragen Neu Import = " + neuText);
    int16_t typ = adoExportTyp;
    LabelStatus status(lbstatus);
    const int16_t rc = Lumio_MBusZaehlerImport_RB6(adoExport, typ, status, neu);
    LogSchreiben(rc == 0 ? LetzterFehler : "Fehler \r\n" + LetzterFehler);
    LogSchreiben(" Ende RB6_In_LumioUebertragen Neu Import = " + neuText);
    LogZeile("Beendet Import M-Bus Zähler");
    lbstatus->setText("Import M-Bus Daten fertig");
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in cmdMBusImport_Click : " + LetzterFehler);
  }
}

}  // namespace orvo
