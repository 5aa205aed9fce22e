// The row saves of the raw-data panel: "Zeile Speichern" and "Zeile VonBis in Rohdaten
// speichern", both into the table and memory file of the period load.
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/busy_hold.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "orvomaster/rawtools/raw_grid_saves.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace ui = platform::ui;

void Frame10::cmdZeileSpeichern_Click() {
  // Checked before the load, so the message comes even when no period is loaded; without a load
  // the click then does nothing.
  if (!Auswahl->BisZeileIstZahl()) {
    ui::MsgBox("Bitte BisZeile eingeben", ui::vbOKOnly);
    return;
  }
  if (!Auswahl->Geladen()) return;
  ZeilenSpeichern(rohdaten, *MSFlexGrid13, Auswahl->Sammler().iername, Auswahl->DateiNr(),
                  Auswahl->VonZeile(), Auswahl->BisZeile());
}

void Frame10::cmdZeileVonBisInRohDatenSpeichern_Click() {
  // Beschaeftigt 1 means a save is already running.
  if (Beschaeftigt == 1 || !Auswahl->Geladen()) return;
  const int32_t von = Auswahl->VonZeile();
  const int32_t bis = Auswahl->BisZeile();
  // Rows must lie below the header and inside the grid: with a header and five data rows Rows() is
  // 6, so "Bis Zeile" 6 is refused.
  if (von < 1 || bis >= MSFlexGrid13->Rows()) {
    ui::MsgBox("Bitte BisZeile eingeben", ui::vbOKOnly);
    return;
  }
  BeschaeftigtHalten beschaeftigt;
  // An earlier cancel must not stop this run.
  AbbruchTage.clear();
  // Copies of the recorded collector and file are taken before the run; the reload after it uses
  // them.
  const TolvTyp sammler = Auswahl->Sammler();
  const int32_t dateiNr = Auswahl->DateiNr();
  WerteSpeichernErgebnis ergebnis;
  {
    Sanduhr sanduhr;
    // Hidden while the save runs, so the button can't start a second save.
    cmdZeileVonBisInRohDatenSpeichern->hide();
    ergebnis = WerteSpeichern(
        rohdaten, *MSFlexGrid13, sammler, dateiNr, von, bis,
        [this](const std::string& text) { Status(text); },
        [] {
          // Pumps the event queue so a cancel can set AbbruchTage; returning true stops the save.
          ui::DoEvents();
          return AbbruchTage == "Abbrechen";
        });
    cmdZeileVonBisInRohDatenSpeichern->show();
  }
  // On failure the grid keeps its edited rows and the last error text is shown.
  if (!ergebnis.gespeichert) {
    ui::MsgBox(LetzterFehler, ui::vbOKOnly);
    return;
  }
  // The grid is emptied and reloaded from the table, so it shows the stored values.
  cmdAnzeigenZurueck_Click();
  ZeitraumAnzeigen(&sammler, dateiNr);
  Status(std::to_string(ergebnis.geaendert) + " Zeilen geändert, " + std::to_string(ergebnis.neu) +
         " Zeilen hinzugefügt");
}

}  // namespace orvo
