// The portal buttons and lists of Frame15 and Frame19: the portal meters of a databox, the
// customers' databoxes, and the import of the selected collector's raw data into the portal
// readings.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/devices/label_status.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/input_memory_file.h"
#include "orvomaster/portal/portal_list_grids.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "orvomaster/readings/portal_readings_import.h"
#include "orvomaster/readings/screen_log.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/beep.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// Shows or hides a control; a null control is left alone.
void Zeigen(QWidget* control, bool sichtbar) {
  if (control != nullptr) control->setVisible(sichtbar);
}

// A line at row 1 of the window's log grid: the date and time, a tab and the text.
void LogZeile(ui::FlexGrid* grid, const std::string& text) {
  // AddItem with index 1 puts the new line at row 1, above the older lines.
  if (grid != nullptr) grid->AddItem(vb::CStr(vb::Variant(vb::Now())) + "\t" + text, 1);
}

// The columns of `grid` fitted to its texts.
void Anpassen(QWidget& form, ui::FlexGrid& grid) {
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(form, grid, breite, 0);
}

// A list handler's error: kept and logged, the program goes on.
void Fehler(const char* handler, const std::exception& error) {
  LetzterFehler = error.what();
  LogSchreiben(std::string("Fehler in ") + handler + " : " + LetzterFehler);
}

}  // namespace

// Loads the meters of the current collector (AktTolv.iername) for MandantNr from the export
// database into MSFlexGrid10. Without a connection it returns with no message.
void Frame18::cmd_LumioLoadListe_Click() {
  try {
    if (!ADO_ConnectExport()) return;
    Lumio_DataboxMeterListeInGrid(adoExport, MandantNr, AktTolv.iername, *MSFlexGrid10);
    Anpassen(*this, *MSFlexGrid10);
  } catch (const std::exception& error) {
    Fehler("cmd_LumioLoadListe_Click", error);
  }
}

void Frame18::cmd_LumioStartImport_Click() {
  try {
    // The open state of adoExport, not the return value, decides whether the import runs.
    ADO_ConnectExport();
    if (adoExport.State() != platform::db::adStateOpen) {
      // The connection text as read back leaves its password out.
      ui::MsgBox("Keine Verbindung zur Export DB" + adoExport.ConnectionString());
      return;
    }
    // Frame9_cmdRBEintragenAbbrechen is shown and Frame9_cmdRB6DateienerzeugenAlle hidden for the
    // run; after the loop both are swapped back.
    Zeigen(Frame9_cmdRBEintragenAbbrechen, true);
    Zeigen(Frame9_cmdRB6DateienerzeugenAlle, false);
    hide();
    int32_t von = 1;
    int32_t bis = AktTolv.AnzEing;
    // All inputs 1 to AnzEing are imported unless Text2_3 holds a non-zero number, which is
    // rounded to a Long and imported alone. For example, "3" gives input 3 only, while an empty or
    // non-numeric text gives 0 and so all inputs.
    const double eingang = vb::Val(Text2_3->text().toStdString());
    if (eingang != 0) von = bis = vb::CLng(vb::Variant(eingang));
    LabelStatus status(lbstatus);
    const std::string name = AktTolv.iername;
    for (int32_t i = von; i <= bis; ++i) {
      const std::string nr = std::to_string(i);
      // An input without a meter (lznr 0) is logged as free and skipped.
      if (AktTolv.Eing[CheckedIndex(i, kMaxEingNr)].lznr == 0) {
        LogZeile(Grid1, name + " Eingang " + nr + " Frei ");
        continue;
      }
      int32_t versatz = 0;
      // EingangsArtErmitteln returns the input's file kind and sets `versatz`; both are passed to
      // the import.
      const int32_t datei = EingangsArtErmitteln(AktTolv, i, versatz);
      LogZeile(Grid1, name + " Eingang " + nr + " eintragen ");
      // Each input gets its own two-column log, which is copied into Grid1 once its import
      // returns.
      ui::FlexGridModel log;
      log.SetCols(2);
      const int32_t rc = LumioZaehlerstaendeAusRohdatenImportierenEingangV2(
          rohdaten, adoExport, AktTolv, log, i, datei, versatz, status);
      ScreenLogZeigen(log, Grid1);
      // A negative return is logged, and the loop goes on with the next input.
      if (rc < 0) {
        LogZeile(Grid1, "ImportierenEingangV2 " + name + " FEHLER Eingang " + nr +
                            " eintragen rc=" + std::to_string(rc));
      }
      // The cancel request is read from the status caption only after each input's import returns.
      if (status.Caption() == "Abbrechen") {
        LogZeile(Grid1, "Abgebrochen bei Eingang " + nr + " eintragen ");
        break;
      }
    }
    Zeigen(Frame9_cmdRBEintragenAbbrechen, false);
    Zeigen(Frame9_cmdRB6DateienerzeugenAlle, true);
    status.SetCaption("Fertig");
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    ui::Beep();
    LogSchreiben("Fehler in cmdImortInZaehlerstaende_Click : " + LetzterFehler);
  }
}

// Loads the customers' databoxes with their meters for MandantNr into MSFlexGrid10; its columns
// are not refitted here.
void Frame18::LumioLoadTolvListeAlle_Click() {
  try {
    if (!ADO_ConnectExport()) return;
    Lumio_KundenDataboxenMeterInGrid(adoExport, MandantNr, "", *MSFlexGrid10);
  } catch (const std::exception& error) {
    Fehler("LumioLoadTolvListeAlle_Click", error);
  }
}

void Frame18::MSFlexGrid10_Click() {
  try {
    if (!ADO_ConnectExport()) return;
    ui::FlexGrid& liste = *MSFlexGrid10;
    // The header row tells what MSFlexGrid10 holds. With databox_name in column 2, or databox_id
    // in column 1 or 0, it is a databox list; otherwise it is a meter list.
    const int32_t zeile = liste.Row();
    if (liste.TextMatrix(0, 2) == "databox_name" || liste.TextMatrix(0, 1) == "databox_id" ||
        liste.TextMatrix(0, 0) == "databox_id") {
      // The clicked row's column 3 is passed where MandantNr goes elsewhere, and column 2 where
      // the collector name goes. The meters are loaded into MSFlexGrid19.
      Lumio_DataboxMeterListeInGrid(adoExport, liste.TextMatrix(zeile, 3),
                                    liste.TextMatrix(zeile, 2), *MSFlexGrid19);
      Anpassen(*this, *MSFlexGrid19);
      return;
    }
    // A meter list is reloaded whole, with the last readings; without the portal it stays.
    if (!ADO_ConnectExport()) return;
    Lumio_DataboxMeterListeInGrid(adoExport, MandantNr, AktTolv.iername, liste);
    Anpassen(*this, liste);
  } catch (const std::exception& error) {
    Fehler("MSFlexGrid10_Click", error);
  }
}

}  // namespace orvo
